// Filling the word list window's list with a million distinct words: the
// widget-item list box against the list that reads its rows straight from the
// count.  Run on the offscreen platform:
//
//   QT_QPA_PLATFORM=offscreen bench_wordlist_fill
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

#include "dictionary/Translation.h"
#include "frequency/TextCount.h"
#include "frequency/WordCount.h"
#include "frequency/WordForms.h"
#include "platform/FileSystem.h"
#include "platform/ui/Controls.h"

namespace {

constexpr int kWords = 1'000'000;

// A text of kWords distinct words ("a", "b", ... "aa", ...), each once.
const quill::WordRanking& ranking() {
    static const quill::WordRanking r = [] {
        QByteArray text;
        text.reserve(kWords * 6);
        for (int i = 0; i < kWords; ++i) {
            for (int n = i + 1; n > 0; n = (n - 1) / 26)
                text += char('a' + (n - 1) % 26);
            text += ' ';
        }
        quill::WordRanking out;
        quill::TextCounter().countBytes(text, nullptr, &out);
        return out;
    }();
    return r;
}

void BM_ListBoxFill(benchmark::State& state) {
    const quill::WordRanking& r = ranking();
    for (auto _ : state) {
        quill::ListBox list(nullptr, true);
        list.resize(212, 174);
        list.setCountColumn(true);
        list.show();
        list.setUpdatesEnabled(false);
        for (qsizetype i = 0; i < r.size(); ++i)
            list.addItemAt(r.itemText(i));
        list.setUpdatesEnabled(true);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(list.listCount());
        state.PauseTiming();
        list.clear();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(r.size());
}
BENCHMARK(BM_ListBoxFill)->Unit(benchmark::kMillisecond)->Iterations(3);

// The rows of the count, read as the list draws them.
class RankingRows : public quill::RowSource {
public:
    explicit RankingRows(const quill::WordRanking& r) : r_(r) {}
    qsizetype size() const override { return r_.size(); }
    QString text(qsizetype i) const override { return r_.itemText(i); }

private:
    const quill::WordRanking& r_;
};

void BM_LongListBoxFill(benchmark::State& state) {
    const quill::WordRanking& r = ranking();
    quill::LongListBox list(nullptr, true);
    list.resize(212, 174);
    list.setCountColumn(true);
    list.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        list.setSource(std::make_shared<RankingRows>(r));
        list.scrollToBottom();  // lays the rows out and draws the last page
        list.repaint();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(list.listCount());
    }
    state.counters["rows"] = double(list.listCount());
}
BENCHMARK(BM_LongListBoxFill)->Unit(benchmark::kMillisecond);

// "Формы вместе" on the million words: each word's key from the real
// dictionaries beside the benchmark (a lookup, and the suffix rules' lookups
// for a word without an entry), then the groups ranked.  This runs on the
// window's thread when the box is ticked.
void BM_FormsTogether(benchmark::State& state) {
    const QString folder = QCoreApplication::applicationDirPath();
    if (!QFile::exists(folder + QStringLiteral("/vocE-R"))) {
        state.SkipWithError("no vocE-R beside the benchmark");
        return;
    }
    quill::FileSystem fs{quill::DriveTable()};
    fs.drives().map(u'C', folder);
    fs.setProgramFolder(QStringLiteral("C:\\"));
    quill::Translation t(fs);
    t.reload(1);
    const quill::WordRanking& r = ranking();
    std::vector<quill::RankedWord> words;
    for (qsizetype i = 0; i < r.size(); ++i)
        words.push_back({QString::fromLatin1(r.word(i)), r.count(i), qint32(r.firstSeen(i))});
    for (auto _ : state) {
        const std::vector<quill::FormGroup> groups = quill::groupForms(words, t);
        benchmark::DoNotOptimize(groups.data());
    }
    state.counters["words"] = double(words.size());
}
BENCHMARK(BM_FormsTogether)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
