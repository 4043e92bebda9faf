/*
 * Packs the four option bytes into the options file and back, fills in defaults, and repairs
 * writes cut short. Options converts itself to and from four bytes, reading missing bytes as 0.
 * Bgn reads through a BinaryFile and falls back to a plain read when opening fails. settleDefaults
 * should run after reading so that zeros become usable values. writeOptions rewrites only the
 * first four bytes, under the file's lock.
 */
#include "settings/Bgn.h"

#include "platform/FileLock.h"
#include "settings/LoadMode.h"

namespace quill {

QByteArray Options::toBytes() const {
    QByteArray b(4, '\0');
    b[0] = char(TextBoxFontSize);
    b[1] = char(LabelFontSize);
    b[2] = char(ButtonFontSize);
    b[3] = char(LoadModeCode);
    return b;
}

Options Options::fromBytes(const QByteArray& record) {
    // A record shorter than four bytes reads 0 for the missing ones, and settleDefaults later
    // turns those into 8 and load mode 1.
    auto at = [&](int i) { return i < record.size() ? quint8(record[i]) : quint8(0); };
    return {at(0), at(1), at(2), at(3)};
}

QString loadModeText(int code) {
    const std::u16string_view name = loadModeName(code);
    return name.empty() ? QString() : QString::fromUtf16(name.data(), qsizetype(name.size()));
}

QString Bgn::optionsPath() const {
    return FileSystem::join(fs_.userFolder(), QStringLiteral("options"));
}

Outcome Bgn::readOptions() {
    BinaryFile f(fs_);
    if (Outcome opened = f.open(optionsPath()); !opened) {
        // A file that can be read but not written (a shared or an
        // administrator's install) still gives its settings; only OK in the
        // options dialog, which writes it, has to say it cannot.
        const Result<QByteArray> content =
            fs_.fileExists(optionsPath()) ? fs_.readFile(optionsPath()) : Outcome::failure(QString());
        // The file is missing or cannot be read either: the open failure is returned and Options
        // stays as it was.
        if (!content)
            return opened;
        Options = Options::fromBytes(content->left(4));
        return {};
    }
    const Result<QByteArray> record = f.readRecord(4);
    f.close();
    if (!record)
        return record.outcome();
    Options = Options::fromBytes(*record);
    return {};
}

void Bgn::settleDefaults() {
    // A size of 0 means none was stored.
    if (Options.TextBoxFontSize == 0)
        Options.TextBoxFontSize = 8;
    if (Options.LabelFontSize == 0)
        Options.LabelFontSize = 8;
    if (Options.ButtonFontSize == 0)
        Options.ButtonFontSize = 8;
    Options.LoadModeCode = quint8(settledLoadModeCode(Options.LoadModeCode));
    LoadMode = loadModeText(Options.LoadModeCode);
}

Outcome Bgn::writeOptions() const {
    const QString path = optionsPath();
    FileLock lock(fs_);
    if (Outcome locked = lock.acquire(path); !locked)
        return locked;
    QByteArray content;
    if (fs_.fileExists(path)) {
        if (fs_.isReadOnly(path))
            return Outcome::failure(
                QStringLiteral("Файл настроек «%1» только для чтения; он оставлен как есть.").arg(path));
        Result<QByteArray> read = fs_.readFile(path);
        if (!read)
            return read.outcome();
        content = std::move(read).value();
    }
    // A missing, empty or short file is padded with zeros so the replace at offset 0 always covers
    // four bytes; anything after the fourth byte is kept.
    if (content.size() < 4)
        content.resize(4, '\0');
    content.replace(0, 4, Options.toBytes());
    // The program's own file: a link planted at its name is replaced, never
    // written through.
    return fs_.replaceFile(path, content, FileSystem::AtLink::Replace);
}

int clearInterruptedWrites(const FileSystem& fs) {
    const QStringList names = {QStringLiteral("known"), QStringLiteral("options")};
    int removed = fs.removeReplaceLeftovers(fs.programFolder(), names);
    // The user folder is scanned as well only when it maps to another host path, so a shared
    // folder is neither cleaned nor counted twice.
    if (fs.toHost(fs.userFolder()) != fs.toHost(fs.programFolder()))
        removed += fs.removeReplaceLeftovers(fs.userFolder(), names);
    return removed;
}

}  // namespace quill
