// Loading the dictionary files into the table, and the entry accessors.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dictionary/Normalize.h"
#include "dictionary/Translation.h"
#include "dictionary/VocLines.h"
#include "platform/Codepage1251.h"

namespace quill {
namespace {

int markOf(const VocEntry& e) {
    return e.textLength >= 2 ? static_cast<unsigned char>(e.text()[1]) : 0;
}

// Reads a whole regular file into memory of its own, mapped in 2 MiB pages
// where the system allows: touching a file's own mapping page by page costs
// far more than one copy of its bytes into a few huge pages (a TLB miss and
// a page-table walk for every 4 KiB, expensive under virtualisation), and
// the parse and every later lookup read those bytes again.  `*length` is
// the number of bytes read; (*map)->size is the size of the mapping.
bool readWhole(const FileSystem& fs, const QString& path, std::unique_ptr<MappedBytes>* map, std::size_t* length,
               QString* why) {
    *length = 0;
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
    // A file larger than the machine's memory cannot become a table; reading
    // it would only stall, so it is refused at once.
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
        constexpr std::size_t kHuge = std::size_t(2) << 20;
        const std::size_t size = (std::size_t(st.st_size) + kHuge - 1) & ~(kHuge - 1);
        void* p = ::mmap(nullptr, size + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ok = p != MAP_FAILED;
        if (ok) {
            // Keep the 2 MiB-aligned part and give back the rest.
            const auto start = reinterpret_cast<std::uintptr_t>(p);
            const std::uintptr_t aligned = (start + kHuge - 1) & ~std::uintptr_t(kHuge - 1);
            if (aligned > start)
                ::munmap(p, aligned - start);
            if (start + size + kHuge > aligned + size)
                ::munmap(reinterpret_cast<void*>(aligned + size), start + size + kHuge - (aligned + size));
            ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
            m->data = reinterpret_cast<const char*>(aligned);
            m->size = size;
            char* into = reinterpret_cast<char*>(aligned);
            std::size_t done = 0;
            while (done < std::size_t(st.st_size)) {
                const ssize_t n = ::pread(fd, into + done, std::size_t(st.st_size) - done, off_t(done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0) {
                    ok = false;
                    break;
                }
                if (n == 0)
                    break;  // the file shrank meanwhile: what is there
                done += std::size_t(n);
            }
            *length = done;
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
std::size_t pageRounded(std::size_t bytes) {
    return (bytes + 4095) & ~std::size_t(4095);
}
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
    std::unique_ptr<MappedBytes> map;
    std::size_t length = 0;
    QString why;
    if (!readWhole(fs_, path, &map, &length, &why)) {
        // Nothing is created: a missing dictionary adds no entry and is reported.
        QString file = name;
        if (file.startsWith(QLatin1Char('\\')))
            file.remove(0, 1);
        LoadVocBytes(QByteArray());
        // Anything in the file's place (a FIFO, a device) is named with the
        // reason it was refused, not as missing.
        return Outcome::failure(QFileInfo::exists(fs_.toHost(path))
                                    ? QStringLiteral("Словарь «%1» не удалось прочитать (%2).").arg(file, why)
                                    : QStringLiteral("Не найден файл словаря «%1» в папке программы (%2).")
                                          .arg(file, fs_.dictionaryFolder()));
    }
    // A table too large for the free memory leaves this file out and keeps
    // what was loaded before it.
    const qint32 loaded = VocLoaded;
    const qint32 top = VocTop;
    const size_t buffers = buffers_.size();
    try {
        // The entries point into the mapping, which lives as long as they do.
        LoadVocBytes(QByteArray::fromRawData(map->data, qsizetype(length)));
        maps_.push_back(std::move(map));
    } catch (const std::bad_alloc&) {
        VocLoaded = loaded;
        VocTop = top;
        if (VocTable.size() > size_t(loaded))
            VocTable.resize(size_t(loaded));
        if (buffers_.size() > buffers)
            buffers_.pop_back();
        QString file = name;
        if (file.startsWith(QLatin1Char('\\')))
            file.remove(0, 1);
        return Outcome::failure(QStringLiteral("Словарь «%1» не удалось загрузить: недостаточно памяти.").arg(file));
    }
    return {};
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
    // byte (VocLines.h, one vectorised pass).  Scans stop at the end of the
    // buffer: a last line with a separator but no CR still makes an entry, a
    // fragment without any separator makes none, and a single byte after the
    // last CR LF is ignored.
    voclines::forEachLine(b, std::size_t(length), [&](std::size_t start, std::size_t key, std::size_t text) {
        VocTable.push_back(VocEntry{b + start, qint64(key), qint64(text)});
    });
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
