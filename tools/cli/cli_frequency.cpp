// count and export: filled in with the frequency engine.
#include "Cli.h"

namespace quill::cli {

int runCount(const QStringList&) { return usage(); }
int runExport(const QStringList&) { return usage(); }

}  // namespace quill::cli
