// count and export: the frequency list of a text file, as the word list
// window shows it, and the frequency dictionary that its save button writes.
#include <unistd.h>

#include <cstdio>

#include "frequency/FrequencyExport.h"
#include "frequency/TextSource.h"
#include "frequency/WordCount.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliCommon.h"
#include "tools/cli/CliLearner.h"

namespace quill::cli {
namespace {

// Counts FILE with the known words of the program folder left out, into the
// ranking the list is made of.
bool countRanking(const CliContext& c, wordCount* counter, const QString& file, WordRanking* ranking) {
    if (!readKnownWords(c, counter))
        return false;
    // Standard input is streamed block by block (a regular file there is
    // counted as a file); a file named on the command line is opened by
    // exactly the path given.
    const bool input = isStandardStream(file);
    int fd = STDIN_FILENO;
    if (!input) {
        const Result<int> opened = c.fs.openHostForReading(file);
        if (!opened) {
            printError(opened.message());
            return false;
        }
        fd = *opened;
    }
    TextCounter text{CountOptions{}};
    QString error;
    // A book's extracted text is counted as a text file's bytes are; "-"
    // and plain text files go straight to the count.
    QByteArray book;
    const BookRead read = input ? BookRead::Plain : readBook(file, file, CountOptions{}, &book, &error);
    const CountStatus status = read == BookRead::Failed ? CountStatus::Failed
                               : read == BookRead::Done ? text.countBytes(book, &counter->Known, ranking)
                               : input ? text.countInput(fd, standardInputName(), &counter->Known, ranking, &error)
                                       : text.countDescriptor(fd, file, &counter->Known, ranking, &error);
    if (!input)
        ::close(fd);
    if (status != CountStatus::Done) {
        printError(error);
        return false;
    }
    counter->TotalWords = ranking->total();
    return true;
}

// Counts FILE with the known words of the program folder left out.
bool countFile(const CliContext& c, wordCount* counter, const QString& file, CountResult* result) {
    WordRanking ranking;
    if (!countRanking(c, counter, file, &ranking))
        return false;
    *result = wordCount::resultOf(ranking);
    return true;
}

}  // namespace

int runCount(const QStringList& arguments) {
    QStringList args = arguments;
    const bool forms = takeFlag(args, QStringLiteral("--forms"));
    CliContext c;
    int code = 0;
    if (!setUp(args, 1, 1, &c, &code))
        return code;

    wordCount counter(c.fs);
    WordRanking ranking;
    if (!countRanking(c, &counter, args.at(0), &ranking))
        return 1;
    // The list with forms together; the plain list is written straight from
    // the ranking, each item's text built once.
    std::vector<FormGroup> rows;
    if (forms) {
        const CountResult result = wordCount::resultOf(ranking);
        if (!formRows(c, result, &rows))
            return 1;
    }
    const qsizetype listed = forms ? qsizetype(rows.size()) : ranking.size();

    // One JSON object whose items keep the member order word, count, text.
    // A list has tens of thousands of items, so they are written directly
    // rather than through a JSON document each.
    QByteArray line = jsonText({{QStringLiteral("total"), counter.TotalWords},
                                {QStringLiteral("distinct"), ranking.distinct()},
                                {QStringLiteral("listed"), qint64(listed)}});
    line.chop(1);
    line += ",\"items\":[";
    std::vector<qint64> counts;
    if (forms) {
        line += formItemsJson(rows);
        counts = rowCounts(rows);
    } else {
        // Written out a megabyte at a time, so a list of a million words
        // never stands whole in memory beside the ranking.
        constexpr qsizetype kFlush = qsizetype(1) << 20;
        line.reserve(kFlush + 256);
        counts.reserve(std::size_t(ranking.size()));
        for (qsizetype i = 0; i < ranking.size(); ++i) {
            // Words are letters and apostrophes: nothing to escape.
            const QByteArrayView word = ranking.word(i);
            line += i ? ",{\"word\":\"" : "{\"word\":\"";
            line.append(word.data(), word.size());
            line += "\",\"count\":";
            line += QByteArray::number(ranking.count(i));
            line += ",\"text\":\"";
            ranking.appendItemText(i, &line, true);
            line += "\"}";
            counts.push_back(ranking.count(i));
            if (line.size() >= kFlush) {
                writeOutput(line);
                line.resize(0);  // keeps the reserved megabyte (clear() frees it)
            }
        }
    }
    line += ']' + coverageJson(coverageOf(ranking.knownWords(), counter.TotalWords, counts)) + "}\n";
    writeOutput(line);
    return 0;
}

int runExport(const QStringList& arguments) {
    QStringList args = arguments;
    CliContext c;
    int code = 0;
    if (!setUp(args, 2, 2, &c, &code))
        return code;

    wordCount counter(c.fs);
    CountResult result;
    if (!countFile(c, &counter, args.at(0), &result))
        return 1;

    Bgn bgn(c.fs);
    Translation translation(c.fs);
    if (!loadDictionaries(c, &bgn, &translation))
        return 1;

    return writeResult(c, args.at(1), frequencyDictionary(result.items, translation));
}

}  // namespace quill::cli
