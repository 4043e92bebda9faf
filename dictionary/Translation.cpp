// Translation: the engine (VocCore.h) under the program's names, with the
// dictionary files of the program's file system and Qt's text.
#include "dictionary/Translation.h"

#include <QFileInfo>
#include <new>

#include "dictionary/TranslateRequest.h"
#include "platform/TextCompare.h"

namespace quill {
namespace {

LookupResult toResult(Lookup16&& r) {
    LookupResult out;
    out.index = r.index;
    out.key = qtText(r.key);
    out.found = r.found;
    out.text = qtText(r.text);
    out.lastEntry = r.lastEntry;
    return out;
}

Lookup16 toLookup16(const LookupResult& r) {
    Lookup16 out;
    out.index = r.index;
    out.key = Text16(text16(r.key));
    out.found = r.found;
    out.lastEntry = r.lastEntry;
    return out;
}

// A CompletionView as the engine's walk fills it.
class ViewSink final : public CompletionSink {
public:
    explicit ViewSink(CompletionView& view) : view_(view) {}
    int selStart() const override { return view_.selStart(); }
    bool entryEquals(Text16View text) const override {
        const QString entry = view_.entryText();
        return textEquals16(text16(entry), text);
    }
    void clearItems() override { view_.clearItems(); }
    void addItem(Text16View text, int position) override { view_.addItem(qtText(text), position); }

private:
    CompletionView& view_;
};

QString fileNameOf(const QString& name) {
    return name.startsWith(QLatin1Char('\\')) ? name.mid(1) : name;
}

}  // namespace

QStringList Translation::LoadVocabularies(qint32 mode) {
    QStringList problems;
    auto load = [&](const QString& name) {
        if (const Outcome loaded = LoadVocFile(name); !loaded)
            problems.append(loaded.message());
    };
    switch (mode) {
        case 1:
            load(QStringLiteral("\\vocE-R"));
            load(QStringLiteral("\\vocR-E"));
            break;
        case 2:
            load(QStringLiteral("\\vocE-R"));
            break;
        case 3:
            load(QStringLiteral("\\vocR-E"));
            break;
        default:
            break;
    }
    return problems;
}

Outcome Translation::LoadVocFile(const QString& name) {
    QString folder = fs_.dictionaryFolder();
    if (folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    const QString path = folder + name;
    QString why;
    FileBytes bytes;
    if (const Result<int> opened = fs_.openForReading(path); !opened) {
        why = opened.message();
    } else {
        bytes = readWholeFile(fs_.calls(), *opened);
        fs_.calls().close(*opened);
        if (bytes.tooLarge)
            why = QStringLiteral("недостаточно памяти");
        else if (bytes.error)
            why = errnoText(bytes.error);
    }
    if (!why.isEmpty()) {
        // Nothing is created: a missing dictionary adds no entry and is reported.
        appendBytes(nullptr, nullptr, 0);
        // Anything in the file's place (a FIFO, a device) is named with the
        // reason it was refused, not as missing.
        return Outcome::failure(
            QFileInfo::exists(fs_.toHost(path))
                ? QStringLiteral("Словарь «%1» не удалось прочитать (%2).").arg(fileNameOf(name), why)
                : QStringLiteral("Не найден файл словаря «%1» в папке программы (%2).")
                      .arg(fileNameOf(name), fs_.dictionaryFolder()));
    }
    // The entries point into the mapping, which lives as long as they do.
    const char* data = bytes.map->data;
    if (bytes.length > 0 && !hasLineEnds(data, bytes.length)) {
        appendBytes(nullptr, nullptr, 0);
        return Outcome::failure(QStringLiteral("Словарь «%1» не загружен: его строки должны оканчиваться символами "
                                               "CR LF (перевод строки Windows), а в файле нет ни одного такого конца "
                                               "строки.")
                                    .arg(fileNameOf(name)));
    }
    if (!appendBytes(std::shared_ptr<const void>(std::move(bytes.map)), data, bytes.length)) {
        return Outcome::failure(
            QStringLiteral("Словарь «%1» не удалось загрузить: недостаточно памяти.").arg(fileNameOf(name)));
    }
    return {};
}

Outcome Translation::LoadVocBytes(QByteArray bytes) {
    const QString noMemory = QStringLiteral("Словарь не удалось загрузить: недостаточно памяти.");
    std::shared_ptr<const QByteArray> owner;
    try {
        owner = std::make_shared<const QByteArray>(std::move(bytes));
    } catch (const std::bad_alloc&) {
        return Outcome::failure(noMemory);
    }
    // appendBytes keeps the table as it was when memory runs out.
    if (!appendBytes(owner, owner->constData(), std::size_t(owner->size())))
        return Outcome::failure(noMemory);
    return {};
}

QString Translation::GetEntryKey(qint32 index) const {
    return qtText(entryKey(index));
}

int Translation::GetEntryMark(qint32 index) const {
    return entryMark(index);
}

QString Translation::GetEntryText(qint32 index) const {
    return qtText(entryText(index));
}

LookupState16 Translation::lookupState() const {
    LookupState16 s;
    s.index = LookupIndex;
    s.key = Text16(text16(LookupKey));
    s.found = LookupFound;
    return s;
}

void Translation::setLookupState(const LookupState16& state) {
    LookupIndex = state.index;
    LookupKey = qtText(state.key);
    LookupFound = state.found;
}

LookupResult Translation::lookUp(const QString& target) {
    LookupResult r = toResult(search(text16(target)));
    // LookupState shares the result's text.
    LookupIndex = r.index;
    LookupKey = r.key;
    LookupFound = r.found;
    return r;
}

QString Translation::FindTranslation(const QString& target) {
    return lookUp(target).text;
}

void Translation::FillCompletionList(const QString& prefix, const LookupResult& from, CompletionView& view) {
    ViewSink sink(view);
    LookupState16 state = lookupState();
    fillCompletionList(*this, text16(prefix), toLookup16(from), sink, state);
    setLookupState(state);
}

Inflection inflect(Translation& t, const QString& word) {
    LookupState16 state = t.lookupState();
    Inflection16 r = inflect(static_cast<const VocCore&>(t), text16(word), state);
    t.setLookupState(state);
    return Inflection{qtText(r.text), qtText(r.base), r.found};
}

TranslateResult translateAndFill(Translation& t, const QString& entryText, const QString& loadMode,
                                 CompletionView& view) {
    LoadFilter filter = LoadFilter::Both;
    if (loadMode.compare(QLatin1String("E-R"), Qt::CaseInsensitive) == 0)
        filter = LoadFilter::English;
    else if (loadMode.compare(QLatin1String("R-E"), Qt::CaseInsensitive) == 0)
        filter = LoadFilter::Russian;
    ViewSink sink(view);
    LookupState16 state = t.lookupState();
    Request16 r = translateAndFill(static_cast<const VocCore&>(t), text16(entryText), filter, sink, state);
    t.setLookupState(state);
    TranslateResult out;
    out.cleared = r.cleared;
    out.shown = r.shown;
    out.text = qtText(r.text);
    return out;
}

}  // namespace quill
