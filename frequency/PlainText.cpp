#include "frequency/PlainText.h"

#include <QStringDecoder>

#include "platform/Codepage1251.h"

namespace quill {

QString decodePlainText(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // A sequence cut off at the end counts as invalid too.
    if (utf8.hasError())
        return cp1251ToText(bytes);
    // The decoder keeps a byte-order mark as U+FEFF.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

}  // namespace quill
