#pragma once
// What the companion's commands share: the --dir option and the folders it
// settles, the FILE and OUT arguments ("-" or a host path), JSON output and
// messages.
//
// Paths: the engine names its own files (dictionaries, options, known) by
// drive letter, with the program folder as C:, the dictionaries' folder as
// D: and the user's data folder as U: where they lie elsewhere; the
// companion's messages turn those names back into host paths.  FILE and OUT
// are host paths taken byte for byte, never through the drive letters.

#include <QJsonValue>
#include <QPair>
#include <QStringList>
#include <memory>
#include <optional>

#include "dictionary/Translation.h"
#include "english/EnglishRules.h"
#include "platform/FileSystem.h"
#include "settings/Bgn.h"

namespace quill::cli {

struct CliContext {
    FileSystem fs;
    QString hostFolder;  // the program folder on the host
    QString userFolder;  // the user's data folder on the host
};

/// The arguments of a command line as text that keeps every byte: UTF-8,
/// where a byte that is not part of valid UTF-8 is the lone code unit
/// U+DC80..U+DCFF (DriveTable::hostName), so a file name that is not UTF-8
/// is opened as it was given.
QStringList argumentsOf(int argc, char** argv);

// Options are read the way GNU programs read them: "--name VALUE" and
// "--name=VALUE" alike, anywhere among the arguments before "--", which
// ends the options; after it every argument is an operand, "-x" too.  A
// command takes its own options out of its arguments (takeFlag,
// takeOption), then setUp takes "--dir" and refuses whatever option is left.

/// The command being run ("translate"), named in usage errors.
void setCommandName(const QString& name);
QString commandName();

/// Prints "quillmere-cli: PROBLEM" and where the help is to standard error;
/// returns 2, the exit code of bad usage.
int usageError(const QString& problem);

/// The position of the "--" that ends the options (args.size() when none).
qsizetype optionsEnd(const QStringList& args);

/// Takes every "--name VALUE" and "--name=VALUE" before "--" out of `args`;
/// the last one given counts.  False after a usage error (the value missing),
/// with exit code 2 in `*exitCode`.
bool takeOption(QStringList& args, const QString& name, std::optional<QString>* value, int* exitCode);

/// Takes "--dir FOLDER" out of `args` and sets up the file system with the
/// program folder there.  Bad usage comes first: an option the command does
/// not know, a malformed one, or fewer than `minArgs` or more than `maxArgs`
/// (when not negative) operands left, prints what was wrong (exit code 2); a
/// folder that cannot be read prints a message (exit code 1).  False in both
/// cases, with the code in `*exitCode`.  The "--" that ended the options is
/// gone from `args` afterwards: they are the command's operands.
bool setUp(QStringList& args, qsizetype minArgs, qsizetype maxArgs, CliContext* context, int* exitCode);

/// Creates the user's data folder when missing, as the program does at
/// start-up.  False after printing a message.
bool makeUserFolder(const CliContext& context);

/// Reads the options file of the program folder, if there is one, without
/// creating it, then settles the defaults.  False after printing a message.
bool readOptionsReadOnly(const CliContext& context, Bgn* bgn);

/// Reads the options (as readOptionsReadOnly) and loads the dictionaries of
/// their load mode into `translation`.  False after printing a message when
/// a dictionary cannot be read.
bool loadDictionaries(const CliContext& context, Bgn* bgn, Translation* translation);

/// One JSON object whose members keep the order given.
using JsonMembers = QList<QPair<QString, QJsonValue>>;

/// The compact JSON text of an object, members in the order given.
QByteArray jsonText(const JsonMembers& members);

/// Prints one JSON object on one line of standard output.
void printJson(const JsonMembers& members);

/// Prints a message to standard error, a path in it with the bytes it was
/// given as.
void printError(const QString& message);

/// The English rules for --english.  Where Hunspell's library is missing the
/// suffix rules answer alone, and a message says why (the output goes on).
std::unique_ptr<EnglishRules> englishRules();

/// Prints a message of the engine, whose drive-letter names of the program's
/// own files become the host paths the shell knows.
void printEngineError(const CliContext& context, const QString& message);

/// The engine's message with the drive-letter paths of `context` as host
/// paths.
QString hostMessage(const CliContext& context, const QString& message);

/// The name that stands for standard input as FILE and standard output as OUT.
bool isStandardStream(const QString& arg);

/// How standard input is named in messages.
QString standardInputName();

/// The whole of FILE: standard input for "-", otherwise the host file (a
/// regular file read up to the size it reports).  False after printing a
/// message.
bool readInput(const CliContext& context, const QString& file, QByteArray* bytes);

/// Writes `bytes` as OUT: to standard output for "-", otherwise replacing the
/// host file whole (a temporary file beside it, then a rename).  0, or 1
/// after printing a message.
int writeResult(const CliContext& context, const QString& out, const QByteArray& bytes);
/// writeResult of what `write` writes, a piece at a time: to the standard
/// output as it comes, or to the file through FileSystem::replaceHostFile.
int writeResult(const CliContext& context, const QString& out, const ContentWriter& write);

/// Writes `bytes` to standard output whole.  A reader that has gone away
/// (a closed pipe) ends the program at once, quietly, with exit code 0; any
/// other write error ends it with a message and exit code 1.
void writeOutput(QByteArrayView bytes);

/// The message printed when memory runs out, with exit code 1.
QString outOfMemoryMessage();

}  // namespace quill::cli
