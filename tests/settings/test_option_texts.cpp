// The options dialog's rules: load-mode texts and their rotation, the
// mapping of a chosen text back to a code, and typed font sizes.
#include <gtest/gtest.h>

#include "../platform/QtPrinters.h"
#include "settings/Bgn.h"
#include "settings/OptionTexts.h"

namespace quill {
namespace {

// Codes 1..3 show their own text and list the other two in rotation after it. An unknown code such
// as 4 shows empty text and lists the same items as code 1.
TEST(OptionTexts, TheBoxShowsTheCurrentModeAndListsTheOthersInRotation) {
    const struct {
        int code;
        const char* text;
        QStringList items;
    } cases[] = {
        {1, "Оба", {"Англо-русский", "Русско-английский"}},
        {2, "Англо-русский", {"Русско-английский", "Оба"}},
        {3, "Русско-английский", {"Оба", "Англо-русский"}},
        {4, "", {"Англо-русский", "Русско-английский"}},  // a damaged file's code: no text of its own
    };
    for (const auto& c : cases) {
        const LoadModeChoice choice = loadModeChoice(c.code);
        EXPECT_EQ(choice.text, QString::fromUtf8(c.text)) << c.code;
        EXPECT_EQ(choice.items, c.items) << c.code;
    }
}

// Only the exact texts map. Lower case, a trailing space, empty text and the English mode name all
// give code 0 and an empty load mode. The final loop checks the round trip for codes 1..3.
TEST(OptionTexts, OnlyTheExactModeTextsMapToACode) {
    const struct {
        const char* name;
        QString text;
        int code;
        const char* loadMode;
    } cases[] = {
        {"both", QStringLiteral("Оба"), 1, "Both"},
        {"english", QStringLiteral("Англо-русский"), 2, "E-R"},
        {"russian", QStringLiteral("Русско-английский"), 3, "R-E"},
        {"lower-case first letter", QStringLiteral("оба"), 0, ""},
        {"trailing space", QStringLiteral("Оба "), 0, ""},
        {"empty", QString(), 0, ""},
        {"the code's name", QStringLiteral("Both"), 0, ""},
    };
    for (const auto& c : cases) {
        const LoadModeMapping m = mapLoadModeText(c.text);
        EXPECT_EQ(m.code, c.code) << c.name;
        EXPECT_EQ(m.loadMode, QString::fromUtf8(c.loadMode)) << c.name;
    }
    // Every text the box offers maps back to the code that shows it.
    for (int code = 1; code <= 3; ++code)
        EXPECT_EQ(mapLoadModeText(loadModeChoice(code).text).code, code);
}

// Surrounding spaces are trimmed. Only whole numbers 1..255 pass; zero, 256, negatives, letters,
// empty text, fractions and inner spaces give nullopt.
TEST(OptionTexts, AFontSizeIsAWholeNumberFrom1To255) {
    const struct {
        const char* text;
        std::optional<quint8> size;
    } cases[] = {
        {"8", 8},
        {"14", 14},
        {" 12 ", 12},
        {"1", 1},
        {"255", 255},
        {"0", std::nullopt},
        {"256", std::nullopt},
        {"-3", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"12.5", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseFontSize(QString::fromUtf8(c.text)), c.size) << c.text;
}

// The first three Options fields map in order to text box, label and button. The fourth, 2, is not
// taken.
TEST(OptionTexts, FontSizesAreTheFirstThreeFields) {
    const Options o{10, 7, 9, 2};
    const FontSizes s = fontSizesOf(o);
    EXPECT_EQ(s.textBox, 10);
    EXPECT_EQ(s.label, 7);
    EXPECT_EQ(s.button, 9);
}

}  // namespace
}  // namespace quill
