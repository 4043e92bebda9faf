// A known-words file of 10 million words (about 99 MB): what loading it into
// the KnownIndex costs (every count and every `known list` of the companion
// starts with it), the known test on it, and walking it as `known list`
// does.  Peak memory is reported as the counter "peak_rss_MB" (the
// process's high-water mark, fixture included).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "frequency/KnownWords.h"
#include "platform/FileSystem.h"

namespace {

using namespace quill;

constexpr int kWords = 10'000'000;

// Words of 3 to 14 Latin letters, first letters and case mixed, every tenth
// one repeated from earlier: about 9.9 bytes a word with its space.
struct Fixture {
    QTemporaryDir dir;
    FileSystem fs{DriveTable()};
    qint64 bytes = 0;
    std::vector<QByteArray> probes;

    Fixture() {
        fs.drives().map(u'C', dir.path());
        fs.setProgramFolder(QStringLiteral("C:\\"));
        std::mt19937 rng(2026);
        std::uniform_int_distribution<int> len(3, 14), letter('a', 'z'), caps(0, 9);
        QByteArray file;
        file.reserve(qsizetype(kWords) * 10);
        std::vector<qsizetype> starts;
        starts.reserve(kWords);
        for (int i = 0; i < kWords; ++i) {
            starts.push_back(file.size());
            if (i % 10 == 9) {
                const qsizetype from = starts[std::size_t(rng() % std::size_t(i))];
                file += file.mid(from, file.indexOf(' ', from) - from + 1);
                continue;
            }
            for (int k = len(rng); k > 0; --k)
                file += char(k > 1 || caps(rng) ? letter(rng) : letter(rng) - 32);
            file += ' ';
        }
        for (int i = 0; i < 1000; ++i) {
            const qsizetype from = starts[std::size_t(rng() % starts.size())];
            probes.push_back(file.mid(from, file.indexOf(' ', from) - from));
            probes.push_back(probes.back() + "q");  // most likely not known
        }
        QFile f(dir.filePath(QStringLiteral("known")));
        if (f.open(QIODevice::WriteOnly))
            f.write(file);
        bytes = file.size();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

double peakMegabytes() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void BM_LoadKnownWords(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        KnownIndex index;
        if (!loadKnownWords(f.fs, index))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(index.count('a'));
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK(BM_LoadKnownWords)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KnownTest(benchmark::State& state) {
    Fixture& f = fixture();
    KnownIndex index;
    if (!loadKnownWords(f.fs, index))
        state.SkipWithError("load failed");
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.contains(QByteArrayView(f.probes[i])));
        i = (i + 1) % f.probes.size();
    }
    state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK(BM_KnownTest);

// What `known list` does after the load: every word once, letter by letter.
void BM_ListKnownWords(benchmark::State& state) {
    Fixture& f = fixture();
    KnownIndex index;
    if (!loadKnownWords(f.fs, index))
        state.SkipWithError("load failed");
    for (auto _ : state) {
        qint64 out = 0;
        for (int letter = 'a'; letter <= 'z'; ++letter) {
            for (int row = 0; row < index.count(letter); ++row) {
                if (index.isFirstCopy(letter, row))
                    out += index.word(letter, row).toUtf8().size() + 1;
            }
        }
        benchmark::DoNotOptimize(out);
    }
    state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK(BM_ListKnownWords)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
