// count --forms and the coverage members of count; cards: study cards from a
// text.
#include <QJsonArray>

#include "frequency/PlainText.h"
#include "frequency/StudyCards.h"
#include "frequency/TextSource.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliLearner.h"

namespace quill::cli {

bool takeFlag(QStringList& args, const QString& flag) {
    return args.removeAll(flag) > 0;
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

bool formRows(const CliContext& c, const CountResult& result, std::vector<FormGroup>* rows) {
    Bgn bgn(c.fs);
    Translation translation(c.fs);
    if (!loadDictionaries(c, &bgn, &translation))
        return false;
    *rows = groupForms(rankedWords(result), translation);
    return true;
}

QByteArray formItemsJson(const std::vector<FormGroup>& rows) {
    QByteArray out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FormGroup& g = rows[i];
        if (i)
            out += ',';
        out += jsonText({{QStringLiteral("word"), g.word},
                         {QStringLiteral("count"), g.count},
                         {QStringLiteral("text"), formGroupText(g)},
                         {QStringLiteral("forms"), QJsonArray::fromStringList(g.forms)}});
    }
    return out;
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
    qint64 top = -1;
    const qsizetype at = args.indexOf(QStringLiteral("--top"));
    if (at >= 0) {
        bool ok = false;
        top = at + 1 < args.size() ? args.at(at + 1).toLongLong(&ok) : 0;
        if (!ok || top < 1)
            return usage();
        args.remove(at, 2);
    }
    CliContext c;
    int code = 0;
    if (!setUp(args, 2, 2, &c, &code))
        return code;

    wordCount counter(c.fs);
    if (!readKnownWords(c, &counter))
        return 1;
    // One read serves the count and the sentences.  Each stage's input is
    // dropped once the next is made, so a text costs about itself and its
    // cards, whatever its words.
    QByteArray bytes;
    QString bookError;
    const BookRead book = isStandardStream(args.at(0))
                              ? BookRead::Plain
                              : readBook(args.at(0), args.at(0), CountOptions{}, &bytes, &bookError);
    if (book == BookRead::Failed) {
        printError(bookError);
        return 1;
    }
    if (book == BookRead::Plain && !readInput(c, args.at(0), &bytes))
        return 1;
    CountResult result = counter.countBytes(bytes);

    Bgn bgn(c.fs);
    Translation translation(c.fs);
    if (!loadDictionaries(c, &bgn, &translation))
        return 1;
    std::vector<RankedWord> ranked = rankedWords(result);
    result = CountResult();
    std::vector<FormGroup> rows = forms ? groupForms(ranked, translation) : singleGroups(ranked);
    std::vector<RankedWord>().swap(ranked);
    if (top >= 0 && qint64(rows.size()) > top)
        rows.resize(std::size_t(top));

    QString text = decodePlainText(bytes);
    bytes = QByteArray();
    std::vector<StudyCard> cards = studyCards(rows, text, counter.TotalWords, translation);
    text = QString();
    std::vector<FormGroup>().swap(rows);
    const QByteArray file = studyCardsFile(cards);
    std::vector<StudyCard>().swap(cards);
    return writeResult(c, args.at(1), file);
}

}  // namespace quill::cli
