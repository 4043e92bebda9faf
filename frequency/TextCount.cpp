#include "frequency/TextCount.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "english/EnglishWords.h"
#include "frequency/ListItem.h"
#include "platform/BitPositions.h"
#include "platform/HugePages.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill {
namespace {

// Room after the bytes of a block: the classifier reads whole 64-byte chunks
// and a short word's key is read as sixteen bytes.
constexpr qsizetype kPadding = 128;

inline bool isWordByte(unsigned char b) {
    const unsigned char f = b | 0x20;
    return (f >= 'a' && f <= 'z') || b == '\'';
}
inline bool isSeparator(char c) {
    return c == ' ' || c == '\r' || c == '\n';
}

// The typographic apostrophe counts as the apostrophe.  In code page 1251 it
// is byte 0x92, taken as such only after an ASCII byte (or at the start of
// the text), since in UTF-8 text 0x92 is the second byte of letters such as
// "В" (D0 92); in UTF-8 it is E2 80 99, whose first byte becomes the
// apostrophe and whose other two stay bytes that a word skips.  `previous` is
// the byte before `p` (0 at the start of the text); `next2` holds the two
// bytes after the block (0 past the end), for a sequence cut by it.
void mapTypographicApostrophes(char* p, qsizetype n, unsigned char previous, const unsigned char next2[2]) {
    for (qsizetype i = 0; i < n; ++i) {
        // Plain ASCII, the bulk of an English text, eight bytes at a time.
        while (i + 8 <= n) {
            quint64 eight;
            std::memcpy(&eight, p + i, 8);
            if (eight & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i > 0)
            previous = static_cast<unsigned char>(p[i - 1]);
        if (i >= n)
            break;
        const auto b = static_cast<unsigned char>(p[i]);
        if (b == 0x92) {
            if (previous < 0x80)
                p[i] = '\'';
        } else if (b == 0xE2) {
            const unsigned char b1 = i + 1 < n ? static_cast<unsigned char>(p[i + 1]) : next2[i + 1 - n];
            const unsigned char b2 = i + 2 < n ? static_cast<unsigned char>(p[i + 2]) : next2[i + 2 - n];
            if (b1 == 0x80 && b2 == 0x99)
                p[i] = '\'';
        }
    }
}

// Classifies a block of 64-byte chunks into word and separator masks (bit i
// of words[c]: byte 64c + i is a word character; of separators[c]: a space,
// CR or LF), mapping the typographic apostrophe in the same pass: a chunk
// with a byte from 0x80 up (rare in English text) is mapped first, with the
// byte before it as mapped and the two bytes after it (`next2` past the
// block's end), then classified.  The bytes from n up to the next multiple
// of 64 must be 0.
struct BlockText {
    char* data;
    qsizetype n;
    unsigned char previous;  // the byte before data, as mapped (0 at the text's start)
    unsigned char next2[2];  // the two bytes after data[n - 1] (0 past the text's end)
};

inline void mapChunk(const BlockText& t, qsizetype c) {
    const qsizetype from = 64 * c;
    const qsizetype len = std::min<qsizetype>(64, t.n - from);
    unsigned char look[2];
    for (qsizetype k = 0; k < 2; ++k) {
        const qsizetype at = from + len + k;
        look[k] = at < t.n ? static_cast<unsigned char>(t.data[at]) : t.next2[at - t.n];
    }
    const unsigned char before = c == 0 ? t.previous : static_cast<unsigned char>(t.data[from - 1]);
    mapTypographicApostrophes(t.data + from, len, before, look);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void classifyAvx2(const BlockText& t, qsizetype chunks, quint64* words,
                                                  quint64* separators) {
    for (qsizetype c = 0; c < chunks; ++c) {
        const char* p = t.data + 64 * c;
        __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        if (_mm256_movemask_epi8(_mm256_or_si256(v0, v1)) != 0) {
            mapChunk(t, c);
            v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        }
        quint64 w = 0, s = 0;
        for (int k = 0; k < 2; ++k) {
            const __m256i v = k == 0 ? v0 : v1;
            // Folded letters are 'a'..'z'; every other byte lands outside
            // that range (bytes from 0x80 stay at 0x80 or above).
            const __m256i f = _mm256_sub_epi8(_mm256_or_si256(v, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
            const __m256i letter = _mm256_cmpeq_epi8(_mm256_min_epu8(f, _mm256_set1_epi8(25)), f);
            const __m256i word = _mm256_or_si256(letter, _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\'')));
            const __m256i sep = _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(' ')),
                                                _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r')),
                                                                _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'))));
            w |= quint64(unsigned(_mm256_movemask_epi8(word))) << (32 * k);
            s |= quint64(unsigned(_mm256_movemask_epi8(sep))) << (32 * k);
        }
        words[c] = w;
        separators[c] = s;
    }
}
#endif

void classifyPortable(const BlockText& t, qsizetype chunks, quint64* words, quint64* separators) {
    for (qsizetype c = 0; c < chunks; ++c) {
        const char* p = t.data + 64 * c;
#if defined(__SSE2__)
        __m128i v[4];
        __m128i any = _mm_setzero_si128();
        for (int k = 0; k < 4; ++k) {
            v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            any = _mm_or_si128(any, v[k]);
        }
        if (_mm_movemask_epi8(any) != 0) {
            mapChunk(t, c);
            for (int k = 0; k < 4; ++k)
                v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        }
        quint64 w = 0, s = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i f = _mm_sub_epi8(_mm_or_si128(v[k], _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
            const __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(f, _mm_set1_epi8(25)), f);
            const __m128i word = _mm_or_si128(letter, _mm_cmpeq_epi8(v[k], _mm_set1_epi8('\'')));
            const __m128i sep = _mm_or_si128(
                _mm_cmpeq_epi8(v[k], _mm_set1_epi8(' ')),
                _mm_or_si128(_mm_cmpeq_epi8(v[k], _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v[k], _mm_set1_epi8('\n'))));
            w |= quint64(unsigned(_mm_movemask_epi8(word))) << (16 * k);
            s |= quint64(unsigned(_mm_movemask_epi8(sep))) << (16 * k);
        }
#else
        bool high = false;
        for (int i = 0; i < 64; ++i)
            high = high || static_cast<unsigned char>(p[i]) >= 0x80;
        if (high)
            mapChunk(t, c);
        quint64 w = 0, s = 0;
        for (int i = 0; i < 64; ++i) {
            w |= quint64(isWordByte(static_cast<unsigned char>(p[i]))) << i;
            s |= quint64(isSeparator(p[i])) << i;
        }
#endif
        words[c] = w;
        separators[c] = s;
    }
}

using Classifier = void (*)(const BlockText&, qsizetype, quint64*, quint64*);

std::atomic<bool> avx2Allowed{true};

// AVX2 where the processor has it (and tests allow it), SSE2 otherwise.
Classifier classifier() {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 && avx2Allowed.load(std::memory_order_relaxed) ? classifyAvx2 : classifyPortable;
#else
    return classifyPortable;
#endif
}

// The position of the first separator in [p, p + n), or -1.
qsizetype firstSeparator(const char* p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) {
        if (isSeparator(p[i]))
            return i;
    }
    return -1;
}

// Cuts a stream of blocks into words and counts them into a tally.  A word
// still open at the end of a block goes on in the next one.
class Scanner {
public:
    explicit Scanner(WordTally& tally)
        : tally_(tally), classify_(classifier()), scan_(wideScan() ? &Scanner::scanWide : &Scanner::scanPlain) {}

