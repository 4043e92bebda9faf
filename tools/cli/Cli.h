#pragma once
// The command-line companion: the same engine code as the windows, driven
// from arguments, printing JSON.  Never writes into the program folder.

#include <QStringList>

namespace quill::cli {

/// Exit codes: 0 done (also when the reader of standard output went away),
/// 1 an unreadable folder or file, 2 bad usage.
int runTranslate(const QStringList& args);
int runCount(const QStringList& args);
int runExport(const QStringList& args);
int runCards(const QStringList& args);
int runKnown(const QStringList& args);
int runSpeak(const QStringList& args);

/// Prints that the call was wrong to standard error; returns 2.
int usage();

}  // namespace quill::cli
