#pragma once
// The options as the options dialog shows and reads them: the load mode
// texts, their rotation in the load-mode box, the mapping of a chosen text
// back to a code and a LoadMode, and the reading of a typed font size.  The
// dialog only moves these texts between its controls and Options.

#include <QString>
#include <QStringList>
#include <optional>

namespace quill {

struct Options;

/// The three font sizes of Options, as ApplyFontSizes hands them to the
/// windows: text boxes and lists, labels, and the main window's browse label.
struct FontSizes {
    quint8 textBox = 8;
    quint8 label = 8;
    quint8 button = 8;
};
FontSizes fontSizesOf(const Options& options);

/// The load mode texts by index: "Оба", "Англо-русский", "Русско-английский",
/// and the empty text at index 3, which has no code of its own.
QString loadModeListText(int index);

/// The load-mode box for a code: the current mode as the box's text, the
/// two others in rotation order as its list (text c - 1, then c mod 3 and
/// (c + 1) mod 3).
struct LoadModeChoice {
    QString text;
    QStringList items;
};
LoadModeChoice loadModeChoice(int code);

/// The code and LoadMode text of a mode text typed or picked in the box
/// (letter case significant); code 0 and an empty text when none matches.
struct LoadModeMapping {
    int code = 0;
    QString loadMode;
};
LoadModeMapping mapLoadModeText(const QString& text);

/// A font size text: a whole number from 1 to 255 (spaces around it
/// allowed), or nothing.
std::optional<quint8> parseFontSize(const QString& text);

}  // namespace quill
