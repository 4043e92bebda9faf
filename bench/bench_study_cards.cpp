// The sentence search and the cards file: an English text of the licence
// texts on the machine, and a text of one word of tens of megabytes (a card
// holds that word twice).  Peak memory is read from the process, one
// benchmark a run, e.g.
//   /usr/bin/time -v bench_study_cards --benchmark_filter=OneWord
//   bench_study_cards --benchmark_filter='CardsFile/100/0'   (peak_rss_MB)
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>

#include "dictionary/Translation.h"
#include "frequency/StudyCards.h"
#include "platform/FileSystem.h"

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

double peakMegabytes() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The window's whole path from a text file to the cards file on the disk:
// the text read again, its sentences, the file written as it is made.  The
// text is range(0) megabytes of one word (range(1) 0) or of "word " again and
// again (1); the list's row holds the word as the window's list does.
// peak_rss_MB is the process's peak, rows_MB the peak before the cards.
void BM_CardsFile(benchmark::State& state) {
    QTemporaryDir dir;
    quill::DriveTable drives;
    drives.map(u'C', dir.path());
    const quill::FileSystem fs(drives);
    const qsizetype size = qsizetype(state.range(0)) << 20;
    const bool oneWord = state.range(1) == 0;
    {
        // Written a megabyte at a time, so the text is not in the figures.
        const QByteArray piece = oneWord ? QByteArray(1 << 20, 'a') : QByteArray("word ").repeated((1 << 20) / 5 + 1);
        QFile f(fs.toHost(QStringLiteral("C:\\text.txt")));
        bool ok = f.open(QIODevice::WriteOnly);
        for (qsizetype at = 0; ok && at < size; at += piece.size())
            ok = f.write(piece.constData(), std::min(piece.size(), size - at)) > 0;
        if (!ok) {
            state.SkipWithError("the text could not be written");
            return;
        }
    }
    std::vector<quill::FormGroup> rows(1);
    rows[0].word = oneWord ? QString(size, QLatin1Char('a')) : QStringLiteral("word");  // 2 bytes a letter
    rows[0].key = rows[0].word;
    rows[0].count = oneWord ? 1 : size / 5;
    rows[0].forms = {rows[0].word};
    quill::Translation translation(fs);
    const double before = peakMegabytes();
    for (auto _ : state) {
        const QString text = QStringLiteral("C:\\text.txt");
        const quill::Result<std::vector<quill::StudyCard>> cards =
            quill::studyCardsOfTextFile(fs, text, rows, rows[0].count, translation);
        const quill::Outcome written =
            cards
                ? fs.replaceFile(QStringLiteral("C:\\cards.txt"),
                                 [&](quill::FileSink& sink) { return quill::writeStudyCardsFile(*cards, text, sink); })
                : cards.outcome();
        if (!written)
            state.SkipWithError(written.message().toStdString().c_str());
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["text_MB"] = double(size >> 20);
    state.counters["rows_MB"] = before;
    state.counters["peak_rss_MB"] = peakMegabytes();
    state.counters["cards_MB"] = double(QFileInfo(fs.toHost(QStringLiteral("C:\\cards.txt"))).size()) / (1 << 20);
}
BENCHMARK(BM_CardsFile)->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
