// The SRT and WebVTT reader.  Input: a first byte choosing SRT (even) or
// WebVTT (odd), then the subtitles.  Properties: FuzzText.h.
#include "tests/fuzz/FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quill;
    if (size == 0)
        return 0;
    const bool vtt = data[0] & 1;
    fuzz::checkExtraction(QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)),
                          vtt ? TextFormat::Vtt : TextFormat::Srt, vtt ? "cues.vtt" : "cues.srt");
    return 0;
}