    /// Counts the words of the `n` bytes at `data`, typographic apostrophes
    /// mapped in place on the way (`previous` and `next2` as BlockText's);
    /// the kPadding bytes after them are overwritten.
    void feed(char* data, qsizetype n, unsigned char previous, const unsigned char next2[2]) {
        if (n <= 0)
            return;
        std::memset(data + n, 0, kPadding);  // neither word characters nor separators
        // Up to the chunk that holds byte n, so that every run has its end
        // in the masks (a run the block ends in ends at n).
        const qsizetype chunks = n / 64 + 1;
        words_.resize(std::size_t(chunks));
        separators_.resize(std::size_t(chunks));
        joins_.resize(std::size_t(chunks));
        const BlockText text{data, n, previous, {next2[0], next2[1]}};
        classify_(text, chunks, words_.data(), separators_.data());
        (this->*scan_)(data, n, chunks);
        flush();
    }

    /// Counts the word the text ends in, if any.
    void finish() {
        if (!pending_.empty())
            countPending();
        flush();
    }

    qint64 total() const { return total_; }

private:
    // First position >= p whose bit is set in `m` (inverted when `invert`),
    // or chunks * 64 when there is none.
    template <bool invert>
    static qsizetype next(const quint64* m, qsizetype p, qsizetype chunks) {
        qsizetype c = p >> 6;
        if (c >= chunks)
            return chunks * 64;
        quint64 bits = (invert ? ~m[c] : m[c]) & (~quint64(0) << (p & 63));
        while (bits == 0) {
            if (++c == chunks)
                return chunks * 64;
            bits = invert ? ~m[c] : m[c];
        }
        return c * 64 + __builtin_ctzll(bits);
    }

    // Simple words (one run in this block) wait in a batch, which is counted
    // when full, before a gathered word and at the end of the block (whose
    // buffer is then reused), so words are counted in text order.
    // `size` is the batch's size, held by the caller (in a register
    // rather than in memory on every word).
    Q_ALWAYS_INLINE void countSimple(const char* word, qsizetype length, int& size) {
        batchWords_[size] = word;
        batchLengths_[size] = length;
        if (++size == kBatch) {
            batchSize_ = size;
            flush();
            size = 0;
        }
    }
    void flush() {
        // Gathered words point into gathered_, which is settled now.
        for (int k = 0; k < gatheredCount_; ++k) {
            const int i = gatheredAt_[k];
            batchWords_[i] = gathered_.data() + batchOffsets_[i];
        }
        tally_.addBatch(batchWords_, batchLengths_, std::size_t(batchSize_));
        total_ += batchSize_;
        batchSize_ = 0;
        gatheredCount_ = 0;
        gathered_.clear();
    }

