// The cost of one keystroke in the entry box: the whole request,
// lookup, a full 500-item completion list and the suffix rules, on a table of
// 100,000 entries.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>

#include "bench/ProgramFolder.h"
#include "dictionary/Translation.h"
#include "platform/FileSystem.h"
#include "platform/TextCompare.h"

namespace {

using namespace quill;

// 100,000 sorted keys: random words plus 1,000 that begin with "inter", so
// that typing "inter" fills the list to its limit.
struct Fixture {
    FileSystem fs{DriveTable()};
    Translation t{fs};

    Fixture() {
        std::mt19937 rng(1251);
        std::uniform_int_distribution<int> len(3, 10), latin('a', 'z');
        std::set<QByteArray> keys;
        auto word = [&] {
            QByteArray w;
            for (int k = len(rng); k > 0; --k)
                w += char(latin(rng));
            return w;
        };
        keys.insert("inter");
        keys.insert("walk");
        while (keys.size() < 1000)
            keys.insert("inter" + word());
        while (keys.size() < 100000)
            keys.insert(word());
        std::vector<QByteArray> sorted(keys.begin(), keys.end());
        std::sort(sorted.begin(), sorted.end(), [](const QByteArray& a, const QByteArray& b) {
            return compareText(QString::fromLatin1(a), QString::fromLatin1(b)) < 0;
        });
        QByteArray file;
        for (const QByteArray& k : sorted)
            file += k + "\tv \xEF\xE5\xF0\xE5\xE2\xEE\xE4 " + k + "\r\n";
        if (!t.LoadVocBytes(file))
            std::abort();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void keystroke(benchmark::State& state, const QString& typed) {
    Fixture& f = fixture();
    QStringList items;
    for (auto _ : state) {
        TranslateResult r = f.t.request(typed, int(typed.size()), QStringLiteral("Both"));
        items = qtTexts(r.completions.items);  // as the window shows them
        benchmark::DoNotOptimize(r.text.data());
    }
    state.counters["items"] = double(items.size());
    state.counters["entries"] = double(f.t.VocTop + 1);
}

// A found word whose list holds the full 500 items.
void BM_KeystrokeFullList(benchmark::State& state) {
    keystroke(state, QStringLiteral("inter"));
}
BENCHMARK(BM_KeystrokeFullList)->Unit(benchmark::kMicrosecond);

// A missing word that goes through the suffix rules (walking -> walk).
void BM_KeystrokeSuffixRule(benchmark::State& state) {
    keystroke(state, QStringLiteral("walking"));
}
BENCHMARK(BM_KeystrokeSuffixRule)->Unit(benchmark::kMicrosecond);

// The real English-Russian dictionary beside this program: "un" fills the
// list to its 500 items.
void BM_KeystrokeRealDictionary(benchmark::State& state) {
    static FileSystem fs{DriveTable()};
    static Translation t{fs};
    static bool loaded = [] {
        bench::mapProgramFolder(fs);
        return t.LoadVocabularies(1).isEmpty();
    }();
    if (!loaded) {
        state.SkipWithError("no vocE-R / vocR-E beside the benchmark");
        return;
    }
    const QString typed = QStringLiteral("un");
    QStringList items;
    for (auto _ : state) {
        TranslateResult r = t.request(typed, int(typed.size()), QStringLiteral("Both"));
        items = qtTexts(r.completions.items);  // as the window shows them
        benchmark::DoNotOptimize(r.text.data());
    }
    state.counters["items"] = double(items.size());
    state.counters["entries"] = double(t.VocTop + 1);
}
BENCHMARK(BM_KeystrokeRealDictionary)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
