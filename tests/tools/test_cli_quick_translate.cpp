// quillmere-cli translate on its quick path (the executable alone, no Qt)
// against the full companion: byte for byte the same output.
//
// The quick answers come from a copy of the executable alone in a program
// folder of its own: with no module beside it, any request the quick path
// handed on would fail there, so an answer proves the quick path gave it.
// The full answers come from the built executable with QUILLMERE_CLI_FULL=1
// on the same folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <random>

#include "dictionary/Translation.h"
#include "platform/Codepage1251.h"
#include "platform/FileSystem.h"
#include "platform/TextCompare.h"
#include "tests/support/CliRun.h"
#include "tests/support/HostFiles.h"
#include "tests/support/ScriptedDisk.h"
#include "tests/support/VocBytes.h"
#include "tools/cli/QuickTranslate.h"

namespace quill::test {
namespace {

class QuickTranslateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(bin()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILL_CLI_PATH), quick()));
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        env.remove(QStringLiteral("QUILLMERE_CLI_FULL"));
    }
    QString bin() const { return root.filePath(QStringLiteral("bin")); }
    QString quick() const { return bin() + QStringLiteral("/quillmere-cli"); }
    static void write(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(writeHostFile(path, bytes)) << path.toStdString();
    }

    // `program` run as this process's user, or with asNobody as the user
    // nobody (for a program folder that root could always write).
    CliRun runCli(const QString& program, const QStringList& args, const QProcessEnvironment& e) const {
        if (!asNobody)
            return runProgram(program, args, {}, 0, e);
        return runProgram(QStringLiteral("/usr/bin/setpriv"),
                          QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                      QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
                              args,
                          {}, 0, e);
    }

    // Both paths on `words` (in batches, as arguments), compared line by line.
    void expectSame(const QStringList& words, const char* what) const {
        QProcessEnvironment full = env;
        full.insert(QStringLiteral("QUILLMERE_CLI_FULL"), QStringLiteral("1"));
        for (qsizetype from = 0; from < words.size(); from += 4000) {
            const QStringList batch = words.mid(from, 4000);
            const CliRun q = runCli(quick(), QStringList{QStringLiteral("translate")} + batch, env);
            const CliRun f =
                runCli(QStringLiteral(QUILL_CLI_PATH),
                       QStringList{QStringLiteral("translate"), QStringLiteral("--dir"), bin()} + batch, full);
            ASSERT_EQ(q.exitCode, 0) << what << ": " << q.err.toStdString();
            ASSERT_EQ(f.exitCode, 0) << what << ": " << f.err.toStdString();
            ASSERT_EQ(q.out.count('\n'), batch.size()) << what;
            if (q.out == f.out)
                continue;
            const QList<QByteArray> a = q.out.split('\n');
            const QList<QByteArray> b = f.out.split('\n');
            for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
                ASSERT_EQ(a[i].toStdString(), b[i].toStdString()) << what << ", word " << batch.value(i).toStdString();
        }
    }

    QTemporaryDir root;
    QProcessEnvironment env;
    bool asNobody = false;
};

// Words for a dictionary: each key, its prefixes, its forms with the
// endings of the suffix rules, in other letter case, and a few near misses.
QStringList wordsFor(const QList<QByteArray>& keys) {
    QStringList words;
    for (const QByteArray& k : keys) {
        const QString key = cp1251ToText(k).trimmed();
        if (key.isEmpty() || key.startsWith(QLatin1Char('-')))
            continue;
        words << key << key.toUpper();
        for (qsizetype n = 1; n < key.size() && n <= 4; ++n)
            words << key.left(n);
        for (const char* ending : {"s", "es", "ies", "ed", "d", "ing", "ion", "ly", "ness", "zz"})
            words << key + QLatin1String(ending);
    }
    return words;
}

