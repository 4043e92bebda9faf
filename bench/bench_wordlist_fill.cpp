// Filling the word list window's list with a million distinct words: the
// widget-item list box against the list that reads its rows straight from the
// count ("Формы вместе" on the same words is bench_forms, a process of its
// own).  Run on the offscreen platform:
//
//   QT_QPA_PLATFORM=offscreen bench_wordlist_fill
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/MillionWords.h"
#include "frequency/TextCount.h"
#include "frequency/WordCount.h"
#include "platform/ui/Controls.h"

namespace {

const quill::WordRanking& ranking() {
    return quill::bench::millionWordsRanking();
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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
