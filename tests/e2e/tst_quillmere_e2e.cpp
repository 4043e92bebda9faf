// The real Quillmere4.3 executable, copied into a temporary program folder
// with small dictionaries, started on the offscreen platform.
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
};

QTEST_GUILESS_MAIN(QuillmereEndToEnd)
#include "tst_quillmere_e2e.moc"
