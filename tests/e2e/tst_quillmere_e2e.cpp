// The real Quillmere4.3 executable, copied into a temporary program folder
// with small dictionaries, started on the offscreen platform; a second start
// hands its request to the running program and ends.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class QuillmereEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void startsCreatesOptionsAndKeepsRunning() {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("Quillmere"));
        QVERIFY(QDir().mkpath(folder));
        const QString exe = folder + QStringLiteral("/Quillmere4.3");
        QVERIFY(QFile::copy(QStringLiteral(QUILLMERE_EXE), exe));
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const char* name : {"vocE-R", "vocR-E"}) {
            QFile f(folder + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(name[3] == 'E' ? "cat\tn \xEA\xEE\xF8\xEA\xE0\r\n" : "\xEA\xEE\xF8\xEA\xE0\tcat\r\n");
        }

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home.path());
        p.start(exe, {});
        QVERIFY(p.waitForStarted(5000));
        // Start-up creates the options file; the program then waits for the user.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + QStringLiteral("/options")), 10000);
        QVERIFY(!p.waitForFinished(1500));
        QCOMPARE(p.state(), QProcess::Running);
        p.kill();
        p.waitForFinished(5000);
        QCOMPARE(QFileInfo(folder + QStringLiteral("/options")).size(), qint64(0));
    }

    void aSecondStartHandsItsRequestOverAndEnds() {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("Quillmere"));
        QVERIFY(QDir().mkpath(folder));
        const QString exe = folder + QStringLiteral("/Quillmere4.3");
        QVERIFY(QFile::copy(QStringLiteral(QUILLMERE_EXE), exe));
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile voc(folder + QStringLiteral("/vocE-R"));
        QVERIFY(voc.open(QIODevice::WriteOnly));
        voc.write("cat\tn \xEA\xEE\xF8\xEA\xE0\r\n");
        voc.close();
        QFile text(home.filePath(QStringLiteral("book.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("the cat\n");
        text.close();
        const QString runtime = home.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        auto started = [&](const QStringList& args) {
            auto* p = new QProcess(this);
            p->setProcessEnvironment(env);
            p->setWorkingDirectory(home.path());
            p->start(exe, args);
            return p;
        };
        QProcess* first = started({});
        QVERIFY(first->waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(runtime).entryList({QStringLiteral("*.socket")}, QDir::System).isEmpty(), 10000);
        // A lookup, a file (relative to the later start's folder) and a bare start.
        for (const QStringList& args : {QStringList{"--lookup", "cat"}, QStringList{"book.txt"}, QStringList{}}) {
            QProcess* later = started(args);
            QVERIFY(later->waitForFinished(15000));
            QCOMPARE(later->exitStatus(), QProcess::NormalExit);
            QVERIFY2(later->exitCode() == 0, later->readAllStandardError().constData());
            QCOMPARE(first->state(), QProcess::Running);
        }
        // The running program ends; the next start is the running one itself.
        first->kill();
        QVERIFY(first->waitForFinished(5000));
        QProcess* next = started({});
        QVERIFY(!next->waitForFinished(1500));
        QCOMPARE(next->state(), QProcess::Running);
        next->kill();
        next->waitForFinished(5000);
    }

    void aBadCommandLineSaysWhatWasWrong() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUILLMERE_EXE), {QStringLiteral("--frobnicate")});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(QString::fromUtf8(p.readAllStandardError())
                    .contains(QStringLiteral("quillmere: неизвестный параметр «--frobnicate»")));
        p.start(QStringLiteral(QUILLMERE_EXE), {QStringLiteral("--help")});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().contains("--lookup"));
    }
};

QTEST_GUILESS_MAIN(QuillmereEndToEnd)
#include "tst_quillmere_e2e.moc"
