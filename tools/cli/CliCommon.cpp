#include "CliCommon.h"

#include "Bgn.h"
#include "Cli.h"
#include "DataFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>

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
        QByteArray bytes;
        QString error;
        if (!c.fs.readFile(bgn->optionsPath(), &bytes, &error)) {
            printError(error);
            return false;
        }
        bgn->Options = Options::fromBytes(bytes.left(4));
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
    const QByteArray line = jsonText(members);
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void printError(const QString& message) {
    QTextStream err(stderr);
    err << message << '\n';
}

}  // namespace quill::cli