TEST_F(QuickTranslateTest, EdgeCaseDictionariesAnswerAsTheFullCompanion) {
    // Lines that exercise the parse and every join: equal keys in a row,
    // keys equal only in comparison form, homonym groups at both ends of a
    // file, an empty key, a line without separator running into the next,
    // JSON's escapes, bytes from the upper half of the code page, texts of
    // spaces and Tabs, a last line without CR.
    const QByteArray english(
        "bank I\tn \xE1\xE5\xF0\xE5\xE3\r\n"
        "bank II\tn \xE1\xE0\xED\xEA\r\n"
        "bank III\tv \xEA\xF0\xE5\xED\r\n"
        "I\ti am\r\n"
        "able\tadj \x01\"quoted\" back\\slash\x1F\x7F\r\n"
        "cat\tn \xEA\xEE\xF8\xEA\xE0\r\n"
        "cat-o'-nine-tails\tn \xEF\xEB\xE5\xF2\xFC\r\n"
        "cats eye\tn x\r\n"
        "ice cream\tn one\r\n"
        "ice-cream\tn two\r\n"
        "icecream\tn three\r\n"
        "noseparator\r\n"
        "next\tv glued\r\n"
        "same\tfirst\r\n"
        "same\tsecond\r\n"
        "same\tthird\r\n"
        "sp\t   spaced \x98\xA8\xB8\x92\x96\r\n"
        "tabs\t\t\t\r\n"
        "walk\tv \xE8\xE4\xF2\xE8\r\n"
        "walked\tadj x\r\n"
        "zz I\tfirst\r\n"
        "zz II\tsecond\r\n"
        "zzz\tlast");
    const QByteArray russian(
        "-\xE8\xE7\xEC\tsuffix\r\n"
        "\x91quote\tq\r\n"
        "\xE1\xE0\xED\xEA\tn bank\r\n"
        "\xE4\xEE\xEC\tn house\r\n"
        "\xE4\xEE\xEC\tn home\r\n"
        "\xB8\xEB\xEA\xE0\tn fir\r\n"
        "\xFF\xE1\xEB\xEE\xEA\xEE\tn apple\r\nx");
    write(bin() + QStringLiteral("/vocE-R"), english);
    write(bin() + QStringLiteral("/vocR-E"), russian);

    QList<QByteArray> keys;
    for (const QByteArray& file : {english, russian}) {
        for (const QByteArray& line : file.split('\n'))
            keys << line.left(line.indexOf('\t'));
    }
    QStringList words = wordsFor(keys);
    words << QString() << QStringLiteral(" - ") << QStringLiteral("ice cream") << QStringLiteral("ice-")
          << QStringLiteral("don’t") << QStringLiteral("Ёлка") << QStringLiteral("ЁЛ") << QStringLiteral("a")
          << QStringLiteral("aaaa") << QStringLiteral("zzzz") << QStringLiteral("\"") << QStringLiteral("(to) be")
          << QStringLiteral("№") << QStringLiteral("я") << QStringLiteral("яя");

    // Each load mode of the options file, and a short and an out-of-range one.
    const struct {
        const char* name;
        QByteArray options;
    } modes[] = {
        {"no options file", QByteArray()},           {"both", QByteArray::fromHex("08080801")},
        {"E-R", QByteArray::fromHex("08080802")},    {"R-E", QByteArray::fromHex("08080803")},
        {"code 7", QByteArray::fromHex("08080807")}, {"two bytes", QByteArray::fromHex("0808")},
    };
    for (const auto& m : modes) {
        QFile::remove(bin() + QStringLiteral("/options"));
        if (!m.options.isNull())
            write(bin() + QStringLiteral("/options"), m.options);
        expectSame(words, m.name);
    }
}

TEST_F(QuickTranslateTest, DictionariesInTheShareFolderAndOptionsInTheUserFolder) {
    // An installed layout: nothing beside the program, the dictionaries in
    // ../share/quillmere, the options in $XDG_DATA_HOME/quillmere.
    write(root.filePath(QStringLiteral("share/quillmere/vocE-R")), vocBytes({"cat\tn cat", "dog\tn dog"}));
    write(root.filePath(QStringLiteral("share/quillmere/vocR-E")), vocBytes({"дом\tn house"}));
    write(root.filePath(QStringLiteral("data/quillmere/options")), QByteArray::fromHex("08080803"));
    expectSame({QStringLiteral("cat"), QStringLiteral("дом"), QStringLiteral("до")}, "share folder");
    const CliRun q = runProgram(quick(), {QStringLiteral("translate"), QStringLiteral("cat")}, {}, 0, env);
    EXPECT_EQ(q.out, R"({"input":"cat","shown":false,"text":"","found":false,"completions":[]})"
                     "\n");
}