    // A gathered word joins the batch too, copied to gathered_ (pending_ is
    // reused for the next one).
    void countPending() {
        const std::size_t length = pending_.size();
        if (const qsizetype n = qsizetype(length); n > kLongWord) {
            // A long word (a text of one word of megabytes) is counted where
            // it lies, after the batch before it, rather than copied.
            flush();
            tally_.add(pending_.data(), n);
            ++total_;
            pending_.clear();
            if (pending_.capacity() > (std::size_t(1) << 20))
                std::string().swap(pending_);
            return;
        }
        gatheredAt_[gatheredCount_++] = batchSize_;
        batchOffsets_[batchSize_] = gathered_.size();
        batchLengths_[batchSize_] = qsizetype(length);
        gathered_.append(pending_);
        gathered_.append(16, '\0');  // a short word's key reads sixteen bytes
        pending_.clear();
        if (++batchSize_ == kBatch)
            flush();
    }

    // Chunks whose runs are listed at a time: the lists stay in the first
    // level cache.
    static constexpr qsizetype kSegment = 16;
    static constexpr std::size_t kRunRoom = kSegment * 32 + 32;

    // The scan is built twice: for processors with the bit-counting
    // instructions (every one with AVX2 has them) and for any x86-64.
#if defined(__x86_64__)
    __attribute__((target("popcnt,bmi,bmi2"))) void scanWide(const char* data, qsizetype n, qsizetype chunks) {
        scan(data, n, chunks);
    }
#else
    void scanWide(const char* data, qsizetype n, qsizetype chunks) {
        scan(data, n, chunks);
    }
#endif
    void scanPlain(const char* data, qsizetype n, qsizetype chunks) {
        scan(data, n, chunks);
    }

    bool wideScan() const {
#if defined(__x86_64__)
        static const bool bits =
            __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
        return bits && classify_ != classifyPortable;
#else
        return false;
#endif
    }

    // Takes the run [from, to) of word characters (to < n): counted as a
    // word of its own when `joined` is false and no word is being gathered,
    // gathered otherwise; a gathered word is counted at the first run not
    // `joined` to the next.
    Q_ALWAYS_INLINE void takeRun(const char* data, qsizetype from, qsizetype to, bool joined, bool& gathering,
                                 int& size) {
        if (!gathering) {
            if (!joined) {
                countSimple(data + from, to - from, size);
                return;
            }
            pending_.assign(data + from, std::size_t(to - from));
            gathering = true;
            return;
        }
        pending_.append(data + from, std::size_t(to - from));
        if (!joined) {
            batchSize_ = size;
            countPending();
            size = batchSize_;
            gathering = false;
        }
    }

