// count --forms and the coverage members of count; cards: study cards from a
// text.
#include <QJsonArray>
#include <memory>

#include "frequency/KnownForms.h"
#include "frequency/StudyCards.h"
#include "frequency/TextSource.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliLearner.h"

namespace quill::cli {

bool takeFlag(QStringList& args, const QString& flag) {
    bool taken = false;
    for (qsizetype i = 0; i < optionsEnd(args);) {
        if (args.at(i) == flag) {
            args.remove(i);
            taken = true;
        } else {
            ++i;
        }
    }
    return taken;
}

bool readKnownWords(const CliContext& c, wordCount* counter) {
    counter->Known.clear(100);
    const QString path = counter->knownPath();
    if (!c.fs.fileExists(path))
        return true;
    const Result<QByteArray> bytes = c.fs.readFile(path);
    if (!bytes) {
        printEngineError(c, bytes.message());
        return false;
    }
    counter->loadKnownBytes(*bytes);
    return true;
}

QByteArray coverageJson(const Coverage& coverage) {
    auto orNull = [](const std::optional<qint64>& n) { return n ? QJsonValue(*n) : QJsonValue(QJsonValue::Null); };
    QByteArray members = jsonText(
        {{QStringLiteral("known"), coverage.known},
         {QStringLiteral("coverage"), coverage.share ? QJsonValue(*coverage.share) : QJsonValue(QJsonValue::Null)},
         {QStringLiteral("to_95"), orNull(coverage.to95)},
         {QStringLiteral("to_98"), orNull(coverage.to98)}});
    // "{...}" becomes ",..." to follow the members before it.
    members[0] = ',';
    members.chop(1);
    return members;
}

int runCards(const QStringList& arguments) {
    QStringList args = arguments;
    const bool forms = takeFlag(args, QStringLiteral("--forms"));
    const bool english = takeFlag(args, QStringLiteral("--english"));
    qint64 top = -1;
    std::optional<QString> topValue;
    int code = 0;
    if (!takeOption(args, QStringLiteral("--top"), &topValue, &code))
        return code;
    if (topValue) {
        bool ok = false;
        top = topValue->toLongLong(&ok);
        if (!ok || top < 1)
            return usageError(QStringLiteral("--top ждёт целое число больше нуля, а не «%1»").arg(*topValue));
    }
    CliContext c;
    if (!setUp(args, 2, 2, &c, &code))
        return code;

    wordCount counter(c.fs);
    if (!readKnownWords(c, &counter))
        return 1;
    // Each stage's input is dropped once the next is made, so a text costs
    // about itself and its cards, whatever its words.  A text file is read
    // again for the sentences, so its bytes are not held beside the words
    // of the count; standard input and a book's text serve both.
    Result<std::optional<QByteArray>> book = isStandardStream(args.at(0))
                                                 ? std::optional<QByteArray>()
                                                 : readBook(args.at(0), args.at(0), CountOptions{}, &c.fs.calls());
    if (!book) {
        printError(book.message());
        return 1;
    }
    QByteArray bytes;
    if (book->has_value())
        bytes = std::move(**book);
    else if (!readInput(c, args.at(0), &bytes))
        return 1;
    // The words straight from the count: list item texts of its words (as
    // long as the text for a text of one word) are never made.
    CountOptions options;
    options.english = english;
    Result<WordRanking> counted = TextCounter(options).countBytes(bytes, &counter.Known);
    WordRanking ranking = counted ? std::move(counted).value() : WordRanking();
    counter.TotalWords = ranking.total();
    const bool readAgain = !book->has_value() && !isStandardStream(args.at(0));
    if (readAgain)
        bytes = QByteArray();

    Bgn bgn(c.fs);
    Translation translation(c.fs);
    if (!loadDictionaries(c, &bgn, &translation))
        return 1;
    // With the English rules, a word whose dictionary form is known is left
    // out too, and each card is a dictionary form with the forms met.
    std::unique_ptr<EnglishRules> rules;
    std::vector<RankedWord> ranked = rankedWords(ranking);
    ranking = WordRanking();
    if (english) {
        rules = englishRules();
        rules->sync(translation);
    }
    std::vector<FormGroup> rows = rules   ? englishCardRows(std::move(ranked), translation, *rules, &counter.Known)
                                  : forms ? groupForms(ranked, translation)
                                          : singleGroups(ranked);
    std::vector<RankedWord>().swap(ranked);
    if (top >= 0 && qint64(rows.size()) > top)
        rows.resize(std::size_t(top));

    if (readAgain && !readInput(c, args.at(0), &bytes))
        return 1;
    // The sentences are searched in the bytes themselves where they are the
    // text's characters, else in the text decoded (and the bytes dropped).
    // The text goes as soon as the sentences are out, and the file is
    // written as it is made: the cards are all that is left to hold.
    std::vector<StudyCard> cards =
        studyCards(rows, SentenceText::ofFileBytes(std::move(bytes)), counter.TotalWords, translation, rules.get());
    std::vector<FormGroup>().swap(rows);
    const QString textName = isStandardStream(args.at(0)) ? QString() : args.at(0);
    return writeResult(c, args.at(1), [&](FileSink& sink) { return writeStudyCardsFile(cards, textName, sink); });
}

}  // namespace quill::cli
