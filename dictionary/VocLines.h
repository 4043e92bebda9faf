#pragma once
// The lines of a dictionary file as the loader parses them, found in one
// vectorised pass: each 64-byte chunk is classified once into a mask of
// separators (Tab or I) and a mask of CRs, and every entry's key end and
// text end are the next set bits of those masks.
//
// Line rule: the key runs up to the first Tab or I, the text from there up
// to the next CR (or the end of the file), and the next line starts two
// bytes after the CR.  Every line but the first needs at least two bytes
// left; a fragment without any separator makes no entry.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quill::voclines {

struct Masks {
    std::uint64_t separators = 0;
    std::uint64_t crs = 0;
};

#if defined(__x86_64__)
__attribute__((target("avx2"))) inline Masks masksAvx2(const char* p) {
    Masks m;
    for (int k = 0; k < 2; ++k) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
        const __m256i sep =
            _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\t')), _mm256_cmpeq_epi8(v, _mm256_set1_epi8('I')));
        const __m256i cr = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r'));
        m.separators |= std::uint64_t(std::uint32_t(_mm256_movemask_epi8(sep))) << (32 * k);
        m.crs |= std::uint64_t(std::uint32_t(_mm256_movemask_epi8(cr))) << (32 * k);
    }
    return m;
}
inline Masks masksSse2(const char* p) {
    Masks m;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const __m128i sep = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('I')));
        const __m128i cr = _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'));
        m.separators |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(sep))) << (16 * k);
        m.crs |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(cr))) << (16 * k);
    }
    return m;
}
#else
inline Masks masksPlain(const char* p) {
    Masks m;
    for (int i = 0; i < 64; ++i) {
        m.separators |= std::uint64_t(p[i] == '\t' || p[i] == 'I') << i;
        m.crs |= std::uint64_t(p[i] == '\r') << i;
    }
    return m;
}
#endif

using MaskFunction = Masks (*)(const char*);

/// AVX2 where the processor has it, SSE2 otherwise.
inline MaskFunction maskFunction() {
#if defined(__x86_64__)
    static const MaskFunction f = __builtin_cpu_supports("avx2") ? masksAvx2 : masksSse2;
    return f;
#else
    return masksPlain;
#endif
}

/// The masks of one chunk at a time over `len` bytes at `b`; the last,
/// short chunk is classified from a zero-padded copy (0 is neither a
/// separator nor CR), so nothing past the end is read.
class ChunkScanner {
public:
    ChunkScanner(const char* b, std::size_t len) : b_(b), len_(len), chunks_((len + 63) / 64), masks_(maskFunction()) {}

    /// The first position >= from holding a CR (`cr`) or a separator; len
    /// when there is none.
    std::size_t next(bool cr, std::size_t from) {
        std::size_t c = from >> 6;
        if (c >= chunks_)
            return len_;
        std::uint64_t bits = maskOf(c, cr) & (~std::uint64_t(0) << (from & 63));
        while (bits == 0) {
            if (++c == chunks_)
                return len_;
            bits = maskOf(c, cr);
        }
        return (c << 6) + std::size_t(__builtin_ctzll(bits));
    }

private:
    std::uint64_t maskOf(std::size_t c, bool cr) {
        if (c != cached_) {
            cached_ = c;
            if ((c + 1) * 64 <= len_) {
                m_ = masks_(b_ + c * 64);
            } else {
                char tail[64] = {};
                std::memcpy(tail, b_ + c * 64, len_ - c * 64);
                m_ = masks_(tail);
            }
        }
        return cr ? m_.crs : m_.separators;
    }

    const char* b_;
    std::size_t len_;
    std::size_t chunks_;
    MaskFunction masks_;
    std::size_t cached_ = ~std::size_t(0);
    Masks m_;
};

/// Calls entry(start, keyLength, textLength) for each entry of the `len`
/// bytes at `b`, in order.
template <class Entry>
void forEachLine(const char* b, std::size_t len, Entry&& entry) {
    ChunkScanner s(b, len);
    std::size_t i = 0;
    bool first = true;
    while (first ? i < len : (i < len && len - i >= 2)) {
        first = false;
        const std::size_t j = s.next(false, i);
        if (j >= len)
            break;
        const std::size_t k = s.next(true, j);
        entry(i, j - i, k - j);
        i = k + 2;
    }
}

}  // namespace quill::voclines
