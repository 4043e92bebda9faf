// count and export: the frequency list of a text file, as the word list
// window shows it, and the frequency dictionary that its save button writes.
#include <unistd.h>

#include <QJsonArray>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "frequency/FrequencyExport.h"
#include "frequency/KnownForms.h"
#include "frequency/ListItem.h"
#include "frequency/TextSource.h"
#include "frequency/WordCount.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliCommon.h"
#include "tools/cli/CliLearner.h"

namespace quill::cli {
namespace {

// Counts FILE with the known words of the program folder left out, into the
// ranking the list is made of (by the rules of English with `english`).
bool countRanking(const CliContext& c, wordCount* counter, const QString& file, WordRanking* ranking, bool english) {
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
    CountOptions options;
    options.english = english;
    TextCounter text{options};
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
bool countFile(const CliContext& c, wordCount* counter, const QString& file, CountResult* result, bool english) {
    WordRanking ranking;
    if (!countRanking(c, counter, file, &ranking, english))
        return false;
    *result = wordCount::resultOf(ranking);
    return true;
}

// count --english: the known words matched with their dictionary forms too,
// and each item with its "lemma" after the members the plain count has.
int writeEnglishCount(const CliContext& c, wordCount& counter, const WordRanking& ranking, bool forms) {
    Bgn bgn(c.fs);
    Translation translation(c.fs);
    if (!loadDictionaries(c, &bgn, &translation))
        return 1;
    EnglishRules rules;
    rules.sync(translation);
    CountResult result = wordCount::resultOf(ranking);
    leaveOutKnownForms(result, counter.Known, rules);
    const std::vector<RankedWord> ranked = rankedWords(result);
    const std::vector<FormGroup> rows = forms ? groupForms(ranked, rules) : singleGroups(ranked);
    QByteArray line = jsonText({{QStringLiteral("total"), counter.TotalWords},
                                {QStringLiteral("distinct"), ranking.distinct()},
                                {QStringLiteral("listed"), qint64(rows.size())}});
    line.chop(1);
    line += ",\"items\":[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FormGroup& g = rows[i];
        if (i)
            line += ',';
        JsonMembers item{{QStringLiteral("word"), g.word}, {QStringLiteral("count"), g.count}};
        if (forms) {
            item.append({QStringLiteral("text"), formGroupText(g)});
            item.append({QStringLiteral("forms"), QJsonArray::fromStringList(g.forms)});
            item.append({QStringLiteral("lemma"), rules.lemma(g.forms.value(0))});
        } else {
            item.append({QStringLiteral("text"), result.items.at(qsizetype(i))});
            item.append({QStringLiteral("lemma"), rules.lemma(g.word)});
        }
        line += jsonText(item);
    }
    line += ']' + coverageJson(coverageOf(result.knownWords, counter.TotalWords, rowCounts(rows))) + "}\n";
    writeOutput(line);
    return 0;
}

}  // namespace

int runCount(const QStringList& arguments) {
    QStringList args = arguments;
    const bool forms = takeFlag(args, QStringLiteral("--forms"));
    const bool english = takeFlag(args, QStringLiteral("--english"));
    CliContext c;
    int code = 0;
    if (!setUp(args, 1, 1, &c, &code))
        return code;

    wordCount counter(c.fs);
    WordRanking ranking;
    if (!countRanking(c, &counter, args.at(0), &ranking, english))
        return 1;
    if (english)
        return writeEnglishCount(c, counter, ranking, forms);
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
            // Words are letters and apostrophes: nothing to escape.  The
            // item is written straight into the room made for it.
            const QByteArrayView word = ranking.word(i);
            const qsizetype at = line.size();
            line.resize(at + 2 * word.size() + 128);
            char* p = line.data() + at;
            auto put = [&p](std::string_view s) {
                std::memcpy(p, s.data(), s.size());
                p += s.size();
            };
            put(i ? ",{\"word\":\"" : "{\"word\":\"");
            put(std::string_view(word.data(), std::size_t(word.size())));
            put("\",\"count\":");
            p = writeDecimal(quint64(ranking.count(i)), p);
            put(",\"text\":\"");
            p = ranking.writeItemText(i, p, true);
            put("\"}");
            line.truncate(p - line.constData());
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
    const bool english = takeFlag(args, QStringLiteral("--english"));
    CliContext c;
    int code = 0;
    if (!setUp(args, 2, 2, &c, &code))
        return code;

    wordCount counter(c.fs);
    CountResult result;
    if (!countFile(c, &counter, args.at(0), &result, english))
        return 1;

    Bgn bgn(c.fs);
    Translation translation(c.fs);
    if (!loadDictionaries(c, &bgn, &translation))
        return 1;

    return writeResult(c, args.at(1), frequencyDictionary(result.items, translation));
}

}  // namespace quill::cli
