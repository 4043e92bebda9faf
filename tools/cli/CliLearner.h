#pragma once
// What count --forms, cards and known share: forms together, coverage, the
// known words read without creating their file.

#include <QByteArray>
#include <QStringList>
#include <vector>

#include "frequency/Coverage.h"
#include "frequency/WordCount.h"
#include "frequency/WordForms.h"
#include "tools/cli/CliCommon.h"

namespace quill::cli {

/// Takes every `flag` before "--" out of `args`; true when there was one.
bool takeFlag(QStringList& args, const QString& flag);

/// Loads the known words of the program folder into `counter` without
/// creating their file.  False after printing a message.
bool readKnownWords(const CliContext& context, wordCount* counter);

/// The count's coverage members, each with its leading comma:
/// ,"known":K,"coverage":share or null,"to_95":n or null,"to_98":n or null
QByteArray coverageJson(const Coverage& coverage);

}  // namespace quill::cli
