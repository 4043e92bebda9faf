// Loading the dictionary files into the table, and the entry accessors.
#include "Translation.h"

#include "Codepage1251.h"
#include "Normalize.h"

#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <new>

namespace quill {
namespace {

int markOf(const VocEntry& e) {
    return e.textLength >= 2 ? static_cast<unsigned char>(e.text()[1]) : 0;
}

}  // namespace

QStringList Translation::LoadVocabularies(qint32 mode) {
    QStringList problems;
    auto load = [&](const QString& name) {
        QString error;
        if (!LoadVocFile(name, &error))
            problems.append(error);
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

bool Translation::LoadVocFile(const QString& name, QString* error) {
    QString folder = fs_.dictionaryFolder();
    if (folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    const QString path = folder + name;
    QByteArray bytes;
    QString why;
    if (!fs_.readFile(path, &bytes, &why)) {
        // Nothing is created: a missing dictionary adds no entry and is reported.
        if (error) {
            QString file = name;
            if (file.startsWith(QLatin1Char('\\')))
                file.remove(0, 1);
            // Anything in the file's place (a FIFO, a device) is named
            // with the reason it was refused, not as missing.
            *error = QFileInfo::exists(fs_.toHost(path))
                         ? QStringLiteral("Словарь «%1» не удалось прочитать (%2).").arg(file, why)
                         : QStringLiteral("Не найден файл словаря «%1» в папке программы (%2).")
                               .arg(file, fs_.dictionaryFolder());
        }
        bytes.clear();
        LoadVocBytes(bytes);
        return false;
    }
    // A table too large for the free memory leaves this file out and keeps
    // what was loaded before it.
    const qint32 loaded = VocLoaded;
    const qint32 top = VocTop;
    const size_t buffers = buffers_.size();
    try {
        LoadVocBytes(std::move(bytes));
    } catch (const std::bad_alloc&) {
        VocLoaded = loaded;
        VocTop = top;
        if (VocTable.size() > size_t(loaded))
            VocTable.resize(size_t(loaded));
        if (buffers_.size() > buffers)
            buffers_.pop_back();
        if (error) {
            QString file = name;
            if (file.startsWith(QLatin1Char('\\')))
                file.remove(0, 1);
            *error = QStringLiteral("Словарь «%1» не удалось загрузить: недостаточно памяти.").arg(file);
        }
        return false;
    }
    return true;
}

void Translation::LoadVocBytes(QByteArray bytes) {
    const qint64 length = bytes.size();
    if (VocLoaded == 0) {
        // A load from index 0 replaces every entry, so the old bytes can go.
        VocTable.clear();
        buffers_.clear();
    }

    // Room for about one entry per 80 bytes, rounded half to even.
    VocTop = qint32(std::nearbyint(double(length) / 80.0 + double(VocTop)));
    VocTable.resize(size_t(std::max<qint64>(VocTop + 1, VocLoaded)));

    buffers_.push_back(std::move(bytes));
    const char* b = buffers_.back().constData();

    auto store = [&](qint64 keyStart, qint64 sep, qint64 end) {
        if (size_t(VocLoaded) >= VocTable.size())
            VocTable.resize(std::max<size_t>(16, VocTable.size() * 2));  // more lines than foreseen
        VocTable[size_t(VocLoaded)] = VocEntry{b + keyStart, qint32(sep - keyStart), qint32(end - sep)};
        ++VocLoaded;
    };

    // Each line: key up to the first Tab or I, text up to CR, then one more
    // byte.  Scans stop at the end of the buffer: a last line with a
    // separator but no CR still makes an entry, a fragment without any
    // separator makes none, and a single byte after the last CR LF is ignored.
    qint64 i = 0;
    bool first = true;
    while (first ? i < length : length - i >= 2) {
        first = false;
        qint64 j = i;
        while (j < length && b[j] != '\t' && b[j] != 'I')
            ++j;
        if (j == length)
            break;
        const void* cr = std::memchr(b + j, '\r', size_t(length - j));
        const qint64 k = cr ? static_cast<const char*>(cr) - b : length;
        store(i, j, k);
        i = k + 2;
    }

    VocTop = VocLoaded - 1;
    VocTable.resize(size_t(VocLoaded));
    VocTable.shrink_to_fit();
}

QString Translation::GetEntryKey(qint32 index) const {
    if (!inTable(index))
        return QString();
    const VocEntry& e = VocTable[size_t(index)];
    qint32 n = e.keyLength;
    while (n > 0 && e.key[n - 1] == ' ')
        --n;
    return LowerLatin(cp1251ToText(QByteArrayView(e.key, n)));
}

int Translation::GetEntryMark(qint32 index) const {
    if (!inTable(index))
        return 0;
    return markOf(VocTable[size_t(index)]);
}

bool Translation::IsNumberedEntry(qint32 index) const {
    return inTable(index) && VocTable[size_t(index)].textLength >= 1 && VocTable[size_t(index)].text()[0] == 'I';
}

QString Translation::GetEntryText(qint32 index) const {
    if (!inTable(index))
        return QString();
    const VocEntry& e = VocTable[size_t(index)];
    QString t = cp1251ToText(QByteArrayView(e.text(), e.textLength));
    ReplaceTabs(t);
    qsizetype lead = 0;
    while (lead < t.size() && t.at(lead) == QLatin1Char(' '))
        ++lead;
    return t.mid(lead);
}

}  // namespace quill
