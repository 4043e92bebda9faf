// quillmere-cli: translate words, count a text's words, export a frequency
// dictionary, with the engine code of Quillmere 4.3.
#include "Cli.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace quill::cli {

int usage() {
    QTextStream err(stderr);
    err << "Usage:\n"
           "  quillmere-cli translate [--dir FOLDER] WORD...\n"
           "  quillmere-cli count [--dir FOLDER] [--forms] FILE\n"
           "  quillmere-cli export [--dir FOLDER] FILE OUT\n"
           "  quillmere-cli cards [--dir FOLDER] [--forms] [--top N] FILE OUT\n"
           "  quillmere-cli known [--dir FOLDER] list\n"
           "  quillmere-cli known [--dir FOLDER] add FILE\n"
           "FOLDER is the program folder whose dictionaries, options and known words are used\n"
           "(default: the folder of this program).\n";
    return 2;
}

}  // namespace quill::cli

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty())
        return quill::cli::usage();
    const QString command = args.takeFirst();
    if (command == QLatin1String("translate"))
        return quill::cli::runTranslate(args);
    if (command == QLatin1String("count"))
        return quill::cli::runCount(args);
    if (command == QLatin1String("export"))
        return quill::cli::runExport(args);
    if (command == QLatin1String("cards"))
        return quill::cli::runCards(args);
    if (command == QLatin1String("known"))
        return quill::cli::runKnown(args);
    return quill::cli::usage();
}
