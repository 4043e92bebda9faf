// "Формы вместе" on a million distinct words: each word's key from the real
// dictionaries beside the benchmark (a lookup, and the suffix rules' lookups
// for a word without an entry), then the groups ranked.
//
// A process of its own, measured once: the grouping makes and frees a
// million strings, so what ran before it in the same process (a million list
// items freed, an earlier grouping) moved its time by a factor of two.  Run
// the program several times for a spread, one benchmark a process:
//   for i in 1 2 3; do build/bin/bench_forms --benchmark_filter='Together$'; done
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <memory>

#include "bench/MillionWords.h"
#include "bench/ProgramFolder.h"
#include "dictionary/Translation.h"
#include "frequency/WordForms.h"
#include "platform/FileSystem.h"

namespace {

// The English-Russian dictionary beside the benchmark, loaded as the program
// loads it; null (and the benchmark skipped) when there is none.
struct Dictionary {
    quill::FileSystem fs{quill::DriveTable()};
    quill::Translation t{fs};
};

std::unique_ptr<Dictionary> dictionaryBeside(benchmark::State& state) {
    auto d = std::make_unique<Dictionary>();
    if (!QFile::exists(quill::bench::mapProgramFolder(d->fs) + QStringLiteral("/vocE-R"))) {
        state.SkipWithError("no vocE-R beside the benchmark");
        return nullptr;
    }
    d->t.reload(1);
    return d;
}

void BM_FormsTogether(benchmark::State& state) {
    const std::unique_ptr<Dictionary> d = dictionaryBeside(state);
    if (!d)
        return;
    quill::Translation& t = d->t;
    const quill::WordRanking& r = quill::bench::millionWordsRanking();
    std::vector<quill::RankedWord> words;
    words.reserve(std::size_t(r.size()));
    for (qsizetype i = 0; i < r.size(); ++i)
        words.push_back({QString::fromLatin1(r.word(i)), r.count(i), qint32(r.firstSeen(i))});
    for (auto _ : state) {
        const std::vector<quill::FormGroup> groups = quill::groupForms(words, t);
        benchmark::DoNotOptimize(groups.data());
    }
    state.counters["words"] = double(words.size());
}
BENCHMARK(BM_FormsTogether)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same straight from the count, as the window's worker and count --forms
// group: no string per word kept, the groups held compactly.  Run it in a
// process of its own too (--benchmark_filter=FromTheCount).
void BM_FormsTogetherFromTheCount(benchmark::State& state) {
    const std::unique_ptr<Dictionary> d = dictionaryBeside(state);
    if (!d)
        return;
    quill::Translation& t = d->t;
    const quill::WordRanking& r = quill::bench::millionWordsRanking();
    // The count lives as long as the process: the groups hold it without owning it.
    const std::shared_ptr<const quill::WordRanking> held(std::shared_ptr<void>(), &r);
    for (auto _ : state) {
        quill::LookupState lookups = t.lookupState();
        const quill::GroupedForms groups = quill::groupRankingForms(held, nullptr, t.table(), &lookups);
        benchmark::DoNotOptimize(groups.size());
    }
    state.counters["words"] = double(r.size());
}
BENCHMARK(BM_FormsTogetherFromTheCount)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
