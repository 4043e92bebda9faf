// Reading the dictd source: base-64 numbers, gzip, and every way the files
// can be missing or damaged.
#include <QTemporaryDir>

#include "tests/tools/VocbuildFixture.h"
#include "tools/vocbuild/DictdSource.h"

namespace quill::test {
namespace {

using vocbuild::DictdArticle;
using vocbuild::readDictd;

// dictd numbers are base 64 over the digits A–Z, a–z, 0–9, + and /, most significant first. For
// example, "FlY" is 5·4096 + 37·64 + 24 = 22872 and "CF+5" is 2·262144 + 5·4096 + 62·64 + 57 =
// 548793. An empty string, a character outside the alphabet and a nine-digit number are rejected.
TEST(DictdSource, DecodesBase64Numbers) {
    const struct {
        const char* digits;
        bool ok;
        qint64 value;
    } cases[] = {
        {"A", true, 0},         {"B", true, 1}, {"/", true, 63},  {"BA", true, 64},        {"FlY", true, 22872},
        {"CF+5", true, 548793}, {"", false, 0}, {"A!", false, 0}, {"AAAAAAAAA", false, 0},  // more digits than any real
                                                                                            // offset needs
    };
    for (const auto& c : cases) {
        // v starts at −1 and is compared only when decoding succeeds.
        qint64 v = -1;
        EXPECT_EQ(vocbuild::decodeDictdNumber(QByteArrayView(c.digits), &v), c.ok) << c.digits;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.digits;
        }
    }
}

// Articles come back in index order, each with its index word and its full text.
TEST(DictdSource, ReadsEveryArticleOfTheIndex) {
    QTemporaryDir dir;
    const SourceDict source = muellerSample();
    source.write(dir.path());
    const Result<std::vector<DictdArticle>> read = readDictd(dir.path(), QStringLiteral("mueller7"));
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    const std::vector<DictdArticle>& articles = *read;
    ASSERT_EQ(articles.size(), source.articles.size());
    for (size_t i = 0; i < articles.size(); ++i) {
        EXPECT_EQ(articles[i].indexWord, source.articles[i].first);
        EXPECT_EQ(articles[i].text, source.articles[i].second);  // UTF-8, phonetic letters included
    }
}

// Only the index and a plain mueller7.dict are written, with no .dz beside them, and the reader
// still takes the data.
TEST(DictdSource, ReadsAnUncompressedDictToo) {
    QTemporaryDir dir;
    const SourceDict source = muellerSample();
    SourceDict::writeFile(QDir(dir.path()).filePath("mueller7.index"), source.index());
    SourceDict::writeFile(QDir(dir.path()).filePath("mueller7.dict"), source.data());
    const Result<std::vector<DictdArticle>> read = readDictd(dir.path(), QStringLiteral("mueller7"));
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    const std::vector<DictdArticle>& articles = *read;
    EXPECT_EQ(articles.size(), source.articles.size());
}

TEST(DictdSource, MissingOrDamagedFilesAreReported) {
    const SourceDict source = muellerSample();
    const QByteArray data = gzipped(source.data());
    QByteArray flipped = data;
    // XOR with 0x55 changes bits of one byte in the middle of the compressed data but leaves its
    // length as it was.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);
    // "bad digits" uses '*', which is outside the alphabet. ZZZZ is 25·(262144+4096+64+1) =
    // 6657625, far past the small sample. In "not UTF-8", offset A is 0 and length H is 7, exactly
    // the seven data bytes, which include 0xFF and 0xFE, bytes UTF-8 never uses.
    const struct {
        const char* name;
        QByteArray index;
        QByteArray dict;  // "-" for no file
        const char* says;
    } cases[] = {
        {"no index", "-", data, "mueller7-dict"},
        {"no data", source.index(), "-", "mueller7-dict"},
        {"data cut short", source.index(), data.left(data.size() - 40), "обрываются"},
        {"data not gzip", source.index(), source.data(), "испорчены"},
        {"data flipped", source.index(), flipped, "повреждён"},
        {"two fields", "act\tA\n", data, "трёх полей"},
        {"bad digits", "act\tA\tB*\n", data, "записаны неверно"},
        {"beyond the data", "act\tA\tZZZZ\n", data, "за конец"},
        {"empty index", "", data, "пуст"},
        {"not UTF-8", "act\tA\tH\n", gzipped("act\n\xff\xfe\n"), "UTF-8"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        // A field of "-" leaves that file out of the folder.
        if (c.index != "-")
            SourceDict::writeFile(QDir(dir.path()).filePath("mueller7.index"), c.index);
        if (c.dict != "-")
            SourceDict::writeFile(QDir(dir.path()).filePath("mueller7.dict.dz"), c.dict);
        const Result<std::vector<DictdArticle>> read = readDictd(dir.path(), QStringLiteral("mueller7"));
        EXPECT_FALSE(read.ok()) << c.name;
        const QString& error = read.message();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.name << ": " << error.toStdString();
        // Each message also names the file it concerns through its "mueller7." prefix.
        EXPECT_TRUE(error.contains(QStringLiteral("mueller7."))) << c.name << ": names the file";
    }
}

}  // namespace
}  // namespace quill::test