    // A run is a stretch of word characters; a word is the runs of one
    // token (between separators).  The masks give the start and the end of
    // every run and, beside them, the joins: run starts that the bytes before
    // them, back to the end of the run before, do not separate (only skipped
    // bytes between, as in "well-known").  The runs are listed a segment at a
    // time, and each run with a known successor is taken at once: it is a
    // word of its own unless its successor is a join (the common case,
    // counted where it lies), or else gathered into pending_.  The last run
    // of the block waits for the end: it goes on in the next block when the
    // block ends in it or before any separator after it.
    Q_ALWAYS_INLINE void scan(const char* data, qsizetype n, qsizetype chunks) {
        const quint64* w = words_.data();
        const quint64* sep = separators_.data();
        bool gathering = !pending_.empty();
        if (gathering) {
            // The word open at the end of the last block ends at a
            // separator before this block's first word character.
            const qsizetype q = next<false>(sep, 0, chunks);
            if (q < n && q < next<false>(w, 0, chunks)) {
                countPending();
                gathering = false;
            }
        }
        quint64* joins = joins_.data();
        quint32* const starts = runStarts_.data();
        quint32* const ends = runEnds_.data();
        quint64 lastBit = 0;                     // the last word bit of the chunk before
        quint64 carry = 0;                       // a run of skipped bytes going on from the chunk before
        qsizetype heldStarts = 0, heldEnds = 0;  // the last run, carried to the next segment
        for (qsizetype c0 = 0; c0 < chunks; c0 += kSegment) {
            const qsizetype c1 = std::min(chunks, c0 + kSegment);
            quint32* s = starts + heldStarts;
            quint32* e = ends + heldEnds;
            for (qsizetype c = c0; c < c1; ++c) {
                const quint64 x = w[c];
                const quint64 before = (x << 1) | lastBit;
                lastBit = x >> 63;
                const quint64 runEnds = ~x & before;
                // Adding the run ends that fall on skipped bytes to the
                // skipped bytes carries each such stretch to the byte after
                // it: a word character there is a join.
                const quint64 skipped = ~(x | sep[c]);
                const quint64 sum1 = skipped + (runEnds & skipped);
                const quint64 sum = sum1 + carry;
                carry = quint64(sum1 < skipped) | quint64(sum < sum1);
                joins[c] = sum & ~skipped & x;
                s = appendBitPositions(s, x & ~before, quint32(c << 6));
                e = appendBitPositions(e, runEnds, quint32(c << 6));
            }
            const qsizetype started = s - starts;
            const qsizetype ended = e - ends;
            // Runs followed by another start in this segment (those end
            // before it, so before n).
            int size = batchSize_;
            for (qsizetype i = 0; i + 1 < started; ++i) {
                const quint32 next = starts[i + 1];
                takeRun(data, starts[i], ends[i], (joins[next >> 6] >> (next & 63)) & 1, gathering, size);
            }
            batchSize_ = size;
            heldStarts = started > 0 ? 1 : 0;
            heldEnds = ended == started && started > 0 ? 1 : 0;
            if (started > 1) {
                starts[0] = starts[started - 1];
                if (heldEnds)
                    ends[0] = ends[started - 1];
            }
        }
        if (heldStarts == 0)
            return;
        // The block's last run (its end is at n at the latest: the byte at n
        // is padding).
        const qsizetype from = starts[0];
        const qsizetype to = ends[0];
        if (to >= n) {
            if (gathering)
                pending_.append(data + from, std::size_t(n - from));
            else
                pending_.assign(data + from, std::size_t(n - from));
            return;
        }
        const qsizetype q = next<false>(sep, to, chunks);
        if (q >= n) {
            // No separator after it: the token goes on in the next block.
            if (gathering)
                pending_.append(data + from, std::size_t(to - from));
            else
                pending_.assign(data + from, std::size_t(to - from));
            return;
        }
        int size = batchSize_;
        takeRun(data, from, to, false, gathering, size);
        batchSize_ = size;
    }

    static constexpr int kBatch = 64;
    static constexpr qsizetype kLongWord = 4096;
    WordTally& tally_;
    Classifier classify_;
    void (Scanner::*scan_)(const char*, qsizetype, qsizetype);
    const char* batchWords_[kBatch];
    qsizetype batchLengths_[kBatch];
    std::size_t batchOffsets_[kBatch];
    int gatheredAt_[kBatch];  // the batch's gathered words
    int gatheredCount_ = 0;
    std::string gathered_;  // the gathered words of the batch, each followed by 16 zero bytes
    int batchSize_ = 0;
    std::string pending_;  // the word being built when it is not one run in one block
    std::vector<quint64> words_;
    std::vector<quint64> separators_;
    std::vector<quint64> joins_;
    std::vector<quint32> runStarts_ = std::vector<quint32>(kRunRoom);
    std::vector<quint32> runEnds_ = std::vector<quint32>(kRunRoom);
    qint64 total_ = 0;
};

// The words of the English rules go to the tally with their letter case.
class CasedTally final : public EnglishWordSink {
public:
    explicit CasedTally(WordTally& tally) : tally_(tally) {}
    void takeWords(const char* const* words, const qsizetype* lengths, const LetterCase* cases,
                   std::size_t n) override {
        tally_.addCased(words, lengths, cases, n);
    }

private:
    WordTally& tally_;
};

}  // namespace

// Sizes `tally` once for a piece of `pieceBytes` bytes of which the first
// `seenBytes` gave `words` running words: where most of them were distinct,
// for the distinct words the piece will hold at the same rate.  A text of
// ordinary prose (a few distinct words in ten) keeps the table it has and
// grows as it must, which costs it far less memory.
static void sizeForDistinctWords(WordTally& tally, qint64 words, qint64 seenBytes, qint64 pieceBytes) {
    const qint64 distinct = qint64(tally.size());
    if (seenBytes <= 0 || pieceBytes <= seenBytes || words < 1000 || distinct * 2 < words)
        return;
    const double expected = double(distinct) * double(pieceBytes) / double(seenBytes);
    // Never more than a word per two bytes.
    tally.reserve(std::size_t(std::min(expected, double(pieceBytes) / 2)));
}

// Where the bytes come from: a regular file (read at offsets, so threads
// share it), a stream (a pipe or a terminal, read once from start to end) or
// memory.  A file and memory are read up to their stated size, never beyond
// it: a file whose data never ends (/proc/self/pagemap) ends there too.
// Descriptors are read through `sys`, the file system's calls for a file
// opened through one.
struct TextCounter::Source {
    SystemCalls* sys = DiskCalls::shared().get();
    int fd = -1;
    bool stream = false;
    qint64 base = 0;  // a file's offset of the first byte counted
    QByteArrayView bytes;
    qint64 size = 0;  // not known for a stream (0)
    QString name;
    std::string ahead;  // a stream's bytes peeked and not yet handed out
    int streamError = 0;

