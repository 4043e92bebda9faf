// Reading the dictionary files into the table, and the entry accessors.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dictionary/VocCore.h"
#include "dictionary/VocLines.h"
#include "platform/HugePages.h"

namespace quill {
namespace {

int markOf(const VocEntry& e) {
    return e.textLength >= 2 ? static_cast<unsigned char>(e.text()[1]) : 0;
}

}  // namespace

// Read into memory of its own, mapped in 2 MiB pages where the system
// allows: touching a file's own mapping page by page costs far more than one
// copy of its bytes into a few huge pages (a TLB miss and a page-table walk
// for every 4 KiB, expensive under virtualisation), and the parse and every
// later lookup read those bytes again.
FileBytes readWholeFile(SystemCalls& sys, int fd) {
    FileBytes r;
    r.map = std::make_unique<MappedBytes>();
    struct stat st {};
    if (sys.fstat(fd, &st) != 0) {
        r.error = errno;
        return r;
    }
    // A file larger than the machine's memory cannot become a table; reading
    // it would only stall, so it is refused at once.
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0 && std::uint64_t(st.st_size) > std::uint64_t(pages) * std::uint64_t(pageSize)) {
        r.tooLarge = true;
        return r;
    }
    if (st.st_size <= 0)
        return r;
    const std::size_t size = (std::size_t(st.st_size) + kHugePage - 1) & ~(kHugePage - 1);
    char* into = static_cast<char*>(mapHuge(size));
    if (!into) {
        r.error = ENOMEM;
        return r;
    }
    r.map->data = into;
    r.map->size = size;
    std::size_t done = 0;
    while (done < std::size_t(st.st_size)) {
        const ssize_t n = sys.pread(fd, into + done, std::size_t(st.st_size) - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.error = errno;
            break;
        }
        if (n == 0)
            break;  // the file shrank meanwhile: what is there
        done += std::size_t(n);
    }
    r.length = done;
    return r;
}

bool hasLineEnds(const char* data, std::size_t length) {
    return length >= 2 && ::memmem(data, length, "\r\n", 2) != nullptr;
}

namespace {
// Smaller tables come from the ordinary heap.
constexpr std::size_t kOwnMappingFrom = std::size_t(4) << 20;
std::size_t pageRounded(std::size_t bytes) {
    return (bytes + 4095) & ~std::size_t(4095);
}
}  // namespace

void* allocateTable(std::size_t bytes) {
    void* p = bytes < kOwnMappingFrom ? std::malloc(bytes ? bytes : 1) : mapHuge(pageRounded(bytes));
    if (!p)
        throw std::bad_alloc();
    return p;
}

void releaseTable(void* p, std::size_t bytes) {
    if (bytes < kOwnMappingFrom)
        std::free(p);
    else
        unmapHuge(p, pageRounded(bytes));
}

MappedBytes::~MappedBytes() {
    unmapHuge(const_cast<char*>(data), size);
}

bool VocCore::appendBytes(std::shared_ptr<const void> owner, const char* b, std::size_t length) {
    ++generation_;
    if (VocLoaded == 0) {
        // A load from index 0 replaces every entry, so the old bytes can go.
        VocTable.clear();
        owners_.clear();
    }
    const std::int32_t loaded = VocLoaded;
    const std::int32_t top = VocTop;
    const std::size_t owners = owners_.size();
    try {
        // Room for about one entry per 80 bytes, rounded half to even (the
        // value VocTop holds while the file is parsed).
        VocTop = std::int32_t(std::nearbyint(double(length) / 80.0 + double(VocTop)));
        // Every entry but the last takes at least two bytes (its CR and the
        // byte after it), so this capacity holds every line and the table
        // never moves while it fills; the part no entry fills is address
        // space that is never touched.  Entries are written once each, with
        // no zero-filling first.
        VocTable.resize(std::size_t(VocLoaded));
        const std::size_t capacity = std::size_t(VocLoaded) + length / 2 + 1;
        try {
            VocTable.reserve(std::max<std::size_t>(capacity, std::size_t(VocTop) + 1));
        } catch (const std::bad_alloc&) {
            // Not even address space for that many: the table grows as it fills.
        }
        owners_.push_back(std::move(owner));

        // Each line: key up to the first Tab or I, text up to CR, then one
        // more byte (VocLines.h, one vectorised pass).  Scans stop at the end
        // of the buffer: a last line with a separator but no CR still makes
        // an entry, a fragment without any separator makes none, and a
        // single byte after the last CR LF is ignored.
        voclines::forEachLine(b, length, [&](std::size_t start, std::size_t key, std::size_t text) {
            VocTable.push_back(VocEntry{b + start, std::int64_t(key), std::int64_t(text)});
        });
    } catch (const std::bad_alloc&) {
        // A table too large for the free memory leaves these bytes out and
        // keeps what was loaded before them.
        VocLoaded = loaded;
        VocTop = top;
        if (VocTable.size() > std::size_t(loaded))
            VocTable.resize(std::size_t(loaded));
        owners_.resize(owners);
        return false;
    }
    VocLoaded = std::int32_t(VocTable.size());
    VocTop = VocLoaded - 1;
    return true;
}

