// Loading the dictionary files into the table, and the entry accessors.
#include "Translation.h"

#include "Codepage1251.h"
#include "Normalize.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <new>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

int markOf(const VocEntry& e) {
    return e.textLength >= 2 ? static_cast<unsigned char>(e.text()[1]) : 0;
}

// Maps a whole regular file read-only, its pages filled at once: no copy of
// the bytes and no page fault per page while the table is built.
bool mapWhole(const FileSystem& fs, const QString& path, std::unique_ptr<MappedBytes>* map, QString* why) {
    const Result<int> opened = fs.openForReading(path);
    if (!opened) {
        if (why)
            *why = opened.message();
        return false;
    }
    const int fd = *opened;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    auto m = std::make_unique<MappedBytes>();
    // A file larger than the machine's memory cannot become a table; mapping
    // (and filling) it would only stall, so it is refused at once.
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (ok && pages > 0 && pageSize > 0 && quint64(st.st_size) > quint64(pages) * quint64(pageSize)) {
        ::close(fd);
        if (why)
            *why = QStringLiteral("недостаточно памяти");
        *map = std::move(m);
        return false;
    }
    if (ok && st.st_size > 0) {
        void* p = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        ok = p != MAP_FAILED;
        if (ok) {
            m->data = static_cast<const char*>(p);
            m->size = std::size_t(st.st_size);
        }
    }
    if (!ok && why)
        *why = errnoText(errno);
    ::close(fd);
    *map = std::move(m);
    return ok;
}

}  // namespace

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kOwnMappingFrom = std::size_t(4) << 20;
std::size_t pageRounded(std::size_t bytes) { return (bytes + 4095) & ~std::size_t(4095); }
}  // namespace

void* allocateTable(std::size_t bytes) {
    if (bytes < kOwnMappingFrom) {
        if (void* p = std::malloc(bytes ? bytes : 1))
            return p;
        throw std::bad_alloc();
    }
    const std::size_t size = pageRounded(bytes);
    void* p = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    // Keep the 2 MiB-aligned part and give back the rest.
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    if (aligned > start)
        ::munmap(p, aligned - start);
    const std::uintptr_t end = start + size + kHugePage;
    if (end > aligned + size)
        ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void releaseTable(void* p, std::size_t bytes) {
    if (!p)
        return;
    if (bytes < kOwnMappingFrom)
        std::free(p);
    else
        ::munmap(p, pageRounded(bytes));
}

MappedBytes::~MappedBytes() {
    if (data)
        ::munmap(const_cast<char*>(data), size);
}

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
    std::unique_ptr<MappedBytes> map;
    QString why;
    if (!mapWhole(fs_, path, &map, &why)) {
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
        LoadVocBytes(QByteArray());
        return false;
    }
    // A table too large for the free memory leaves this file out and keeps
    // what was loaded before it.
    const qint32 loaded = VocLoaded;
    const qint32 top = VocTop;
    const size_t buffers = buffers_.size();
    try {
        // The entries point into the mapping, which lives as long as they do.
        LoadVocBytes(QByteArray::fromRawData(map->data, qsizetype(map->size)));
        maps_.push_back(std::move(map));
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
        maps_.clear();
    }

    // Room for about one entry per 80 bytes, rounded half to even (the
    // value VocTop holds while the file is parsed).
    VocTop = qint32(std::nearbyint(double(length) / 80.0 + double(VocTop)));
    // Every entry but the last takes at least two bytes (its CR and the byte
    // after it), so this capacity holds every line and the table never moves
    // while it fills; the part no entry fills is address space that is never
    // touched.  Entries are written once each, with no zero-filling first.
    VocTable.resize(std::size_t(VocLoaded));
    const std::size_t capacity = std::size_t(VocLoaded) + std::size_t(length / 2) + 1;
    try {
        VocTable.reserve(std::max<std::size_t>(capacity, std::size_t(VocTop) + 1));
    } catch (const std::bad_alloc&) {
        // Not even address space for that many: the table grows as it fills.
    }

    buffers_.push_back(std::move(bytes));
    const char* const b = buffers_.back().constData();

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
        VocTable.push_back(VocEntry{b + i, j - i, k - j});
        i = k + 2;
    }
    const std::size_t loaded = VocTable.size();

    VocLoaded = qint32(loaded);
    VocTop = VocLoaded - 1;
}

QString Translation::GetEntryKey(qint32 index) const {
    if (!inTable(index))
        return QString();
    const VocEntry& e = VocTable[size_t(index)];
    qint64 n = e.keyLength;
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
