/*
 * Converts between code page 1251 bytes and 16-bit text through the 256-entry table: reading maps
 * each byte to exactly one character, and writing counts the characters the table cannot hold.
 */
#include "platform/Codepage1251.h"

namespace quill {
QString cp1251ToText(QByteArrayView bytes) {
    const char16_t* t = cp1251Table();
    // Sized to the byte count up front, since each byte gives one character and the loop fills
    // every slot.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(t[static_cast<unsigned char>(bytes[i])]);
    return out;
}

QByteArray textToCp1251(QStringView text, Unmappable policy, char replacement, int* unmapped) {
    QByteArray out;
    out.reserve(text.size());
    int missing = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A negative result means the character has no byte; Skip still counts it.
        const int b = cp1251FromChar(c.unicode());
        if (b >= 0) {
            out.append(char(b));
        } else {
            // A surrogate pair is one character: one replacement, one count.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            ++missing;
            if (policy == Unmappable::Replace)
                out.append(replacement);
        }
    }
    if (unmapped)
        *unmapped = missing;
    return out;
}

}  // namespace quill
