#include "english/HunspellStems.h"

#include <hunspell/hunspell.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/LoadedLibrary.h"

namespace quill {

// Hunspell's C functions, found by name in the library opened on the first
// dictionary read; null when the library or one of them is missing.
struct HunspellStems::Library {
    decltype(&Hunspell_create) create = nullptr;
    decltype(&Hunspell_destroy) destroy = nullptr;
    decltype(&Hunspell_spell) spell = nullptr;
    decltype(&Hunspell_stem) stem = nullptr;
    decltype(&Hunspell_free_list) freeList = nullptr;
};

namespace {

using LibHunspell = HunspellStems::Library;

const LibHunspell* openLibrary(const char* name) {
    LoadedLibrary library(name);
    auto h = std::make_unique<LibHunspell>();
    library.take(h->create, "Hunspell_create");
    library.take(h->destroy, "Hunspell_destroy");
    library.take(h->spell, "Hunspell_spell");
    library.take(h->stem, "Hunspell_stem");
    library.take(h->freeList, "Hunspell_free_list");
    return library.complete() ? h.release() : nullptr;  // kept with the library for the whole run
}

// Hunspell's own library, opened once for the whole run.
const LibHunspell* ownLibrary() {
    static const LibHunspell* const loaded = openLibrary(QUILL_HUNSPELL_SONAME);
    return loaded;
}

}  // namespace

// One Hunspell dictionary, asked one word at a time (Hunspell keeps state
// of its own between the words of a lookup).
struct HunspellStems::Speller {
    Speller(const LibHunspell& library, Hunhandle* h) : lib(library), handle(h) {}
    const LibHunspell& lib;
    Hunhandle* handle;
    std::mutex lock;
};

namespace {

// What is read from a pair of files (a Hunspell, the dictionary's lines),
// read once per run and kept to its end: Hunspell's some 50,000 words cost
// about as much to free as to read, and English rules made again (a
// dictionary reloaded, the switch turned on again) read none of them
// again.  A read that failed is tried again by the next caller.
template <class Kept, class Read>
Kept* keptPerFiles(const LibHunspell& lib, const QByteArray& aff, const QByteArray& dic, Read read) {
    using Files = std::tuple<const LibHunspell*, QByteArray, QByteArray>;
    static std::mutex lock;
    static auto* const kept = new std::map<Files, Kept*>;
    const std::lock_guard<std::mutex> hold(lock);
    Kept*& k = (*kept)[Files{&lib, aff, dic}];
    if (!k)
        k = read();
    return k;
}

HunspellStems::Speller* sharedSpeller(const LibHunspell& lib, const QByteArray& aff, const QByteArray& dic) {
    return keptPerFiles<HunspellStems::Speller>(lib, aff, dic, [&]() -> HunspellStems::Speller* {
        Hunhandle* handle = lib.create(aff.constData(), dic.constData());
        return handle ? new HunspellStems::Speller(lib, handle) : nullptr;
    });
}

}  // namespace

// The dictionary's bytes as the file has them, read once per run when
// hasStem() is first asked, with the start of each line listed under its
// word's first letter in small letters; and the answers given.
struct HunspellStems::Lines {
    QByteArray dic;
    std::array<std::vector<quint32>, 128> starts;
    std::mutex lock;
    QHash<QString, bool> answers;  // by "word/base"
};

namespace {

char smallLetter(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A word of small Latin letters and apostrophes: one Hunspell reads as it
// is, with no capital to try in small letters, no hyphen to split it at and
// no digit to make a compound of.
bool plainWord(const QString& word) {
    for (const QChar c : word) {
        if (!((c >= u'a' && c <= u'z') || c == u'\''))
            return false;
    }
    return true;
}

// Whether the affix file lets every stem of a plain word come from one line
// of the dictionary, with no other line taking part: no directive that
// makes one line depend on another or reads flags otherwise (FORBIDDENWORD,
// NEEDAFFIX, CIRCUMFIX, COMPLEXPREFIXES, FULLSTRIP, flag aliases or another
// FLAG form), no affix with affixes of its own, and no compound flag on a
// line that starts with a letter (a plain word then cannot be a compound).
// Debian's en_US files are such; any others are asked whole.
bool linesStandAlone(const QByteArray& aff, const QByteArray& dic) {
    static const QByteArrayList kRefused = {"FORBIDDENWORD", "NEEDAFFIX", "CIRCUMFIX", "COMPLEXPREFIXES",
                                            "FULLSTRIP",     "AF",        "AM",        "FLAG"};
    QByteArray compoundFlags;
    for (const QByteArray& line : aff.split('\n')) {
        const QList<QByteArray> field = line.simplified().split(' ');
        const QByteArray& directive = field.first();
        if (kRefused.contains(directive))
            return false;
        if ((directive == "PFX" || directive == "SFX") && field.size() >= 5 && field[3].contains('/'))
            return false;
        if (directive.startsWith("COMPOUND") || directive == "ONLYINCOMPOUND") {
            // The flags a compound rule or a compound directive names.
            for (qsizetype k = 1; k < field.size(); ++k)
                for (const char c : field[k])
                    if (c != '*' && c != '?' && c != '(' && c != ')')
                        compoundFlags += c;
        }
    }
    if (compoundFlags.isEmpty())
        return true;
    // COMPOUNDMIN's number and the like are counted as flags too: a line
    // wrongly refused only costs the whole dictionary.
    for (qsizetype at = dic.indexOf('\n'); at >= 0 && at + 1 < dic.size(); at = dic.indexOf('\n', at + 1)) {
        const auto first = static_cast<unsigned char>(dic[at + 1]);
        if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
            continue;
        const qsizetype found = dic.indexOf('\n', at + 1);
        const qsizetype end = found < 0 ? dic.size() : found;
        const void* const slash = std::memchr(dic.constData() + at + 1, '/', std::size_t(end - at - 1));
        if (!slash)
            continue;
        for (qsizetype k = static_cast<const char*>(slash) - dic.constData() + 1; k < end; ++k) {
            const char c = dic[k];
            if (c == ' ' || c == '\t' || c == '\r')
                break;
            if (compoundFlags.contains(c))
                return false;
        }
    }
    return true;
}

HunspellStems::Lines* readLines(const QByteArray& affPath, const QByteArray& dicPath) {
    QFile file(QFile::decodeName(dicPath));
    QFile affix(QFile::decodeName(affPath));
    if (!file.open(QIODevice::ReadOnly) || file.size() >= qint64(UINT32_MAX) || !affix.open(QIODevice::ReadOnly) ||
        affix.size() > qint64(16) << 20)
        return nullptr;
    auto lines = std::make_unique<HunspellStems::Lines>();
    lines->dic = file.readAll();
    const QByteArray& dic = lines->dic;
    if (!linesStandAlone(affix.readAll(), dic))
        return nullptr;
    // The first line is the count of words.
    for (qsizetype at = dic.indexOf('\n'); at >= 0 && at + 1 < dic.size(); at = dic.indexOf('\n', at + 1)) {
        const auto first = static_cast<unsigned char>(dic[at + 1]);
        if (first < lines->starts.size())
            lines->starts[std::size_t(smallLetter(char(first)))].push_back(quint32(at + 1));
    }
    return lines->dic.isEmpty() ? nullptr : lines.release();
}

// Each dictionary's lines, kept as its Hunspell is.
HunspellStems::Lines* sharedLines(const LibHunspell& lib, const QByteArray& aff, const QByteArray& dic) {
    return keptPerFiles<HunspellStems::Lines>(lib, aff, dic, [&] { return readLines(aff, dic); });
}

// The dictionary's lines whose word is `word` in any letter case, added to
// `out`; how many.  A line more than needed changes nothing (each line
// only adds the words it makes), so the word may end at any of the
// separators Hunspell knows.
int appendLinesOf(const HunspellStems::Lines& lines, std::string_view word, std::string& out) {
    int count = 0;
    const char* const bytes = lines.dic.constData();
    const std::size_t size = std::size_t(lines.dic.size());
    for (const quint32 start : lines.starts[std::size_t(smallLetter(word[0]))]) {
        if (size - start < word.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; same && i < word.size(); ++i)
            same = smallLetter(bytes[start + i]) == word[i];
        const std::size_t after = start + word.size();
        if (!same || (after < size && std::string_view("/\t \r\n").find(bytes[after]) == std::string_view::npos))
            continue;
        const void* const end = std::memchr(bytes + after, '\n', size - after);
        const std::size_t stop = end ? std::size_t(static_cast<const char*>(end) - bytes) : size;
        out.append(bytes + start, stop - start).push_back('\n');
        ++count;
    }
    return count;
}

// Hunspell made over `aff` and the dictionary `dic` written to a file in
// memory; null where there is no such file.
Hunhandle* createOver(const LibHunspell& lib, const QByteArray& aff, const std::string& dic) {
#ifdef __linux__
    const int fd = memfd_create("quillmere-stems", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::size_t done = 0;
    while (done < dic.size()) {
        const ssize_t n = ::write(fd, dic.data() + done, dic.size() - done);
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    // Hunspell reads a missing file as an empty dictionary: without /proc,
    // no answer here.
    Hunhandle* handle =
        done == dic.size() && ::access(path.c_str(), R_OK) == 0 ? lib.create(aff.constData(), path.c_str()) : nullptr;
    ::close(fd);
    return handle;
#else
    Q_UNUSED(lib);
    Q_UNUSED(aff);
    Q_UNUSED(dic);
    return nullptr;
#endif
}

// Whether `base` is among Hunspell's stems of `word` with a dictionary of
// only the lines of the two words; none where that dictionary cannot be
// made.  Debian's en_US.aff makes this the same answer as the whole
// dictionary's: each stem Hunspell gives is the word of a line that `word`
// is made from with at most one prefix and one suffix (no affix has
// affixes of its own), and nothing there lets one line depend on another
// (no FORBIDDENWORD, NEEDAFFIX or CIRCUMFIX; the compound rules and
// ONLYINCOMPOUND concern only the flags of the lines of digits, which a
// plain word cannot be made of).
std::optional<bool> smallAnswer(const LibHunspell& lib, const QByteArray& aff, const HunspellStems::Lines& lines,
                                const QByteArray& word, const QByteArray& base) {
    std::string words;
    const int ofBase = appendLinesOf(lines, base.toStdString(), words);
    // A stem is always a line's word.
    if (ofBase == 0)
        return false;
    const int ofWord = appendLinesOf(lines, word.toStdString(), words);
    Hunhandle* handle = createOver(lib, aff, std::to_string(ofBase + ofWord) + '\n' + words);
    if (!handle)
        return std::nullopt;
    char** list = nullptr;
    const int n = lib.stem(handle, &list, word.constData());
    bool found = false;
    for (int i = 0; i < n && !found; ++i)
        found = base == list[i];
    if (list)
        lib.freeList(handle, &list, n);
    lib.destroy(handle);
    return found;
}

}  // namespace

const char* HunspellStems::libraryName() {
    return QUILL_HUNSPELL_SONAME;
}

HunspellStems::HunspellStems(const QString& affPath, const QString& dicPath)
    : HunspellStems(affPath, dicPath, nullptr) {}

HunspellStems::HunspellStems(const QString& affPath, const QString& dicPath, const char* library) {
    // Hunspell reads missing files as an empty dictionary without a word of
    // warning; an absent dictionary is an empty object instead.
    if (!QFileInfo(affPath).isReadable() || !QFileInfo(dicPath).isReadable())
        return;
    library_ = library ? openLibrary(library) : ownLibrary();
    if (!library_) {
        problem_ = LoadedLibrary::missing(library ? library : QUILL_HUNSPELL_SONAME);
        return;
    }
    affPath_ = QFile::encodeName(affPath);
    dicPath_ = QFile::encodeName(dicPath);
}

HunspellStems::~HunspellStems() = default;

HunspellStems::Speller* HunspellStems::speller() const {
    if (!library_)
        return nullptr;
    std::call_once(read_, [this] { speller_ = sharedSpeller(*library_, affPath_, dicPath_); });
    return speller_;
}

HunspellStems::Lines* HunspellStems::lines() const {
    std::call_once(indexed_, [this] { lines_ = sharedLines(*library_, affPath_, dicPath_); });
    return lines_;
}

bool HunspellStems::hasStem(const QString& word, const QString& base) const {
    if (!library_ || word.isEmpty() || base.isEmpty() || word == base)
        return false;
    if (Lines* l = plainWord(word) && plainWord(base) ? lines() : nullptr) {
        const QString key = word + u'/' + base;
        const std::lock_guard<std::mutex> hold(l->lock);
        if (const auto known = l->answers.constFind(key); known != l->answers.cend())
            return *known;
        if (const std::optional<bool> answer = smallAnswer(*library_, affPath_, *l, word.toLatin1(), base.toLatin1()))
            return l->answers[key] = *answer;
    }
    // Any other word (or no file in memory): the whole dictionary.
    return stems(word).contains(base);
}

bool HunspellStems::knows(const QString& word) const {
    Speller* s = word.isEmpty() ? nullptr : speller();
    if (!s)
        return false;
    const std::lock_guard<std::mutex> hold(s->lock);
    return s->lib.spell(s->handle, word.toUtf8().constData()) != 0;
}

QStringList HunspellStems::stems(const QString& word) const {
    QStringList out;
    Speller* s = word.isEmpty() ? nullptr : speller();
    if (!s)
        return out;
    const std::lock_guard<std::mutex> hold(s->lock);
    char** list = nullptr;
    const int n = s->lib.stem(s->handle, &list, word.toUtf8().constData());
    for (int i = 0; i < n; ++i) {
        const QString stem = QString::fromUtf8(list[i]);
        if (stem != word && !out.contains(stem))
            out << stem;
    }
    if (list)
        s->lib.freeList(s->handle, &list, n);
    return out;
}

}  // namespace quill
