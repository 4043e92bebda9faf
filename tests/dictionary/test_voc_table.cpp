// Dictionary files into the table: the line format, its edge cases, load
// modes, reloads and missing files.
#include <sys/mman.h>

#include <QFileInfo>
#include <cstring>

#include "tests/dictionary/DictFixture.h"

namespace quill::test {
namespace {

using Entries = std::vector<std::pair<QByteArray, QByteArray>>;  // key, text

Entries entriesOf(const Translation& t) {
    Entries out;
    for (int i = 0; i <= t.VocTop; ++i)
        out.emplace_back(rawKey(t, i), rawText(t, i));
    return out;
}

class VocTableTest : public TableTest {};

TEST_F(VocTableTest, LinesSplitAtTheFirstTabOrCapitalI) {
    const struct {
        const char* name;
        QByteArray bytes;
        Entries expected;
    } cases[] = {
        {"two plain lines", QByteArray::fromHex("610978 0D0A 620979 0D0A"), {{"a", "\tx"}, {"b", "\ty"}}},
        {"numbered homonym", "bank II\tn bank\r\n", {{"bank ", "II\tn bank"}}},
        {"capital I first", "I\tя\r\n", {{"", "I\tя"}}},
        {"capital I inside a headword", "xIy\tz\r\n", {{"x", "Iy\tz"}}},
        {"further Tabs stay in the text", "a\tb\tc\r\n", {{"a", "\tb\tc"}}},
        {"separator alone", "a\t\r\nb\tc\r\n", {{"a", "\t"}, {"b", "\tc"}}},
        {"a line without separator runs on", "ab\r\ncd\tx\r\n", {{"ab\r\ncd", "\tx"}}},
        {"LF never examined", "a\tx\rZb\ty\r\n", {{"a", "\tx"}, {"b", "\ty"}}},
        // The ends of the buffer.
        {"empty file", "", {}},
        {"last line without CR", "a\tx\r\nb\ty", {{"a", "\tx"}, {"b", "\ty"}}},
        {"only line without CR", "a\tx", {{"a", "\tx"}}},
        {"single separator byte", "\t", {{"", "\t"}}},
        {"last line ends in CR", "a\tx\r", {{"a", "\tx"}}},
        {"one byte after the last CR LF", "a\tx\r\nb", {{"a", "\tx"}}},
        {"one separator byte after the last CR LF", "a\tx\r\n\t", {{"a", "\tx"}}},
        {"fragment without separator", "a\tx\r\nbcd", {{"a", "\tx"}}},
        {"empty line at the end", "a\tx\r\n\r\n", {{"a", "\tx"}}},
        {"single byte file", "a", {}},
        {"no separator anywhere", "abc\r\ndef\r\n", {}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(t.reloadBytes(c.bytes)) << c.name;
        EXPECT_EQ(entriesOf(t), c.expected) << c.name;
        EXPECT_EQ(t.VocLoaded, qint32(c.expected.size())) << c.name;
        EXPECT_EQ(t.VocTop, qint32(c.expected.size()) - 1) << c.name;
        EXPECT_EQ(t.VocTable.size(), c.expected.size()) << c.name;  // trimmed to the entries
    }
}

TEST_F(VocTableTest, ALineLongerThanFourGibibytesKeepsItsWholeLength) {
    // A file of 4 GiB and a bit, with one line "a", Tab, zero bytes, CR LF
    // and one more line.  The zeros are one 2 MiB block of a memory file
    // mapped over and over, so the test uses little memory and no disk.
    constexpr std::size_t kBlock = std::size_t(2) << 20;
    const std::size_t size = (std::size_t(1) << 32) + 2 * kBlock;
    void* p = ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(p, MAP_FAILED);
    char* bytes = static_cast<char*>(p);
    const int zeros = ::memfd_create("zeros", 0);
    ASSERT_GE(zeros, 0);
    ASSERT_EQ(::ftruncate(zeros, off_t(kBlock)), 0);
    for (std::size_t at = kBlock; at + kBlock < size; at += kBlock) {
        ASSERT_NE(::mmap(bytes + at, kBlock, PROT_READ, MAP_SHARED | MAP_FIXED | MAP_POPULATE, zeros, 0), MAP_FAILED);
    }
    ::close(zeros);
    for (std::size_t at : {std::size_t(0), size - kBlock}) {
        ASSERT_NE(::mmap(bytes + at, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0),
                  MAP_FAILED);
    }
    std::memcpy(bytes, "a\t", 2);
    std::memcpy(bytes + size - 9, "\r\nb\ty\r\n", 8);
    ASSERT_TRUE(t.LoadVocBytes(QByteArray::fromRawData(bytes, qsizetype(size))));
    ASSERT_EQ(t.VocTop, 1);
    EXPECT_EQ(t.VocTable[0].keyLength, 1);
    EXPECT_EQ(t.VocTable[0].textLength, qint64(size) - 10);  // from the Tab up to the first CR
    EXPECT_EQ(t.GetEntryMark(0), 0);
    EXPECT_EQ(rawKey(t, 1), QByteArray("b"));
    EXPECT_EQ(rawText(t, 1), QByteArray("\ty"));
    EXPECT_TRUE(t.reloadBytes(QByteArray()));  // lets the table go before the bytes do
    ::munmap(p, size);
}

TEST_F(VocTableTest, MoreLinesThanThePreallocatedRoomAllLoad) {
    // About 12 bytes a line: room is made for one entry per 80 bytes.
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("k%1\tv%1").arg(i, 5, 10, QLatin1Char('0'));
    load(lines);
    ASSERT_EQ(t.VocTop, 19999);
    EXPECT_EQ(rawKey(t, 0), QByteArray("k00000"));
    EXPECT_EQ(rawKey(t, 12345), QByteArray("k12345"));
    EXPECT_EQ(rawText(t, 19999), QByteArray("\tv19999"));
}

TEST_F(VocTableTest, AccessorsConvertTrimAndFold) {
    load({QStringLiteral("ABC  \tx"), QStringLiteral("Дом\t\tn  house\t"), QStringLiteral("bank II\ty"),
          QStringLiteral("bank IV\ty"), QStringLiteral("bank I\tz"), QStringLiteral("s\t"), QStringLiteral("  \t  ")});
    EXPECT_EQ(t.GetEntryKey(0), QStringLiteral("abc"));
    EXPECT_EQ(t.GetEntryKey(1), QStringLiteral("Дом"));  // Cyrillic capitals stay
    EXPECT_EQ(t.GetEntryText(1), QStringLiteral("n  house "));
    EXPECT_EQ(t.GetEntryKey(2), QStringLiteral("bank"));
    EXPECT_EQ(t.GetEntryText(2), QStringLiteral("II y"));
    EXPECT_EQ(t.GetEntryKey(6), QString());
    EXPECT_EQ(t.GetEntryText(6), QString());

    const int marks[] = {'x', '\t', 'I', 'V', '\t', 0, ' '};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(t.GetEntryMark(i), marks[i]) << i;

    for (int outside : {-1, 7, 1000}) {
        EXPECT_EQ(t.GetEntryKey(outside), QString());
        EXPECT_EQ(t.GetEntryText(outside), QString());
        EXPECT_EQ(t.GetEntryMark(outside), 0);
    }
}

class LoadModeTest : public TableTest {
protected:
    void SetUp() override {
        drive.writeProgramFile(QStringLiteral("vocE-R"), vocBytes({"apple\tn яблоко", "zoo\tn зоопарк"}));
        drive.writeProgramFile(QStringLiteral("vocR-E"), vocBytes({"дом\tn house", "кот\tn cat", "яблоко\tn apple"}));
    }
    QStringList keys() const {
        QStringList out;
        for (int i = 0; i <= t.VocTop; ++i)
            out << t.GetEntryKey(i);
        return out;
    }
    bool exists(const char* name) const { return QFileInfo::exists(drive.programFile(QString::fromUtf8(name))); }
};

TEST_F(LoadModeTest, CodesPickTheFilesInOrder) {
    EXPECT_TRUE(t.LoadVocabularies(1).isEmpty());
    EXPECT_EQ(keys(), (QStringList{"apple", "zoo", "дом", "кот", "яблоко"}));
    EXPECT_EQ(t.VocTop, 4);
    EXPECT_EQ(t.VocLoaded, 5);

    for (qint32 other : {0, 4, -1, 255}) {
        EXPECT_TRUE(t.LoadVocabularies(other).isEmpty());
        EXPECT_EQ(t.VocTop, 4) << other;
        EXPECT_EQ(t.VocLoaded, 5) << other;
        EXPECT_EQ(keys().size(), 5) << other;
    }

    // A reload, as the options dialog does it, keeps only the new files.
    t.reload(3);
    EXPECT_EQ(keys(), (QStringList{"дом", "кот", "яблоко"}));
    EXPECT_EQ(t.VocTable.size(), 3u);
    t.reload(2);
    EXPECT_EQ(keys(), (QStringList{"apple", "zoo"}));
    EXPECT_EQ(t.VocLoaded, 2);
}

TEST_F(LoadModeTest, AMissingFileIsReportedAndNeverCreated) {
    QFile::remove(drive.programFile(QStringLiteral("vocE-R")));
    const QStringList problems = t.LoadVocabularies(1);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("vocE-R")));
    EXPECT_TRUE(problems[0].contains(QStringLiteral("словар"))) << problems[0].toStdString();
    EXPECT_FALSE(exists("vocE-R"));
    EXPECT_EQ(keys(), (QStringList{"дом", "кот", "яблоко"}));  // the other file still loads

