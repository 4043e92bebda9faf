// The sentence search and the cards file: an English text of the licence
// texts on the machine, and a text of one word of tens of megabytes (a card
// holds that word twice).  Peak memory is read from the process, e.g.
//   /usr/bin/time -v bench_study_cards --benchmark_filter=OneWord
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "frequency/StudyCards.h"

namespace {

// The licence texts, repeated to about `megabytes`; a short stand-in when
// the folder is missing.
QString englishText(qint64 megabytes) {
    QString once;
    const QDir dir(QStringLiteral("/usr/share/common-licenses"));
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            once += QString::fromUtf8(f.readAll());
    }
    if (once.isEmpty())
        once = QStringLiteral("The quick brown fox jumps over the lazy dog. Mr. Poe met J. K. Doe!\n\n");
    QString text;
    while (text.size() < megabytes << 20)
        text += once;
    return text;
}

// Each distinct word of the text a row of its own, the way the list gives
// them, up to `rows` of them.
std::vector<QStringList> rowsOf(const QString& text, std::size_t rows) {
    std::vector<QStringList> wanted;
    QSet<QString> seen;
    static const QRegularExpression word(QStringLiteral("[A-Za-z']+"));
    for (auto it = word.globalMatch(text); it.hasNext() && wanted.size() < rows;) {
        const QString w = it.next().captured().toLower();
        if (!seen.contains(w)) {
            seen.insert(w);
            wanted.push_back({w});
        }
    }
    return wanted;
}

void BM_SentencesOfEnglish(benchmark::State& state) {
    const QString text = englishText(state.range(0));
    const std::vector<QStringList> wanted = rowsOf(text, 5000);
    for (auto _ : state) {
        std::vector<quill::SentenceHit> hits = quill::firstSentences(text, wanted);
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
    state.counters["rows"] = double(wanted.size());
}
BENCHMARK(BM_SentencesOfEnglish)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_CardsOfOneWord(benchmark::State& state) {
    const QString text(state.range(0) << 20, QLatin1Char('a'));
    for (auto _ : state) {
        std::vector<quill::StudyCard> cards(1);
        cards[0].word = text;
        cards[0].sentence = quill::firstSentences(text, {{text}}).front();
        const QByteArray file = quill::studyCardsFile(cards);
        benchmark::DoNotOptimize(file.constData());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_CardsOfOneWord)->Name("OneWord")->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
