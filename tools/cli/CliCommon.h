#pragma once
// What the companion's commands share: the --dir option, the program folder
// as drive letters see it, and JSON output.

#include <QJsonValue>
#include <QPair>
#include <QStringList>

#include "dictionary/Translation.h"
#include "platform/FileSystem.h"
#include "settings/Bgn.h"

namespace quill::cli {

struct CliContext {
    FileSystem fs;
    QString hostFolder;  // the program folder on the host
};

/// Takes "--dir FOLDER" out of `args` and sets up the file system with the
/// program folder there.  Bad usage comes first: a malformed option, or fewer
/// than `minArgs` or more than `maxArgs` (when not negative) arguments left,
/// prints the usage text (exit code 2); a folder that cannot be read prints a
/// message (exit code 1).  False in both cases, with the code in `*exitCode`.
bool setUp(QStringList& args, qsizetype minArgs, qsizetype maxArgs, CliContext* context, int* exitCode);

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

/// Prints a message to standard error.
void printError(const QString& message);

/// The name that stands for standard input as FILE and standard output as OUT.
bool isStandardStream(const QString& arg);

/// Reads standard input to its end.  False with a message in `*error`.
bool readStandardInput(QByteArray* content, QString* error);

/// Writes `bytes` to standard output whole.  A reader that has gone away
/// (a closed pipe) ends the program at once, quietly, with exit code 0; any
/// other write error ends it with a message and exit code 1.
void writeOutput(QByteArrayView bytes);

}  // namespace quill::cli
