#include "settings/OptionTexts.h"

#include "settings/Bgn.h"

namespace quill {

FontSizes fontSizesOf(const Options& o) {
    return {o.TextBoxFontSize, o.LabelFontSize, o.ButtonFontSize};
}

QString loadModeListText(int index) {
    switch (index) {
        case 0:
            return QStringLiteral("Оба");
        case 1:
            return QStringLiteral("Англо-русский");
        case 2:
            return QStringLiteral("Русско-английский");
        default:
            return QString();
    }
}

LoadModeChoice loadModeChoice(int code) {
    return {loadModeListText(code - 1), {loadModeListText(code % 3), loadModeListText((code + 1) % 3)}};
}

LoadModeMapping mapLoadModeText(const QString& text) {
    for (int code = 1; code <= 3; ++code) {
        if (text == loadModeListText(code - 1))
            return {code, loadModeText(code)};
    }
    return {};
}

std::optional<quint8> parseFontSize(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok || v < 1 || v > 255)
        return std::nullopt;
    return quint8(v);
}

}  // namespace quill