void VocCore::entryKeyInto(std::int32_t index, Text16& out) const {
    if (!inTable(index)) {
        out.clear();
        return;
    }
    const VocEntry& e = VocTable[std::size_t(index)];
    std::int64_t n = e.keyLength;
    while (n > 0 && e.key[n - 1] == ' ')
        --n;
    cp1251LowerLatinInto(e.key, std::size_t(n), out);
}

Text16 VocCore::entryKey(std::int32_t index) const {
    Text16 key;
    entryKeyInto(index, key);
    return key;
}

int VocCore::entryMark(std::int32_t index) const {
    if (!inTable(index))
        return 0;
    return markOf(VocTable[std::size_t(index)]);
}

bool VocCore::isNumberedEntry(std::int32_t index) const {
    return inTable(index) && VocTable[std::size_t(index)].textLength >= 1 &&
           VocTable[std::size_t(index)].text()[0] == 'I';
}

Text16 VocCore::entryText(std::int32_t index) const {
    Text16 t;
    if (!inTable(index))
        return t;
    const VocEntry& e = VocTable[std::size_t(index)];
    const char* p = e.text();
    std::int64_t n = e.textLength;
    // Tabs become spaces first, so leading Tabs go with the leading spaces.
    while (n > 0 && (*p == ' ' || *p == '\t')) {
        ++p;
        --n;
    }
    cp1251Into(p, std::size_t(n), t);
    replaceTabsInPlace(t.data(), t.size());
    return t;
}

// ---- Key and text forms --------------------------------------------------

namespace {

// The en dash, hyphen, apostrophe, the two single quotation marks, the
// grave accent, brackets, the vertical bar and the space.
constexpr bool isRemoved(char16_t c) {
    if (c < 0x80) {
        // Space ' ( ) - in the low half, ` | in the high half.
        constexpr std::uint64_t low = (1ull << ' ') | (1ull << '\'') | (1ull << '(') | (1ull << ')') | (1ull << '-');
        constexpr std::uint64_t high = (1ull << ('`' - 64)) | (1ull << ('|' - 64));
        return (((c < 64 ? low : high) >> (c & 63)) & 1) != 0;
    }
    // En dash, left and right single quotation marks.
    return c == 0x2013 || c == 0x2018 || c == 0x2019;
}

}  // namespace

namespace {

// For each byte of a key, its character in comparison form with the case
// folded (code page 1251, A..Z folded, ё/Ё as е, then foldCase), or
// kRemoved for a character the comparison form drops.
constexpr char16_t kRemoved = 0xFFFF;

struct KeyFormTable {
    char16_t c[256];
    KeyFormTable() {
        for (int b = 0; b < 256; ++b) {
            char16_t ch = cp1251ToChar(static_cast<unsigned char>(b));
            if (isRemoved(ch))
                ch = kRemoved;
            else if (ch == 0x0451 || ch == 0x0401)
                ch = 0x0435;
            c[b] = ch == kRemoved ? ch : foldCase(ch);
        }
    }
};

const KeyFormTable& keyFormTable() {
    static const KeyFormTable t;
    return t;
}

}  // namespace

int VocCore::compareWithKey(Text16View target, std::int32_t index) const {
    const char* k = nullptr;
    std::size_t n = 0;
    if (inTable(index)) {
        k = VocTable[std::size_t(index)].key;
        n = std::size_t(VocTable[std::size_t(index)].keyLength);
    }
    // The comparison form drops every space, so trailing spaces need no
    // trimming here.
    const char16_t* form = keyFormTable().c;
    std::size_t t = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = form[static_cast<unsigned char>(k[i])];
        if (c == kRemoved)
            continue;
        if (t == target.size())
            return -1;  // the target is a proper beginning of the key
        const char16_t a = foldCase(target[t]);
        if (a != c)
            return a < c ? -1 : 1;
        ++t;
    }
    return t < target.size() ? 1 : 0;
}

