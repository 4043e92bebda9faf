#include "tools/cli/CliCommon.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/DataFolders.h"
#include "settings/Bgn.h"
#include "tools/cli/Cli.h"

namespace quill::cli {
namespace {

// The folder given on the command line, made absolute against the current
// folder and cleaned of "." and trailing slashes.
QString absoluteFolder(const QString& folder) {
    if (folder.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(folder);
    char cwd[PATH_MAX + 1];
    const QString base = ::getcwd(cwd, sizeof cwd) ? DriveTable::hostName(QByteArray(cwd)) : QDir::currentPath();
    return QDir::cleanPath(base + QLatin1Char('/') + folder);
}

bool isReadableFolder(const QString& hostPath) {
    const QByteArray bytes = DriveTable::hostBytes(hostPath);
    struct stat st {};
    return ::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(bytes.constData(), R_OK | X_OK) == 0;
}

// Reads standard input to its end through `calls`; a regular file there up
// to the size it reports, from where the reader before us stopped.
Result<QByteArray> readStandardInput(SystemCalls& calls) {
    QByteArray content;
    struct stat st {};
    qint64 limit = -1;
    if (calls.fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode)) {
        const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
        limit = std::max<qint64>(0, qint64(st.st_size) - (at > 0 ? qint64(at) : 0));
        content.reserve(qsizetype(limit));
    }
    char buffer[1 << 16];
    while (limit < 0 || content.size() < limit) {
        const std::size_t want =
            limit < 0 ? sizeof buffer : std::min<std::size_t>(sizeof buffer, std::size_t(limit - content.size()));
        const ssize_t n = calls.read(STDIN_FILENO, buffer, want);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Outcome::failure(QStringLiteral("Не удалось прочитать стандартный ввод: %1").arg(errnoText(errno)));
        }
        content.append(buffer, n);
    }
    return content;
}

}  // namespace

QStringList argumentsOf(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(DriveTable::hostName(QByteArray(argv[i])));
    return args;
}

namespace {
QString& currentCommand() {
    static QString name;
    return name;
}
bool isOption(const QString& arg) {
    return arg.size() > 1 && arg.startsWith(QLatin1Char('-'));
}
}  // namespace

void setCommandName(const QString& name) {
    currentCommand() = name;
}

QString commandName() {
    return currentCommand();
}

int usageError(const QString& problem) {
    const QString help = currentCommand().isEmpty() ? QStringLiteral("quillmere-cli --help")
                                                    : QStringLiteral("quillmere-cli %1 --help").arg(currentCommand());
    printError(QStringLiteral("quillmere-cli: %1\nСправка: %2").arg(problem, help));
    return 2;
}

qsizetype optionsEnd(const QStringList& args) {
    const qsizetype at = args.indexOf(QStringLiteral("--"));
    return at < 0 ? args.size() : at;
}

bool takeOption(QStringList& args, const QString& name, std::optional<QString>* value, int* exitCode) {
    const QString prefix = name + QLatin1Char('=');
    for (qsizetype i = 0; i < optionsEnd(args);) {
        if (args.at(i) == name) {
            if (i + 1 >= optionsEnd(args)) {
                *exitCode = usageError(QStringLiteral("у параметра %1 нет значения").arg(name));
                return false;
            }
            *value = args.at(i + 1);
            args.remove(i, 2);
        } else if (args.at(i).startsWith(prefix)) {
            *value = args.at(i).mid(prefix.size());
            args.remove(i);
        } else {
            ++i;
        }
    }
    return true;
}

