#pragma once
// The positions of the set bits of a 64-bit mask, written as a list: the
// word scanners list the starts and ends of runs of letters this way, 64
// bytes of text at a time.

#include <QtGlobal>

namespace quill {

/// Appends the positions of the set bits of `bits` (plus `base`) at `out`
/// and returns the end of them.  Eight and then eight more are written
/// whatever the number (a chunk of English holds about ten runs), so the
/// common case takes no branch per bit; the room after the last one must
/// hold fifteen more.
Q_ALWAYS_INLINE quint32* appendBitPositions(quint32* out, quint64 bits, quint32 base) {
    const int n = __builtin_popcountll(bits);
    // The top bit keeps the count of trailing zeros defined once every bit
    // is taken; the positions written then are never used.
    constexpr quint64 kStop = quint64(1) << 63;
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
        out[k] = base + quint32(__builtin_ctzll(bits | kStop));
        bits &= bits - 1;
    }
    if (n > 8) {
#pragma GCC unroll 8
        for (int k = 8; k < 16; ++k) {
            out[k] = base + quint32(__builtin_ctzll(bits | kStop));
            bits &= bits - 1;
        }
        for (quint32* more = out + 16; bits != 0; ++more) {
            *more = base + quint32(__builtin_ctzll(bits));
            bits &= bits - 1;
        }
    }
    return out + n;
}

}  // namespace quill