TEST_F(QuickTranslateTest, EveryDataLayoutAnswersAsTheFullCompanion) {
    // Where each folder was found shows in the answers: the dictionaries
    // beside the program and in the share folder translate "cat" and "дом"
    // differently, and the options beside the program load vocE-R alone,
    // those of the user's data folder vocR-E alone.
    const QString share = root.filePath(QStringLiteral("share/quillmere"));
    const QString data = root.filePath(QStringLiteral("data/quillmere"));
    write(bin() + QStringLiteral("/options"), QByteArray::fromHex("08080802"));
    write(data + QStringLiteral("/options"), QByteArray::fromHex("08080803"));
    // A program folder that root could not write needs another user.
    asNobody = ::geteuid() == 0;
    if (asNobody && !QFileInfo::exists(QStringLiteral("/usr/bin/setpriv")))
        GTEST_SKIP() << "running as root without setpriv: no folder can be unwritable";
    ASSERT_TRUE(QDir().mkpath(share));
    for (const QString& folder : {root.path(), bin(), root.filePath(QStringLiteral("share")), share,
                                  root.filePath(QStringLiteral("data")), data})
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                      QFile::ExeOther));
    const struct {
        const char* name;
        bool writable, beside, shared;
        const char* cat;  // the "text" member of each, "" when not shown
        const char* dom;
    } layouts[] = {
        {"own writable folder (Setup, build tree)", true, true, true, "n beside-e", ""},
        {"own folder, not writable (shared install)", false, true, false, "", "n beside-r"},
        {"system package: bin and share", false, false, true, "", "n shared-r"},
        {"~/.local/bin with share beside", true, false, true, "", "n shared-r"},
        {"no dictionary anywhere, writable", true, false, false, nullptr, nullptr},
        {"no dictionary anywhere, not writable", false, false, false, nullptr, nullptr},
    };
    for (const auto& l : layouts) {
        for (const char* name : {"vocE-R", "vocR-E"}) {
            QFile::remove(bin() + QLatin1Char('/') + QLatin1String(name));
            QFile::remove(share + QLatin1Char('/') + QLatin1String(name));
        }
        if (l.beside) {
            write(bin() + QStringLiteral("/vocE-R"), vocBytes({"cat\tn beside-e"}));
            write(bin() + QStringLiteral("/vocR-E"), vocBytes({"дом\tn beside-r"}));
        }
        if (l.shared) {
            write(share + QStringLiteral("/vocE-R"), vocBytes({"cat\tn shared-e"}));
            write(share + QStringLiteral("/vocR-E"), vocBytes({"дом\tn shared-r"}));
        }
        QFile::Permissions mode = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                  QFile::ReadOther | QFile::ExeOther;
        if (l.writable)
            mode |= asNobody ? QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther : QFile::WriteOwner;
        ASSERT_TRUE(QFile::setPermissions(bin(), mode)) << l.name;

        const QStringList words = {QStringLiteral("cat"), QStringLiteral("дом")};
        const CliRun q = runCli(quick(), QStringList{QStringLiteral("translate")} + words, env);
        if (!l.cat) {
            // No dictionary to read: the quick path hands the request on
            // (and alone in its folder cannot load the module), and the full
            // companion names the missing file.
            EXPECT_EQ(q.exitCode, 1) << l.name;
            EXPECT_TRUE(q.out.isEmpty()) << l.name;
            QProcessEnvironment full = env;
            full.insert(QStringLiteral("QUILLMERE_CLI_FULL"), QStringLiteral("1"));
            const CliRun f =
                runCli(QStringLiteral(QUILL_CLI_PATH),
                       QStringList{QStringLiteral("translate"), QStringLiteral("--dir"), bin()} + words, full);
            EXPECT_EQ(f.exitCode, 1) << l.name;
            EXPECT_TRUE(f.err.contains("voc")) << l.name << ": " << f.err.toStdString();
            continue;
        }
        ASSERT_EQ(q.exitCode, 0) << l.name << ": " << q.err.toStdString();
        const QList<QByteArray> lines = q.lines();
        ASSERT_EQ(lines.size(), 2) << l.name;
        for (int i = 0; i < 2; ++i) {
            const QJsonObject answer = QJsonDocument::fromJson(lines[i]).object();
            EXPECT_EQ(answer.value(QStringLiteral("text")).toString(), QString::fromUtf8(i == 0 ? l.cat : l.dom))
                << l.name << ": " << lines[i].toStdString();
        }
        expectSame(words, l.name);
    }
}