bool setUp(QStringList& args, qsizetype minArgs, qsizetype maxArgs, CliContext* context, int* exitCode) {
    std::optional<QString> given;
    if (!takeOption(args, QStringLiteral("--dir"), &given, exitCode))
        return false;
    for (qsizetype i = 0; i < optionsEnd(args); ++i) {
        if (isOption(args.at(i))) {
            *exitCode = usageError(QStringLiteral("неизвестный параметр «%1»").arg(args.at(i)));
            return false;
        }
    }
    if (const qsizetype end = optionsEnd(args); end < args.size())
        args.remove(end);
    if (args.size() < minArgs) {
        *exitCode = usageError(QStringLiteral("не хватает аргументов"));
        return false;
    }
    if (maxArgs >= 0 && args.size() > maxArgs) {
        *exitCode = usageError(QStringLiteral("лишний аргумент «%1»").arg(args.at(maxArgs)));
        return false;
    }
    if (given && given->isEmpty()) {
        *exitCode = usageError(QStringLiteral("пустое имя папки в --dir"));
        return false;
    }
    const QString folder = given ? *given : QCoreApplication::applicationDirPath();
    const QString absolute = absoluteFolder(folder);
    if (!isReadableFolder(absolute)) {
        printError(QStringLiteral("Папка «%1» не найдена или не читается.").arg(folder));
        *exitCode = 1;
        return false;
    }
    // The program folder is the root of its own drive C:, the dictionaries'
    // and the user's folders, where they lie elsewhere, roots of D: and U:,
    // so every file the engine names is "X:\name" and maps back exactly.
    const DataFolderChoice folders = dataFoldersOf(absolute);
    DriveTable drives;
    drives.map(u'C', absolute);
    context->fs = FileSystem(drives);
    context->fs.setProgramFolder(QStringLiteral("C:\\"));
    if (folders.dictionaries != absolute) {
        context->fs.drives().map(u'D', folders.dictionaries);
        context->fs.setDictionaryFolder(QStringLiteral("D:\\"));
    }
    if (folders.user != absolute) {
        context->fs.drives().map(u'U', folders.user);
        context->fs.setUserFolder(QStringLiteral("U:\\"));
    }
    context->hostFolder = absolute;
    context->userFolder = folders.user;
    return true;
}

bool makeUserFolder(const CliContext& c) {
    if (c.userFolder == c.hostFolder || makeUserDataFolder(c.userFolder))
        return true;
    printError(QStringLiteral("Не удалось создать папку «%1».").arg(c.userFolder));
    return false;
}

// Reads the options of the program folder without creating the file.
bool readOptionsReadOnly(const CliContext& c, Bgn* bgn) {
    if (c.fs.fileExists(bgn->optionsPath())) {
        const Result<QByteArray> bytes = c.fs.readFile(bgn->optionsPath());
        if (!bytes) {
            printEngineError(c, bytes.message());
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
        printEngineError(c, problems.join(QLatin1Char('\n')));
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
    const QByteArray bytes = DriveTable::hostBytes(message) + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

std::unique_ptr<EnglishRules> englishRules() {
    auto rules = std::make_unique<EnglishRules>();
    if (const QString& problem = rules->stems().problem(); !problem.isEmpty())
        printError(problem);
    return rules;
}

QString hostMessage(const CliContext& c, const QString& message) {
    // The engine names its files "C:\known", "D:\vocE-R", and a folder
    // "C:\"; only the drives set up above are mapped.
    static const QRegularExpression drivePath(QStringLiteral("\\b[CDU]:\\\\[^»)\"\\n]*"));
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = drivePath.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString host = c.fs.toHost(m.captured());
        out += message.sliced(from, m.capturedStart() - from);
        out += host.isEmpty() ? m.captured() : host;
        from = m.capturedEnd();
    }
    return out + message.sliced(from);
}

void printEngineError(const CliContext& c, const QString& message) {
    printError(hostMessage(c, message));
}

bool isStandardStream(const QString& arg) {
    return arg == QLatin1String("-");
}

QString standardInputName() {
    return QStringLiteral("стандартный ввод");
}

bool readInput(const CliContext& c, const QString& file, QByteArray* bytes) {
    Result<QByteArray> read = isStandardStream(file) ? readStandardInput(c.fs.calls()) : c.fs.readHostFile(file);
    if (!read) {
        printError(read.message());
        return false;
    }
    *bytes = std::move(*read);
    return true;
}

int writeResult(const CliContext& c, const QString& out, const QByteArray& bytes) {
    if (isStandardStream(out)) {
        writeOutput(bytes);
        return 0;
    }
    // A file the user named: a link there keeps pointing at the new file.
    if (const Outcome written = c.fs.replaceHostFile(out, bytes, FileSystem::AtLink::ReplaceTarget); !written) {
        printError(written.message());
        return 1;
    }
    return 0;
}

int writeResult(const CliContext& c, const QString& out, const ContentWriter& write) {
    if (isStandardStream(out)) {
        // writeOutput ends the program itself on a failed write.
        struct StandardOutput : FileSink {
            bool write(QByteArrayView bytes) override {
                writeOutput(bytes);
                return true;
            }
        } sink;
        if (const Outcome written = write(sink); !written) {
            printError(written.message());
            return 1;
        }
        return 0;
    }
    if (const Outcome written = c.fs.replaceHostFile(out, write, FileSystem::AtLink::ReplaceTarget); !written) {
        printError(written.message());
        return 1;
    }
    return 0;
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

QString outOfMemoryMessage() {
    return QStringLiteral("Недостаточно памяти: работа прервана.");
}

}  // namespace quill::cli
