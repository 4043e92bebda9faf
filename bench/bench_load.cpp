// Loading a dictionary file of several megabytes, next to just reading its
// bytes: how much the parse and the table add to the one whole-file read.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "bench/ProgramFolder.h"
#include "dictionary/Translation.h"
#include "platform/FileSystem.h"

namespace {

using namespace quill;

// About 8 MB: 160,000 lines of a short key, a Tab and a translation of
// Cyrillic words, CR LF, about the shape of the real English-Russian file.
struct Fixture {
    QTemporaryDir dir;
    FileSystem fs{DriveTable()};
    qint64 bytes = 0;

    Fixture() {
        fs.drives().map(u'C', dir.path());
        fs.setProgramFolder(QStringLiteral("C:\\"));
        std::mt19937 rng(1251);
        std::uniform_int_distribution<int> len(3, 10), latin('a', 'z'), cyr(0xE0, 0xFF), words(2, 8);
        QByteArray file;
        file.reserve(9 << 20);
        for (int i = 0; i < 160000; ++i) {
            for (int k = len(rng); k > 0; --k)
                file += char(latin(rng));
            file += "\tn ";
            for (int w = words(rng); w > 0; --w) {
                for (int k = len(rng); k > 0; --k)
                    file += char(cyr(rng));
                file += w > 1 ? ", " : "";
            }
            file += "\r\n";
        }
        QFile f(dir.filePath(QStringLiteral("vocE-R")));
        if (f.open(QIODevice::WriteOnly))
            f.write(file);
        bytes = file.size();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ReadDictionaryBytes(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        const QByteArray content = f.fs.readFile(QStringLiteral("C:\\vocE-R")).value();
        benchmark::DoNotOptimize(content.data());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_ReadDictionaryBytes)->Unit(benchmark::kMillisecond);

void BM_LoadVocFile(benchmark::State& state) {
    Fixture& f = fixture();
    Translation t(f.fs);
    for (auto _ : state) {
        t.reload(2);
        benchmark::DoNotOptimize(t.VocTable.data());
    }
    state.counters["entries"] = double(t.VocTop + 1);
    state.counters["MB"] = double(f.bytes) / 1e6;
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_LoadVocFile)->Unit(benchmark::kMillisecond);

// The real dictionaries beside this program (build/bin/vocE-R, vocR-E):
// loading both against reading their bytes (goal: loading <= 2 x reading).
struct RealFolder {
    FileSystem fs{DriveTable()};
    bool present = false;
    RealFolder() {
        const QString folder = bench::mapProgramFolder(fs);
        present =
            QFile::exists(folder + QStringLiteral("/vocE-R")) && QFile::exists(folder + QStringLiteral("/vocR-E"));
    }
};

RealFolder& realFolder() {
    static RealFolder f;
    return f;
}

void BM_ReadRealDictionaries(benchmark::State& state) {
    RealFolder& f = realFolder();
    if (!f.present) {
        state.SkipWithError("no vocE-R / vocR-E beside the benchmark");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray a = f.fs.readFile(QStringLiteral("C:\\vocE-R")).value();
        const QByteArray b = f.fs.readFile(QStringLiteral("C:\\vocR-E")).value();
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
        bytes = a.size() + b.size();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ReadRealDictionaries)->Unit(benchmark::kMillisecond);

void BM_LoadRealDictionaries(benchmark::State& state) {
    RealFolder& f = realFolder();
    if (!f.present) {
        state.SkipWithError("no vocE-R / vocR-E beside the benchmark");
        return;
    }
    for (auto _ : state) {
        Translation t(f.fs);
        t.LoadVocabularies(1);
        benchmark::DoNotOptimize(t.VocTable.data());
    }
}
BENCHMARK(BM_LoadRealDictionaries)->Unit(benchmark::kMillisecond);

// The key filter that grouping a list by forms reads once per load (made on
// its first use, never by a lookup): its cost beside the load above.
void BM_KeyFilterOfRealDictionaries(benchmark::State& state) {
    RealFolder& f = realFolder();
    if (!f.present) {
        state.SkipWithError("no vocE-R / vocR-E beside the benchmark");
        return;
    }
    Translation t(f.fs);
    t.LoadVocabularies(1);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const VocKeyFilter filter(t.table());
        bytes = filter.bytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["entries"] = double(t.VocTop + 1);
    state.counters["KiB"] = double(bytes) / 1024;
}
BENCHMARK(BM_KeyFilterOfRealDictionaries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
