#include <gtest/gtest.h>

#include "frequency/FrequencyExport.h"
#include "frequency/WordCount.h"
#include "platform/Codepage1251.h"
#include "tests/support/TempDrive.h"

namespace quill {
namespace {

using test::TempDrive;

// "собака" and "кошка" in code page 1251, written out so the test does not
// depend on the converter under test.
const QByteArray kDogRu = "\xF1\xEE\xE1\xE0\xEA\xE0";
const QByteArray kCatRu = "\xEA\xEE\xF8\xEA\xE0";
// The record of "cat": its two entries joined over two lines ("кошка; " CR LF "кот").
const QByteArray kCatRecord = "cat\t" + kCatRu + "; \r\n\xEA\xEE\xF2\r\n";

class Export : public ::testing::Test {
protected:
    void SetUp() override {
        // Two entries for cat, so its translation joins them over two lines.
        const QByteArray voc = wide + "\t" + kDogRu + "\r\n" +  //
                               "cat\t" + kCatRu + "\r\n" +      //
                               "cat\t\xEA\xEE\xF2\r\n" +        // кот
                               "dog\t" + kDogRu + "\r\n";
        drive.writeProgramFile(QStringLiteral("vocE-R"), voc);
        ASSERT_TRUE(translation.LoadVocFile(QStringLiteral("\\vocE-R")));
    }

    TempDrive drive;
    Translation translation{drive.fs};
    const QByteArray wide = QByteArray(40, 'a');  // listed with no filler
};

TEST_F(Export, OneRecordPerTranslatedItemInListOrder) {
    const QStringList items = {listItemText(QStringLiteral("dog"), 9), listItemText(QStringLiteral("zebra"), 4),
                               listItemText(QStringLiteral("Dog"), 2)};
    EXPECT_EQ(frequencyDictionary(items, translation),
              QByteArray("dog\t") + kDogRu + "\r\n" + "Dog\t" + kDogRu + "\r\n");
}

TEST_F(Export, JoinedTranslationSpansLines) {
    EXPECT_EQ(frequencyDictionary({listItemText(QStringLiteral("cat"), 3)}, translation), kCatRecord);
}

TEST_F(Export, ItemWithoutFillerExportsItsWholeWord) {
    const QString item = listItemText(QString::fromLatin1(wide), 5);
    ASSERT_FALSE(item.contains(QLatin1Char(' ')));
    EXPECT_EQ(frequencyDictionary({item}, translation), wide + "\t" + kDogRu + "\r\n");
}

TEST_F(Export, EmptyResults) {
    EXPECT_TRUE(frequencyDictionary({}, translation).isEmpty());
    EXPECT_TRUE(frequencyDictionary({listItemText(QStringLiteral("zebra"), 1), listItemText(QStringLiteral("yak"), 1)},
                                    translation)
                    .isEmpty());
}

TEST_F(Export, CountedListExportsAsTheWindowWould) {
    wordCount wc(drive.fs);
    const CountResult r = wc.countBytes("zebra dog cat dog ");
    EXPECT_EQ(frequencyDictionary(r.items, translation), "dog\t" + kDogRu + "\r\n" + kCatRecord);
}

}  // namespace
}  // namespace quill
