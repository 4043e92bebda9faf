#pragma once
// What the counting harnesses share: the count of an input streamed in
// pieces, to be compared with its count in one pass.

#include <algorithm>
#include <cstddef>

#include "frequency/TextCount.h"

namespace quill::fuzz {

/// `bytes` counted as a file is: in blocks of a few bytes, which cut words
/// everywhere (at most about 32 of them keep a long input fast), on two
/// threads, with the widest classifier for an even size and the narrower
/// one for an odd size (`allowWide` is the counter's switch).
inline Result<WordRanking> countInPieces(QByteArrayView bytes, const KnownIndex* known, CountOptions options,
                                         void (*allowWide)(bool)) {
    const std::size_t size = std::size_t(bytes.size());
    options.blockSize = std::max<qsizetype>(1 + qsizetype(size % 61), qsizetype(size / 32));
    options.threads = 2;
    options.minParallelBytes = 0;
    allowWide(size % 2 == 0);
    Result<WordRanking> counted = TextCounter(options).countBytes(bytes, known);
    allowWide(true);
    return counted;
}

}  // namespace quill::fuzz
