#pragma once
// The counters' references spell the typographic apostrophe plainly before
// applying the word rules: 0x92 after an ASCII byte or at the start (code
// page 1251), and the lead byte of UTF-8 E2 80 99, whose last two bytes are
// left for the word to skip.

#include <QByteArray>

namespace quill {

inline QByteArray plainApostrophes(QByteArray bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const bool afterAscii = i == 0 || static_cast<unsigned char>(bytes[i - 1]) < 0x80;
        if ((b == 0x92 && afterAscii) || (b == 0xE2 && bytes.mid(i + 1, 2) == "\x80\x99"))
            bytes[i] = '\'';
    }
    return bytes;
}

}  // namespace quill
