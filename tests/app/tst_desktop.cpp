// The word "--lookup" takes from a selection, the command line of
// "quillmere", and one running program: a later start's request reaches the
// running one over its socket, a socket left behind is replaced, and what is
// not this user's socket is left alone.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

#include "app/CommandLine.h"
#include "app/LookupWord.h"
#include "app/SingleInstance.h"
#include "platform/DriveTable.h"

using namespace quill;

Q_DECLARE_METATYPE(quill::DesktopRequest)

namespace {

// A socket file with nobody listening, as a program that was killed leaves it.
bool makeDeadSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    qstrncpy(addr.sun_path, bytes.constData(), sizeof addr.sun_path);
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    void lookupWord_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("translated");  // the words that have a translation
        QTest::addColumn<QString>("word");
        QTest::newRow("comma after") << "Running," << QStringList() << "Running";
        QTest::newRow("curly quotes") << "“Running,”" << QStringList() << "Running";
        QTest::newRow("spaces and a line break") << "  \n cat \t\n" << QStringList() << "cat";
        QTest::newRow("apostrophe inside stays") << "(don't)" << QStringList() << "don't";
        QTest::newRow("quote marks around go") << "'cat'!" << QStringList() << "cat";
        QTest::newRow("hyphen inside stays") << "e-mail;" << QStringList() << "e-mail";
        QTest::newRow("cyrillic") << "«Кошка»." << QStringList() << "Кошка";
        QTest::newRow("punctuation only") << "... —" << QStringList() << "";
        QTest::newRow("empty") << "" << QStringList() << "";
        QTest::newRow("first word with a translation")
            << "the Running, man" << QStringList{"Running", "man"} << "Running";
        QTest::newRow("none translated: the first") << "zyx, qwv" << QStringList() << "zyx";
        QTest::newRow("one word is taken untested") << "zyx" << QStringList{"other"} << "zyx";
        QTest::newRow("dash between words") << "— well —" << QStringList() << "well";
    }
    void lookupWord() {
        QFETCH(QString, text);
        QFETCH(QStringList, translated);
        QFETCH(QString, word);
        QCOMPARE(lookupWordOf(text, [&](const QString& w) { return translated.contains(w); }), word);
    }

    void aLongSelectionIsLookedAtFromItsStart() {
        // A whole page selected: the first word with a translation near the
        // start; the rest is not looked up word by word.
        QString page = QStringLiteral("xx ") + QStringLiteral("yy ").repeated(100000) + QStringLiteral("cat");
        int asked = 0;
        const QString word = lookupWordOf(page, [&](const QString& w) {
            ++asked;
            return w == QLatin1String("cat");
        });
        QCOMPARE(word, QStringLiteral("xx"));
        QVERIFY(asked <= 64);
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fromSelection");
        QTest::addColumn<bool>("error");
        using K = DesktopRequest::Kind;
        QTest::newRow("nothing: raise") << QStringList() << int(K::Raise) << "" << false << false;
        QTest::newRow("lookup of the selection") << QStringList{"--lookup"} << int(K::LookUp) << "" << true << false;
        QTest::newRow("lookup of a word")
            << QStringList{"--lookup", "cat"} << int(K::LookUp) << "cat" << false << false;
        QTest::newRow("lookup=word") << QStringList{"--lookup=cat"} << int(K::LookUp) << "cat" << false << false;
        QTest::newRow("lookup after the word")
            << QStringList{"big", "cat", "--lookup"} << int(K::LookUp) << "big cat" << false << false;
        QTest::newRow("relative file") << QStringList{"books/a.txt"} << int(K::Open) << "/work/books/a.txt" << false
                                       << false;
        QTest::newRow("absolute file") << QStringList{"/x/../b.txt"} << int(K::Open) << "/b.txt" << false << false;
        QTest::newRow("file after --") << QStringList{"--", "-a.txt"} << int(K::Open) << "/work/-a.txt" << false
                                       << false;
        QTest::newRow("unknown option") << QStringList{"--frob"} << int(K::Raise) << "" << false << true;
        QTest::newRow("two files") << QStringList{"a", "b"} << int(K::Raise) << "" << false << true;
    }
    void commandLine() {
        QFETCH(QStringList, args);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, fromSelection);
        QFETCH(bool, error);
        const StartRequest r = parseCommandLine(args, QStringLiteral("/work"));
        QCOMPARE(!r.error.isEmpty(), error);
        if (error)
            return;
        QCOMPARE(int(r.request.kind), kind);
        QCOMPARE(r.request.text, text);
        QCOMPARE(r.fromSelection, fromSelection);
    }

    void requestsSurviveTheirLine() {
        const QList<DesktopRequest> requests = {
            {DesktopRequest::Kind::Raise, QString()},
            {DesktopRequest::Kind::LookUp, QStringLiteral("two\nlines «и» % 100")},
            {DesktopRequest::Kind::LookUp, QString()},
            // A file name that is not UTF-8 keeps its bytes.
            {DesktopRequest::Kind::Open, DriveTable::hostName(QByteArray("/tmp/\xff name\n.txt"))},
        };
        for (const DesktopRequest& r : requests) {
            const QByteArray line = r.encode();
            QVERIFY(line.endsWith('\n'));
            QCOMPARE(line.count('\n'), 1);
            const std::optional<DesktopRequest> back = DesktopRequest::decode(QByteArrayView(line).chopped(1));
            QVERIFY(back.has_value());
            QVERIFY(*back == r);
        }
        for (const char* junk : {"", "open", "open relative.txt", "lookup", "delete /", "raise now"})
            QVERIFY2(!DesktopRequest::decode(junk).has_value(), junk);
    }

    void namesDifferByFolder() {
        QCOMPARE(instanceName(QStringLiteral("/a/b")), instanceName(QStringLiteral("/a/b/")));
        QVERIFY(instanceName(QStringLiteral("/a/b")) != instanceName(QStringLiteral("/a/c")));
        QVERIFY(instanceName(QStringLiteral("/a/b")).startsWith(QStringLiteral("quillmere-%1-").arg(::geteuid())));
    }

    void aLaterStartHandsItsRequestsToTheFirst() {
        QTemporaryDir runtime;
        qRegisterMetaType<DesktopRequest>();
        SingleInstance first(runtime.path(), QStringLiteral("q"));
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        QVERIFY2(first.listen(), qPrintable(first.error()));
        QSignalSpy received(&first, &SingleInstance::requestReceived);

        // The later start runs in a thread of its own, as in a process of its own.
        const QList<DesktopRequest> sent = {{DesktopRequest::Kind::LookUp, QStringLiteral("Running,")},
                                            {DesktopRequest::Kind::Open, QStringLiteral("/home/u/book.txt")},
                                            {DesktopRequest::Kind::Raise, QString()}};
        for (const DesktopRequest& request : sent) {
            std::atomic<int> outcome{-1};
            SingleInstance::Claim claimed = SingleInstance::Claim::First;
            std::thread later([&] {
                SingleInstance second(runtime.path(), QStringLiteral("q"));
                claimed = second.claim();
                outcome = claimed == SingleInstance::Claim::Running && second.handOver(request, 5000) ? 1 : 0;
            });
            QVERIFY(QTest::qWaitFor([&] { return outcome >= 0; }, 10000));
            later.join();
            QCOMPARE(claimed, SingleInstance::Claim::Running);
            QCOMPARE(outcome.load(), 1);
        }
        QCOMPARE(received.size(), sent.size());
        for (int i = 0; i < sent.size(); ++i)
            QVERIFY(received.at(i).at(0).value<DesktopRequest>() == sent.at(i));
    }

    void nobodyListeningIsReportedNotWaitedForEver() {
        QTemporaryDir runtime;
        SingleInstance alone(runtime.path(), QStringLiteral("q"));
        QVERIFY(!alone.handOver(DesktopRequest{}, 300));
        QVERIFY(!alone.error().isEmpty());
    }

    void aSocketLeftBehindIsReplaced() {
        QTemporaryDir runtime;
        SingleInstance first(runtime.path(), QStringLiteral("q"));
        QVERIFY(makeDeadSocket(first.socketPath()));
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        QVERIFY2(first.listen(), qPrintable(first.error()));
    }

    void somethingElseInThePlaceOfTheSocketIsLeftAlone() {
        QTemporaryDir runtime;
        SingleInstance first(runtime.path(), QStringLiteral("q"));
        QFile other(first.socketPath());
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("not a socket");
        other.close();
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        QVERIFY(!first.listen());
        QVERIFY(!first.error().isEmpty());
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("not a socket"));
    }

    void theRuntimeFolderIsTheUsersOwn() {
        QTemporaryDir shared;
        QFile::setPermissions(shared.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                 QFile::WriteOther | QFile::ReadOther | QFile::ExeOther);
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(shared.path()));
        const QString chosen = runtimeFolder();
        QTemporaryDir own;
        QFile::setPermissions(own.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(own.path()));
        const QString ownChosen = runtimeFolder();
        qputenv("XDG_RUNTIME_DIR", saved);
        QVERIFY(!chosen.isEmpty());
        QVERIFY(chosen != shared.path());  // anyone may write there
        QCOMPARE(ownChosen, own.path());
    }
};

QTEST_GUILESS_MAIN(DesktopTest)
#include "tst_desktop.moc"
