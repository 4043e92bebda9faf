#include "tools/cli/CliCommon.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/DataFolders.h"
#include "settings/Bgn.h"
#include "tools/cli/Cli.h"

namespace quill::cli {

bool setUp(QStringList& args, qsizetype minArgs, qsizetype maxArgs, CliContext* context, int* exitCode) {
    QString folder = QCoreApplication::applicationDirPath();
    const qsizetype at = args.indexOf(QStringLiteral("--dir"));
    if (at >= 0) {
        if (at + 1 >= args.size()) {
            *exitCode = usage();
            return false;
        }
        folder = args.at(at + 1);
        args.remove(at, 2);
    }
    if (args.size() < minArgs || (maxArgs >= 0 && args.size() > maxArgs)) {
        *exitCode = usage();
        return false;
    }
    const QFileInfo info(folder);
    if (!info.isDir() || !QDir(info.absoluteFilePath()).isReadable()) {
        printError(QStringLiteral("Папка «%1» не найдена или не читается.").arg(folder));
        *exitCode = 1;
        return false;
    }
    // The program folder is the root of its own drive C: and Z: is "/", so
    // every host path has a Windows-style name.
    DriveTable drives;
    drives.map(u'C', info.absoluteFilePath());
    drives.map(u'Z', QStringLiteral("/"));
    context->fs = FileSystem(drives);
    context->fs.setProgramFolder(QStringLiteral("C:\\"));
    context->hostFolder = info.absoluteFilePath();
    // Read only: the companion never creates the user's data folder.
    settleDataFolders(context->fs, false);
    return true;
}

// Reads the options of the program folder without creating the file.
bool readOptionsReadOnly(const CliContext& c, Bgn* bgn) {
    if (c.fs.fileExists(bgn->optionsPath())) {
        const Result<QByteArray> bytes = c.fs.readFile(bgn->optionsPath());
        if (!bytes) {
            printError(bytes.message());
            return false;
        }
        bgn->Options = Options::fromBytes(bytes->left(4));
    }
    bgn->settleDefaults();
    return true;
}

bool loadDictionaries(const CliContext& c, Bgn* bgn, Translation* translation) {
    if (!readOptionsReadOnly(c, bgn))
        return false;
    const QStringList problems = translation->LoadVocabularies(bgn->Options.LoadModeCode);
    if (!problems.isEmpty()) {
        printError(problems.join(QLatin1Char('\n')));
        return false;
    }
    return true;
}

QByteArray jsonText(const JsonMembers& members) {
    // Each value is encoded by Qt inside a one-element array, which is then
    // unwrapped, so that the members keep their order.
    auto encode = [](const QJsonValue& v) {
        const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
        return a.mid(1, a.size() - 2);
    };
    QByteArray out = "{";
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (i)
            out += ',';
        out += encode(members[i].first) + ':' + encode(members[i].second);
    }
    return out + '}';
}

void printJson(const JsonMembers& members) {
    writeOutput(jsonText(members) + '\n');
}

void printError(const QString& message) {
    QTextStream err(stderr);
    err << message << '\n';
}

bool isStandardStream(const QString& arg) {
    return arg == QLatin1String("-");
}

bool readStandardInput(QByteArray* content, QString* error) {
    content->clear();
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = QStringLiteral("Не удалось прочитать стандартный ввод: %1").arg(errnoText(errno));
            return false;
        }
        content->append(buffer, n);
    }
}

void writeOutput(QByteArrayView bytes) {
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EPIPE)
                std::_Exit(0);
            printError(QStringLiteral("Не удалось записать в стандартный вывод: %1").arg(errnoText(errno)));
            std::_Exit(1);
        }
        p += n;
        left -= n;
    }
}

}  // namespace quill::cli
