// Translation: the engine (VocCore.h) with the dictionary files of the
// program's file system, converting Qt's text at its edge.
#include "dictionary/Translation.h"

#include <QFileInfo>
#include <new>

#include "dictionary/LoadModeFiles.h"
#include "platform/TextCompare.h"

namespace quill {
namespace {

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
    for (const std::string_view file : dictionaryFilesOf(mode))
        load(QLatin1Char('\\') + QLatin1StringView(file.data(), qsizetype(file.size())));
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

QStringList qtTexts(const Headwords& items) {
    QStringList out;
    out.reserve(qsizetype(items.size()));
    for (Text16View item : items)
        out.append(qtText(item));
    return out;
}

QString Translation::GetEntryKey(qint32 index) const {
    return qtText(core_.entryKey(index));
}

int Translation::GetEntryMark(qint32 index) const {
    return core_.entryMark(index);
}

QString Translation::GetEntryText(qint32 index) const {
    return qtText(core_.entryText(index));
}

LookupResult Translation::lookUp(Text16View target) {
    return quill::lookUp(core_, target, state_);
}

LookupResult Translation::lookUp(const QString& target) {
    return lookUp(text16(target));
}

QString Translation::FindTranslation(const QString& target) {
    return qtText(lookUp(target).text);
}

Completions Translation::FillCompletionList(const QString& prefix, const LookupResult& from, const QString& entryText,
                                            int caret) {
    return completionList(core_, text16(prefix), from, EntryBox{Text16(text16(entryText)), caret}, state_);
}

Inflection Translation::inflect(Text16View word) {
    return quill::inflect(core_, word, state_);
}

TranslateRequest Translation::entryRequest(const QString& entryText, int caret, const QString& loadMode) {
    TranslateRequest r;
    r.entry.text = Text16(text16(entryText));
    r.entry.caret = caret;
    r.filter = loadFilterOf(text16(loadMode));
    return r;
}

TranslateResult Translation::request(const TranslateRequest& request) {
    return translateAndFill(core_, request, state_);
}

TranslateResult Translation::request(const QString& entryText, int caret, const QString& loadMode) {
    return request(entryRequest(entryText, caret, loadMode));
}

WordAnswer Translation::answer(const QString& word, Reach reach) {
    WordAnswer a;
    a.word = word;
    // The word as listed first: the frequency dictionary takes a word with
    // an entry of its own and no other.
    LookupResult looked = lookUp(word);
    const bool own = looked.found && !textEquals16(looked.text, kNoTranslation);
    if (own || reach == Reach::OwnEntry) {
        a.found = a.ownEntry = own;
        if (own)
            a.key = qtText(looked.key);
        a.text = own ? qtText(looked.text) : qtText(kNoTranslation);
        return a;
    }
    // A form without an entry of its own: what the entry box shows for it,
    // the suffix rules' label and the base's entry.
    const Text16 form = typedForm16(text16(word));
    looked = lookUp(form);
    Text16 text;
    if (looked.found) {
        a.found = true;
        a.key = qtText(looked.key);
        text = std::move(looked.text);
    } else {
        Inflection rule = inflect(form);
        a.found = rule.found;
        if (rule.found)
            a.key = qtText(rule.base);
        text = std::move(rule.text);
    }
    replaceTabsInPlace(text.data(), text.size());
    a.text = qtText(text);
    return a;
}

}  // namespace quill