    TableTest::load({});
    const Outcome missing = t.LoadVocFile(QStringLiteral("\\vocE-R"));
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.message().contains(QStringLiteral("vocE-R")));
    EXPECT_FALSE(exists("vocE-R"));
    EXPECT_EQ(t.VocTop, -1);  // as after an empty file
    EXPECT_EQ(t.VocLoaded, 0);
    EXPECT_TRUE(t.VocTable.empty());

    // After a loaded file, a missing second one leaves the first one's entries.
    TableTest::load({});
    EXPECT_TRUE(t.LoadVocFile(QStringLiteral("\\vocR-E")));
    EXPECT_FALSE(t.LoadVocFile(QStringLiteral("\\vocE-R")));
    EXPECT_EQ(keys(), (QStringList{"дом", "кот", "яблоко"}));
    EXPECT_EQ(t.VocTop, 2);
}

TEST_F(LoadModeTest, ARootProgramFolderWorks) {
    drive.write(drive.host(QStringLiteral("C:\\vocE-R")), vocBytes({"a\tb"}));
    drive.fs.setProgramFolder(QStringLiteral("C:\\"));
    EXPECT_TRUE(t.LoadVocFile(QStringLiteral("\\vocE-R")));
    EXPECT_EQ(t.GetEntryKey(0), QStringLiteral("a"));
}

}  // namespace
}  // namespace quill::test