std::size_t normalizeKeyInPlace(char16_t* d, std::size_t n) {
    // Most keys hold none of these characters: find the first one before
    // writing anything.
    std::size_t i = 0;
    while (i < n && !isRemoved(d[i]) && d[i] != 0x0451 && d[i] != 0x0401)
        ++i;
    // One pass does what removing each of the ten characters in turn and then
    // folding ё does: removing one character never creates another.
    std::size_t out = i;
    for (; i < n; ++i) {
        char16_t c = d[i];
        if (isRemoved(c))
            continue;
        if (c == 0x0451 || c == 0x0401)  // ё, Ё
            c = 0x0435;                  // е
        d[out++] = c;
    }
    return out;
}

// ---- The key filter ------------------------------------------------------

namespace {

// A comparison form's hash, one character at a time: the same for a key
// read from its bytes and a target read as text.
struct FormHash {
    std::uint64_t h = 0xCBF29CE484222325ull;
    void add(char16_t c) { h = (h ^ c) * 0x100000001B3ull; }
    std::uint64_t done() const {
        std::uint64_t x = (h ^ (h >> 31)) * 0x9E3779B97F4A7C15ull;
        return x ^ (x >> 29);
    }
};

// The filter's three bits of a hash within its word (the low 18 bits; the
// word comes from the top bits).
std::uint64_t bitsOf(std::uint64_t h) {
    return (std::uint64_t(1) << (h & 63)) | (std::uint64_t(1) << ((h >> 6) & 63)) |
           (std::uint64_t(1) << ((h >> 12) & 63));
}

}  // namespace

VocKeyFilter::VocKeyFilter(const VocCore& table) : generation_(table.generation()) {
    // The entries a search can reach: 0 to VocTop, within the table.
    const std::int64_t last = std::min<std::int64_t>(table.VocTop, std::int64_t(table.VocTable.size()) - 1);
    const std::size_t entries = last >= 0 ? std::size_t(last + 1) : 0;
    // A 64-bit word for every four keys at least.
    int bits = 1;
    while ((std::size_t(1) << bits) * 4 < entries)
        ++bits;
    words_.assign(std::size_t(1) << bits, 0);
    shift_ = 64 - bits;
    const char16_t* form = keyFormTable().c;
    for (std::size_t i = 0; i < entries; ++i) {
        const VocEntry& e = table.VocTable[i];
        FormHash hash;
        for (std::int64_t k = 0; k < e.keyLength; ++k) {
            const char16_t c = form[static_cast<unsigned char>(e.key[k])];
            if (c != kRemoved)
                hash.add(c);
        }
        const std::uint64_t h = hash.done();
        words_[std::size_t(h >> shift_)] |= bitsOf(h);
    }
}

std::uint64_t VocKeyFilter::hashOf(Text16View target) {
    FormHash hash;
    for (const char16_t c : target)
        hash.add(foldCase(c));
    return hash.done();
}

bool VocKeyFilter::mayHaveHash(std::uint64_t h) const {
    const std::uint64_t bits = bitsOf(h);
    return (words_[std::size_t(h >> shift_)] & bits) == bits;
}

std::shared_ptr<const VocKeyFilter> VocCore::keyFilter() const {
    const std::lock_guard<std::mutex> lock(filterLock_);
    if (!filter_ || filter_->generation() != generation_)
        filter_ = std::make_shared<const VocKeyFilter>(*this);
    return filter_;
}

void lowerLatinInPlace(char16_t* d, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (d[i] > 64 && d[i] < 91)
            d[i] = char16_t(d[i] + 32);
    }
}

void replaceTabsInPlace(char16_t* d, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (d[i] == u'\t')
            d[i] = u' ';
    }
}

void normalizeKey16(Text16& text) {
    text.resize(normalizeKeyInPlace(text.data(), text.size()));
}

Text16 typedForm16(Text16View typed) {
    Text16 form(typed);
    normalizeKey16(form);
    lowerLatinInPlace(form.data(), form.size());
    return form;
}

Text16 lowerLatin16(Text16 text) {
    lowerLatinInPlace(text.data(), text.size());
    return text;
}

}  // namespace quill