    // The open regular file `fd`, read through `calls` up to the size it
    // has now; the read message when it has no status.
    Outcome ofFile(SystemCalls& calls, int fd, const QString& name);

    // Reads up to `n` bytes at `offset`; 0 at the end, -1 on an error (errno).
    // A stream is read in order: `offset` is where the last read ended.
    qsizetype read(qint64 offset, char* into, qsizetype n) {
        if (stream)
            return readStream(into, n);
        if (offset >= size)
            return 0;
        const qsizetype k = qsizetype(std::min<qint64>(n, size - offset));
        if (fd < 0) {
            std::memcpy(into, bytes.data() + offset, std::size_t(k));
            return k;
        }
        for (;;) {
            const ssize_t got = sys->pread(fd, into, std::size_t(k), off_t(base + offset));
            if (got < 0 && errno == EINTR)
                continue;
            return qsizetype(got);
        }
    }
    // The same without moving on: the next read gives these bytes again.
    qsizetype peek(qint64 offset, char* into, qsizetype n) {
        if (!stream)
            return read(offset, into, n);
        while (qsizetype(ahead.size()) < n && streamError == 0) {
            char more[8];
            const ssize_t got = sys->read(fd, more, std::min(sizeof more, std::size_t(n) - ahead.size()));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                streamError = errno;
            if (got <= 0)
                break;
            ahead.append(more, std::size_t(got));
        }
        const qsizetype k = std::min<qsizetype>(n, qsizetype(ahead.size()));
        std::memcpy(into, ahead.data(), std::size_t(k));
        return k;
    }

private:
    // Fills the block as far as the stream goes, so a pipe's small writes
    // still make whole blocks.
    qsizetype readStream(char* into, qsizetype n) {
        qsizetype done = std::min<qsizetype>(n, qsizetype(ahead.size()));
        std::memcpy(into, ahead.data(), std::size_t(done));
        ahead.erase(0, std::size_t(done));
        while (done < n && streamError == 0) {
            const ssize_t got = sys->read(fd, into + done, std::size_t(n - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                streamError = errno;
            if (got <= 0)
                break;
            done += got;
        }
        if (done == 0 && streamError != 0) {
            errno = streamError;
            return -1;
        }
        return done;
    }
};

// One part of a file, counted on a thread of its own.
struct TextCounter::Piece {
    qint64 begin = 0;
    qint64 end = 0;  // nominal; the piece goes on to the first separator at or after it
    bool last = false;
    WordTally tally;
    qint64 total = 0;
    int error = 0;
    bool stopped = false;
    bool outOfMemory = false;
};

Result<WordRanking> TextCounter::run(Source& source, const KnownIndex* known) {
    // Positions within a block are 32-bit.
    const qsizetype blockSize = std::clamp<qsizetype>(options_.blockSize, 1, qsizetype(1) << 30);
    int threads = options_.threads;
    if (threads <= 0) {
        threads = source.size >= options_.minParallelBytes && std::thread::hardware_concurrency() >= 2 ? 2 : 1;
    }
    threads = int(std::clamp<qint64>(threads, 1, std::max<qint64>(1, source.size)));

    std::vector<std::unique_ptr<Piece>> pieces;
    for (int i = 0; i < threads; ++i) {
        auto piece = std::make_unique<Piece>();
        piece->begin = source.size * i / threads;
        piece->end = source.size * (i + 1) / threads;
        piece->last = i == threads - 1;
        pieces.push_back(std::move(piece));
    }

    std::atomic<qint64> bytesRead{0};
    std::atomic<bool> stop{false};
    auto stopped = [&] {
        return stop.load(std::memory_order_relaxed) ||
               (options_.cancel && options_.cancel->load(std::memory_order_relaxed));
    };
    auto report = [&] {
        if (!options_.progress)
            return;
        // A stream's size is known only at its end.
        const qint64 done = source.stream ? bytesRead.load() : std::min(bytesRead.load(), source.size);
        options_.progress(done, source.stream ? done : source.size);
    };

    auto countPiece = [&](Piece& piece, bool reporting) {
        std::unique_ptr<char[]> buffer(new char[std::size_t(blockSize + kPadding)]);
        // A large text meets tens of thousands of distinct words (about one
        // new word per 2 KiB of English far into it): room for them at once
        // rather than growth step by step, a few MiB at most.
        piece.tally.reserve(std::size_t(std::clamp<qint64>((piece.end - piece.begin) / 2048, 0, 65536)));
        Scanner scanner(piece.tally);
        qint64 pos = piece.begin;
        // A text of mostly distinct words (a word list, a dictionary, an
        // index) would otherwise grow the table a dozen times, each growth
        // moving every word into fresh pages: once its first block shows
        // what the text is, the table is sized for the whole piece at once.
        bool sized = source.stream;
        bool skipping = piece.begin > 0;  // the piece before counts the word cut here
        // The byte before each block, as mapped.  A later piece counts from
        // its first separator on, so its start needs none.
        unsigned char previous = 0;
        for (;;) {
            if (stopped()) {
                piece.stopped = true;
                return;
            }
            const qsizetype n = source.read(pos, buffer.get(), blockSize);
            if (n < 0) {
                piece.error = errno;
                stop = true;
                return;
            }
            if (n == 0)
                break;
            // The two bytes after the block, for a UTF-8 apostrophe cut by it.
            unsigned char next2[2] = {0, 0};
            {
                const auto last = static_cast<unsigned char>(buffer[std::size_t(n - 1)]);
                const auto beforeLast = n >= 2 ? static_cast<unsigned char>(buffer[std::size_t(n - 2)]) : 0;
                if (last == 0xE2 || (beforeLast == 0xE2 && last == 0x80)) {
                    char more[2] = {0, 0};
                    const qsizetype k = source.peek(pos + n, more, 2);
                    for (qsizetype j = 0; j < std::max<qsizetype>(0, k); ++j)
                        next2[j] = static_cast<unsigned char>(more[j]);
                }
            }
            const qint64 nominal = piece.last ? n : std::max<qint64>(0, std::min<qint64>(pos + n, piece.end) - pos);
            bytesRead += nominal;
            qsizetype from = 0;
            qsizetype to = n;
            bool done = false;
            if (skipping) {
                const qsizetype q = firstSeparator(buffer.get(), n);
                if (q < 0) {
                    pos += n;
                    if (reporting)
                        report();
                    continue;
                }
                from = q;
                skipping = false;
            }
            if (!piece.last && pos + n > piece.end) {
                const qsizetype at = std::max<qsizetype>(from, qsizetype(piece.end - pos));
                const qsizetype q = firstSeparator(buffer.get() + at, n - at);
                if (q >= 0) {
                    to = at + q;
                    done = true;
                }
            }
            {
                // The bytes around the part counted: the one before it as
                // mapped, and the two after it.
                unsigned char after[2];
                for (qsizetype k = 0; k < 2; ++k)
                    after[k] = to + k < n ? static_cast<unsigned char>(buffer[std::size_t(to + k)]) : next2[to + k - n];
                const unsigned char before =
                    from > 0 ? static_cast<unsigned char>(buffer[std::size_t(from - 1)]) : previous;
                scanner.feed(buffer.get() + from, to - from, before, after);
                previous = static_cast<unsigned char>(buffer[std::size_t(n - 1)]);
            }
            if (!sized) {
                sized = true;
                sizeForDistinctWords(piece.tally, scanner.total(), pos + n - piece.begin, piece.end - piece.begin);
            }
            pos += n;
            if (reporting)
                report();
            if (done)
                break;
        }
        scanner.finish();
        piece.total = scanner.total();
    };

    // The same by the rules of English.  A piece after the first starts,
    // and the piece before it ends, at the first cut point of the English
    // reader at or after their nominal border (where no word is open and a
    // sentence starts), so the pieces together read as one reader would.
    auto countEnglishPiece = [&](Piece& piece, bool reporting) {
        std::unique_ptr<char[]> buffer(new char[std::size_t(blockSize + kPadding)]);
        piece.tally.reserve(std::size_t(std::clamp<qint64>((piece.end - piece.begin) / 2048, 0, 65536)));
        CasedTally sink(piece.tally);
        EnglishWordReader reader(sink);
        qint64 pos = piece.begin;
        bool skipping = piece.begin > 0;
        unsigned char before = 0;  // the byte before the block
        if (skipping) {
            char b = 0;
            if (source.read(piece.begin - 1, &b, 1) == 1)
                before = static_cast<unsigned char>(b);
        }
        for (;;) {
            if (stopped()) {
                piece.stopped = true;
                return;
            }
            const qsizetype n = source.read(pos, buffer.get(), blockSize);
            if (n < 0) {
                piece.error = errno;
                stop = true;
                return;
            }
            if (n == 0)
                break;
            const qint64 nominal = piece.last ? n : std::max<qint64>(0, std::min<qint64>(pos + n, piece.end) - pos);
            bytesRead += nominal;
            qsizetype from = 0;
            qsizetype searchFrom = 0;  // the cut this piece started at is found again
            qsizetype to = n;
            bool done = false;
            if (skipping) {
                const qsizetype q = EnglishWordReader::cutPoint(buffer.get(), n, before);
                if (q < 0) {
                    before = static_cast<unsigned char>(buffer[std::size_t(n - 1)]);
                    pos += n;
                    if (reporting)
                        report();
                    continue;
                }
                from = q;
                searchFrom = q - 1;
                skipping = false;
            }
            if (!piece.last && pos + n > piece.end) {
                const qsizetype at = std::max<qsizetype>(searchFrom, qsizetype(piece.end - pos));
                const unsigned char last = at > 0 ? static_cast<unsigned char>(buffer[std::size_t(at - 1)]) : before;
                const qsizetype q = EnglishWordReader::cutPoint(buffer.get() + at, n - at, last);
                if (q >= 0) {
                    to = at + q;
                    done = true;
                }
            }
            reader.feed(buffer.get() + from, to - from);
            before = static_cast<unsigned char>(buffer[std::size_t(n - 1)]);
            pos += n;
            if (reporting)
                report();
            if (done)
                break;
        }
        reader.finish();
        piece.total = reader.total();
    };

    // Memory that runs out (a word of a hundred megabytes, a tally past the
    // address space limit) stops the count with a message; no allocation
    // failure may leave a thread, where nothing would catch it.
    auto count = [&](Piece& piece, bool reporting) {
        try {
            if (options_.english)
                countEnglishPiece(piece, reporting);
            else
                countPiece(piece, reporting);
        } catch (const std::bad_alloc&) {
            piece.outOfMemory = true;
            stop = true;
        }
    };
    std::vector<std::thread> workers;
    std::vector<int> unstarted;  // pieces no thread could be started for
    for (int i = 1; i < threads; ++i) {
        try {
            workers.emplace_back([&, i] { count(*pieces[std::size_t(i)], false); });
        } catch (const std::system_error&) {
            unstarted.push_back(i);
        }
    }
    count(*pieces[0], true);
    for (int i : unstarted)
        count(*pieces[std::size_t(i)], false);
    for (std::thread& t : workers)
        t.join();

    const QString noMemory = QStringLiteral("Недостаточно памяти, чтобы сосчитать слова файла «%1».").arg(source.name);
    for (const auto& piece : pieces) {
        if (piece->outOfMemory)
            return Outcome::failure(noMemory);
    }

    for (const auto& piece : pieces) {
        if (piece->error != 0)
            return Outcome::failure(
                QStringLiteral("Ошибка чтения файла «%1»: %2").arg(source.name, errnoText(piece->error)));
    }
    for (const auto& piece : pieces) {
        if (piece->stopped)
            return Outcome::cancellation();
    }

    try {
        WordRanking ranking = rank(pieces, known, options_.english);
        bytesRead = source.stream ? bytesRead.load() : source.size;
        report();
        return ranking;
    } catch (const std::bad_alloc&) {
        return Outcome::failure(noMemory);
    }
}

WordRanking TextCounter::rank(std::vector<std::unique_ptr<Piece>>& pieces, const KnownIndex* known, bool english) {
    // The pieces' tallies merge in text order into the first.
    WordRanking ranking;
    ranking.tally_ = std::move(pieces[0]->tally);
    ranking.total_ = pieces[0]->total;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        ranking.tally_.merge(pieces[i]->tally);
        ranking.total_ += pieces[i]->total;
        pieces[i].reset();
    }
    pieces.clear();

    ranking.english_ = english;
    if (english)
        ranking.tally_.settleCase();
    ranking.rank(known);
    return ranking;
}

// The counted descriptor's status, or the read message when it has none.
static Outcome statForCount(SystemCalls& sys, int fd, const QString& name, struct stat* st) {
    if (sys.fstat(fd, st) == 0)
        return {};
    return Outcome::failure(QStringLiteral("Ошибка чтения файла «%1»: %2").arg(name, errnoText(errno)));
}

Outcome TextCounter::Source::ofFile(SystemCalls& calls, int file, const QString& shown) {
    struct stat st {};
    if (Outcome status = statForCount(calls, file, shown, &st); !status)
        return status;
    ::posix_fadvise(file, 0, 0, POSIX_FADV_SEQUENTIAL);
    sys = &calls;
    fd = file;
    size = st.st_size;
    name = shown;
    return {};
}

Result<WordRanking> TextCounter::countDescriptor(SystemCalls& calls, int fd, const QString& name,
                                                 const KnownIndex* known) {
    Source source;
    if (Outcome opened = source.ofFile(calls, fd, name); !opened)
        return opened;
    return run(source, known);
}

Result<WordRanking> TextCounter::countInput(SystemCalls& calls, int fd, const QString& name, const KnownIndex* known) {
    struct stat st {};
    if (Outcome status = statForCount(calls, fd, name, &st); !status)
        return status;
    Source source;
    source.sys = &calls;
    source.fd = fd;
    source.name = name;
    if (S_ISREG(st.st_mode)) {
        // From where the reader before us stopped (a shell's "read" may
        // have taken a line).
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        source.base = at > 0 ? qint64(at) : 0;
        source.size = std::max<qint64>(0, qint64(st.st_size) - source.base);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    } else {
        source.stream = true;
    }
    return run(source, known);
}

Result<WordRanking> TextCounter::countFile(const FileSystem& fs, const QString& windowsPath, const KnownIndex* known) {
    const Result<int> opened = fs.openForReading(windowsPath);
    if (!opened)
        return opened.outcome();
    // Read through the file system's calls, as it was opened.
    SystemCalls& sys = fs.calls();
    Result<WordRanking> counted = countDescriptor(sys, *opened, windowsPath, known);
    sys.close(*opened);
    return counted;
}

Result<WordRanking> TextCounter::countBytes(QByteArrayView bytes, const KnownIndex* known) {
    Source source;
    source.bytes = bytes;
    source.size = bytes.size();
    return run(source, known);
}

void allowWideClassifier(bool allowed) {
    avx2Allowed = allowed;
}

// ---- WordRanking

void WordRanking::rank(const KnownIndex* known) {
    // Count descending, ties in order of first occurrence (the word index).
    // A word with no letter (a leading apostrophe) has no row in the known
    // index and stays out of the list, as do the known words.
    bool anyKnown = false;
    for (int letter = 'a'; known && letter <= 'z'; ++letter)
        anyKnown = anyKnown || known->count(letter) > 0;
    const std::size_t n = tally_.size();
    // Each word's count by index; -1 for a word left out.  A large array
    // in huge pages: a list of a million words would otherwise fault in
    // its pages one by one.
    const std::size_t countBytes = std::max<std::size_t>(n, 1) * sizeof(qint64);
    const bool huge = countBytes >= kHugePage;
    qint64* const mapped = huge ? static_cast<qint64*>(mapHuge(countBytes)) : nullptr;
    if (huge && mapped == nullptr)
        throw std::bad_alloc();
    std::unique_ptr<qint64[]> owned(huge ? nullptr : new qint64[std::max<std::size_t>(n, 1)]);
    const std::unique_ptr<qint64, std::function<void(qint64*)>> release(
        mapped, [countBytes](qint64* p) { unmapHuge(p, countBytes); });
    qint64* const counts = huge ? mapped : owned.get();
    tally_.countsInto(counts);
    knownWords_ = 0;
    qint64 highest = 0;
    std::size_t listed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const QByteArrayView w = tally_.spelling(i);
        if (w.front() == '\'') {
            counts[i] = -1;
        } else if (anyKnown && (english_ ? known->containsAnyCase(w) : known->contains(w))) {
            knownWords_ += counts[i];
            counts[i] = -1;
        } else {
            highest = std::max(highest, counts[i]);
            ++listed;
        }
    }
    order_.clear();
    if (highest <= qint64(listed) * 4 + 1024) {
        // A bucket sort by count, the words of each count in index order:
        // one walk to size the buckets, one to fill them.  (The counts of a
        // long text of prose run far past the number of its words; those are
        // sorted below.)
        std::vector<std::size_t> at(std::size_t(highest) + 2, 0);
        for (std::size_t i = 0; i < n; ++i) {
            if (counts[i] >= 0)
                ++at[std::size_t(highest - counts[i]) + 1];
        }
        for (std::size_t b = 1; b < at.size(); ++b)
            at[b] += at[b - 1];
        order_.resize(listed);
        for (std::size_t i = 0; i < n; ++i) {
            if (counts[i] >= 0)
                order_[at[std::size_t(highest - counts[i])]++] = {quint32(i), counts[i]};
        }
        return;
    }
    order_.reserve(listed);
    for (std::size_t i = 0; i < n; ++i) {
        if (counts[i] >= 0)
            order_.push_back({quint32(i), counts[i]});
    }
    std::stable_sort(order_.begin(), order_.end(), [](const Item& a, const Item& b) { return a.count > b.count; });
}

char* WordRanking::writeItemText(qsizetype i, char* out, bool jsonEscaped) const {
    const QByteArrayView w = word(i);
    qint64 sum = 0;
    for (char c : w)
        sum += 256 - static_cast<unsigned char>(c);
    // A word wider than the column gets no filler rather than dropping out.
    const qint64 filler = std::max<qint64>(0, 30 - sum / 200);
    std::memcpy(out, w.data(), std::size_t(w.size()));
    out += w.size();
    std::memset(out, ' ', std::size_t(filler));
    out += filler;
    if (jsonEscaped)
        *out++ = '\\';
    *out++ = jsonEscaped ? 't' : '\t';
    return writeDecimal(quint64(count(i)), out);
}

void WordRanking::appendItemText(qsizetype i, QByteArray* out, bool jsonEscaped) const {
    const qsizetype at = out->size();
    out->resize(at + word(i).size() + 53);
    out->truncate(writeItemText(i, out->data() + at, jsonEscaped) - out->constData());
}

QString WordRanking::itemText(qsizetype i) const {
    QByteArray bytes;
    bytes.reserve(word(i).size() + 52);
    appendItemText(i, &bytes, false);
    return QString::fromLatin1(bytes);
}

}  // namespace quill