TEST_F(QuickTranslateTest, WhatTheQuickPathCannotAnswerGoesToTheFullCompanion) {
    // Alone in its folder the copy cannot load the module, so each of these
    // ends in the loader's message rather than in an answer of its own.
    write(bin() + QStringLiteral("/vocE-R"), vocBytes({"cat\tn cat"}));
    const QStringList cases[] = {
        {QStringLiteral("translate"), QStringLiteral("cat")},  // vocR-E is missing
        {QStringLiteral("translate"), QStringLiteral("--help")}, {QStringLiteral("translate"), QStringLiteral("--dir")},
        {QStringLiteral("translate"), QStringLiteral("ĉat")},  // not in code page 1251
        {QStringLiteral("count"), QStringLiteral("-")},
    };
    for (const QStringList& args : cases) {
        const CliRun q = runProgram(quick(), args, {}, 0, env);
        EXPECT_EQ(q.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(q.out.isEmpty()) << args.join(' ').toStdString();
        EXPECT_TRUE(q.err.contains("quillmere-cli.so")) << q.err.toStdString();
    }
}

TEST_F(QuickTranslateTest, ADictionaryWithoutCrLfGoesToTheFullCompanion) {
    // Both files are present and readable, but one has no CR LF at all: the
    // module refuses it with its message, so the quick path must not answer.
    write(bin() + QStringLiteral("/vocE-R"), QByteArray("cat\tn cat\ndog\tn dog\n"));
    write(bin() + QStringLiteral("/vocR-E"), vocBytes({"дом\tn house"}));
    const CliRun q = runProgram(quick(), {QStringLiteral("translate"), QStringLiteral("cat")}, {}, 0, env);
    EXPECT_EQ(q.exitCode, 1);
    EXPECT_TRUE(q.out.isEmpty()) << q.out.toStdString();
    EXPECT_TRUE(q.err.contains("quillmere-cli.so")) << q.err.toStdString();
}

TEST_F(QuickTranslateTest, AReadFailingHalfwayIsHandedOnAndTheFullLoadNamesIt) {
    // The folders, the options and the dictionaries are read through the
    // disk calls given, here a disk on which one file fails at its half: the
    // quick path writes nothing and hands the request on.  The full
    // companion's reads of the same files over the same disk give the
    // Russian message it prints (exit code 1) and find nothing of the file.
    QByteArray english;
    for (int i = 0; i < 2000; ++i)
        english += "w" + QByteArray::number(i).rightJustified(4, '0') + "\tn \xF1\xEB\xEE\xE2\xEE\r\n";
    write(bin() + QStringLiteral("/vocE-R"), english);
    write(bin() + QStringLiteral("/vocR-E"), vocBytes({"дом\tn house"}));
    write(bin() + QStringLiteral("/options"), QByteArray::fromHex("08080801"));
    const QString ioError = QStringLiteral("ошибка ввода-вывода");
    for (const char* name : {"vocE-R", "options"}) {
        const QString file = bin() + QLatin1Char('/') + QLatin1String(name);
        auto disk = std::make_shared<ScriptedDisk>();
        disk->failReadsAt(file, QFileInfo(file).size() / 2);

        std::vector<std::string> args = {"quillmere-cli", "translate", "--dir", QFile::encodeName(bin()).toStdString(),
                                         "w0001"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        int code = -1;
        EXPECT_FALSE(cli::quickTranslate(int(argv.size()), argv.data(), *disk, &code)) << name;
        EXPECT_EQ(code, -1) << name;
        EXPECT_GT(disk->failures(), 0) << name;

        DriveTable drives;
        drives.map(u'C', bin());
        FileSystem fs(drives, disk);
        fs.setProgramFolder(QStringLiteral("C:\\"));
        if (std::string_view(name) == "options") {
            const QString failed = fs.readFile(QStringLiteral("C:\\options")).message();
            EXPECT_TRUE(failed.contains(QLatin1String(name)) && failed.contains(ioError)) << failed.toStdString();
            continue;
        }
        Translation t(fs);
        const QStringList problems = t.LoadVocabularies(1);
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems[0].contains(QLatin1String(name)) && problems[0].contains(ioError))
            << problems[0].toStdString();
        for (const char* word : {"w0000", "w0001", "w1999"})
            EXPECT_FALSE(t.request(QString::fromLatin1(word), 5, QStringLiteral("Both")).found) << word;
        EXPECT_TRUE(t.request(QStringLiteral("дом"), 3, QStringLiteral("Both")).found);
    }
}

TEST_F(QuickTranslateTest, RealDictionariesAnswerAsTheFullCompanion) {
    const QString built = QFileInfo(QStringLiteral(QUILL_CLI_PATH)).path();
    QByteArray english, russian;
    for (auto [name, bytes] : {std::pair{"vocE-R", &english}, std::pair{"vocR-E", &russian}}) {
        QFile f(built + QLatin1Char('/') + QLatin1String(name));
        if (!f.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "no " << name << " beside quillmere-cli (mueller7-dict not installed)";
        *bytes = f.readAll();
        write(bin() + QLatin1Char('/') + QLatin1String(name), *bytes);
    }
    // Every 40th headword of each file with its prefixes and forms, and
    // random letter strings.
    QList<QByteArray> keys;
    for (const QByteArray* file : {&english, &russian}) {
        const QList<QByteArray> lines = file->split('\n');
        for (qsizetype i = 0; i < lines.size(); i += 40) {
            const qsizetype tab = lines[i].indexOf('\t');
            keys << lines[i].left(tab < 0 ? 0 : tab);
        }
    }
    QStringList words = wordsFor(keys);
    std::mt19937 rng(12);
    for (int i = 0; i < 2000; ++i) {
        QString w;
        const bool cyrillic = i % 2;
        for (int n = 1 + int(rng() % 6); n > 0; --n)
            w += cyrillic ? QChar(0x0430 + int(rng() % 32)) : QChar('a' + int(rng() % 26));
        words << w;
    }
    expectSame(words, "real dictionaries");
}

TEST(QuickTranslateText, JsonStringsAsQtWritesThem) {
    // Every 16-bit code unit but the surrogates, one string each.
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const char16_t unit = char16_t(c);
        std::string ours;
        cli::appendJsonString(&ours, Text16View(&unit, 1));
        const QByteArray qt =
            QJsonDocument(QJsonArray{QString(QChar(unit))}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
        ASSERT_EQ(ours, qt.toStdString()) << "U+" << std::hex << unsigned(c);
    }
}

TEST(QuickTranslateText, WordsDecodeAsQtDecodesArguments) {
    // Decoded words equal Qt's; anything Qt would have to replace, or that
    // the code page cannot hold, is refused (the full companion answers).
    const struct {
        const char* bytes;
        bool decoded;
    } cases[] = {
        {"house", true},
        {"дом", true},
        {"ёлка", true},
        {"don\xE2\x80\x99t", true},  // U+2019
        {"№1", true},
        {"", true},
        {"\xC3\xA9", false},  // é: not in the code page
        {"\xFF", false},
        {"\xC0\x80", false},          // overlong
        {"\xE2\x82", false},          // cut short
        {"\xF0\x9F\x98\x80", false},  // beyond 16 bits
    };
    for (const auto& c : cases) {
        Text16 ours;
        const bool decoded = cli::decodeWord(c.bytes, &ours);
        EXPECT_EQ(decoded, c.decoded) << c.bytes;
        if (decoded) {
            EXPECT_EQ(qtText(ours), QString::fromUtf8(c.bytes)) << c.bytes;
        }
    }
}

}  // namespace
}  // namespace quill::test
