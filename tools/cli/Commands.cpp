// quillmere-cli: translate words, count a text's words, export a frequency
// dictionary, with the engine code of Quillmere 4.3.  This is the whole
// companion on Qt Core, built as a module that the quillmere-cli executable
// (front.cpp) loads for every request its quick path leaves to it.
#include <QCoreApplication>
#include <csignal>
#include <new>

#include "tools/cli/Cli.h"
#include "tools/cli/CliCommon.h"

namespace quill::cli {
namespace {

const char kUsage[] =
    "Usage:\n"
    "  quillmere-cli translate [--dir FOLDER] [--english] WORD...\n"
    "  quillmere-cli count [--dir FOLDER] [--forms] [--english] FILE\n"
    "  quillmere-cli export [--dir FOLDER] FILE OUT\n"
    "  quillmere-cli cards [--dir FOLDER] [--forms] [--top N] FILE OUT\n"
    "  quillmere-cli known [--dir FOLDER] list\n"
    "  quillmere-cli known [--dir FOLDER] add FILE\n"
    "  quillmere-cli --help | -h\n"
    "  quillmere-cli --version\n"
    "FOLDER is the program folder whose dictionaries, options and known words are used\n"
    "(default: the folder of this program).  FILE - reads standard input, OUT - writes\n"
    "standard output.  --english: words, dictionary forms and suggestions by the rules\n"
    "of English.\n";

bool isHelp(const QString& arg) {
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

}  // namespace

int usage() {
    printError(QString::fromUtf8(kUsage).chopped(1));
    return 2;
}

}  // namespace quill::cli

namespace quill::cli {
namespace {

int dispatch(QStringList args) {
    args.removeFirst();
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    // "--help" alone or right after a command.
    if (isHelp(command) || (!args.isEmpty() && isHelp(args.first()))) {
        writeOutput(kUsage);
        return 0;
    }
    if (command == QLatin1String("--version")) {
        writeOutput("quillmere-cli " QUILL_VERSION "\n");
        return 0;
    }
    if (command == QLatin1String("translate"))
        return runTranslate(args);
    if (command == QLatin1String("count"))
        return runCount(args);
    if (command == QLatin1String("export"))
        return runExport(args);
    if (command == QLatin1String("cards"))
        return runCards(args);
    if (command == QLatin1String("known"))
        return runKnown(args);
    return usage();
}

}  // namespace
}  // namespace quill::cli

extern "C" __attribute__((visibility("default"))) int quillmereCliMain(int argc, char** argv) {
    // A reader that goes away (quillmere-cli ... | head) shows up as EPIPE on
    // the next write, which ends the program quietly (writeOutput).
    std::signal(SIGPIPE, SIG_IGN);
    try {
        QCoreApplication app(argc, argv);
        // The arguments as the bytes the shell passed: a file name that is
        // not UTF-8 is still the file's name.
        return quill::cli::dispatch(quill::cli::argumentsOf(argc, argv));
    } catch (const std::bad_alloc&) {
        // Whatever was being built is dropped; files are written whole or
        // not at all, so nothing is left half done.
        quill::cli::printError(quill::cli::outOfMemoryMessage());
        return 1;
    }
}
