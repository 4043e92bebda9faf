// known: the known words of the program folder, listed or added to from a
// word list.
#include "frequency/KnownImport.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliCommon.h"
#include "tools/cli/CliLearner.h"

namespace quill::cli {
namespace {

int listKnown(const CliContext& c) {
    wordCount counter(c.fs);
    if (!readKnownWords(c, &counter))
        return 1;
    // Letter by letter, as the program holds them; a repeated word once.
    // Written as it goes, a block at a time.
    QByteArray out;
    for (int letter = 'a'; letter <= 'z'; ++letter) {
        for (int row = 0; row < counter.Known.count(letter); ++row) {
            if (!counter.Known.isFirstCopy(letter, row))
                continue;
            out += counter.Known.word(letter, row).toUtf8() + '\n';
            if (out.size() >= (1 << 16)) {
                writeOutput(out);
                out.clear();
            }
        }
    }
    writeOutput(out);
    return 0;
}

int addKnown(const CliContext& c, const QString& file) {
    wordCount counter(c.fs);
    if (!readKnownWords(c, &counter))
        return 1;
    QByteArray bytes;
    if (!readInput(c, file, &bytes))
        return 1;
    // A new account's first words: the data folder is made as the program
    // makes it at start-up.
    if (!makeUserFolder(c))
        return 1;
    ImportOutcome outcome;
    if (const Outcome imported = importKnownWords(counter, bytes, &outcome); !imported) {
        printEngineError(c, imported.message());
        return 1;
    }
    printJson({{QStringLiteral("added"), outcome.added},
               {QStringLiteral("already_known"), outcome.alreadyKnown},
               {QStringLiteral("skipped"), outcome.skipped}});
    return 0;
}

}  // namespace

int runKnown(const QStringList& arguments) {
    QStringList args = arguments;
    CliContext c;
    int code = 0;
    if (!setUp(args, 1, 2, &c, &code))
        return code;
    const QString action = args.at(0);
    if (action == QLatin1String("list") && args.size() == 1)
        return listKnown(c);
    if (action == QLatin1String("add") && args.size() == 2)
        return addKnown(c, args.at(1));
    if (action == QLatin1String("add"))
        return usageError(QStringLiteral("known add ждёт один ФАЙЛ"));
    if (action == QLatin1String("list"))
        return usageError(QStringLiteral("лишний аргумент «%1»").arg(args.at(1)));
    return usageError(QStringLiteral("неизвестное действие «%1»: нужно list или add").arg(action));
}

}  // namespace quill::cli
