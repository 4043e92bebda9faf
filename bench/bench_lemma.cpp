// English rules over the real English-Russian dictionary (bin/vocE-R, built
// from mueller7-dict): the headword index read once per load (time, memory,
// forms named by the articles), a dictionary form per distinct word without
// and with the cache, and suggestions for a misspelt word.
#include <benchmark/benchmark.h>

#include <QFile>
#include <memory>

#include "english/EnglishRules.h"
#include "platform/FileSystem.h"

namespace {

using namespace quill;

// The real dictionary, its headword index and the word list, built once and shared by every
// benchmark below; when vocE-R cannot be opened, `loaded` stays false and `index` stays null, so
// each benchmark must check `loaded` before touching `index`.
struct Real {
    FileSystem fs{DriveTable()};
    Translation translation{fs};
    bool loaded = false;
    // One stems object is shared by the lemma benchmarks that use Hunspell.
    std::shared_ptr<HunspellStems> stems = std::make_shared<HunspellStems>();
    std::unique_ptr<HeadwordIndex> index;
    QStringList words;  // distinct words: headwords and their regular forms

    Real() {
        QFile f(QStringLiteral(QUILL_BUILT_VOC_ER));
        if (!f.open(QIODevice::ReadOnly))
            return;
        // `loaded` follows the outcome of `reloadBytes`; the index is still built from whatever
        // table that left behind.
        loaded = bool(translation.reloadBytes(f.readAll()));
        index = std::make_unique<HeadwordIndex>(translation.table());
        const QStringList keys = index->keys();
        // Every fourth headword, each with three regular endings added. For example, 100 keys give
        // 25 headwords and 100 words, and "walk" yields walk, walks, walked and walking.
        for (qsizetype i = 0; i < keys.size(); i += 4) {
            const QString& k = keys[i];
            words << k << k + QLatin1String("s") << k + QLatin1String("ed") << k + QLatin1String("ing");
        }
    }
};

// A function-local static: the first benchmark to call this pays for reading the file and building
// the index, and later calls reuse it.
Real& real() {
    static Real r;
    return r;
}

void BM_HeadwordIndexBuild(benchmark::State& state) {
    Real& r = real();
    if (!r.loaded) {
        state.SkipWithError("bin/vocE-R was not built");
        return;
    }
    std::size_t bytes = 0;
    qsizetype forms = 0;
    for (auto _ : state) {
        // The index is built inside the loop so that each iteration times a full build; the
        // reported size and form count come from the last build.
        HeadwordIndex index(r.translation.table());
        bytes = index.approximateBytes();
        forms = index.formCount();
        benchmark::DoNotOptimize(forms);
    }
    // The entry count is taken as `VocTop + 1`.
    state.counters["entries"] = double(r.translation.VocTop + 1);
    state.counters["forms"] = double(forms);
    state.counters["MiB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_HeadwordIndexBuild)->Unit(benchmark::kMillisecond);

// Each distinct word worked out anew (what the first occurrence of a word
// costs), with Hunspell and with the suffix rules alone.
void lemmaPerWord(benchmark::State& state, bool hunspell) {
    Real& r = real();
    if (!r.loaded) {
        state.SkipWithError("bin/vocE-R was not built");
        return;
    }
    // Passing null instead of the stems gives the suffix-rules-alone case; `computeLemma` is
    // called directly so that every word is worked out anew.
    DictionaryForms forms(*r.index, hunspell ? r.stems.get() : nullptr);
    for (auto _ : state)
        for (const QString& w : r.words)
            benchmark::DoNotOptimize(forms.computeLemma(w));
    // One item is one word, so each iteration counts `words.size()` items.
    state.SetItemsProcessed(state.iterations() * r.words.size());
}
void BM_LemmaPerDistinctWord(benchmark::State& state) {
    lemmaPerWord(state, true);
}
void BM_LemmaPerDistinctWordSuffixRulesAlone(benchmark::State& state) {
    lemmaPerWord(state, false);
}
BENCHMARK(BM_LemmaPerDistinctWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LemmaPerDistinctWordSuffixRulesAlone)->Unit(benchmark::kMillisecond);

// Every later occurrence: a hash lookup in the cache.
void BM_LemmaCached(benchmark::State& state) {
    Real& r = real();
    if (!r.loaded) {
        state.SkipWithError("bin/vocE-R was not built");
        return;
    }
    // This first untimed pass fills the cache, so the timed loop below sees only repeat
    // occurrences.
    DictionaryForms forms(*r.index, r.stems.get());
    for (const QString& w : r.words)
        forms.lemma(w);
    for (auto _ : state)
        for (const QString& w : r.words)
            benchmark::DoNotOptimize(forms.lemma(w));
    state.SetItemsProcessed(state.iterations() * r.words.size());
}
BENCHMARK(BM_LemmaCached)->Unit(benchmark::kMillisecond);

void BM_Suggestions(benchmark::State& state) {
    Real& r = real();
    if (!r.loaded) {
        state.SkipWithError("bin/vocE-R was not built");
        return;
    }
    // Built once, outside the timed loop; BM_SuggestionsIndexBuild times this construction on its
    // own.
    const Suggestions suggestions(*r.index);
    const QStringList misspelt = {QStringLiteral("recieve"), QStringLiteral("definately"), QStringLiteral("seperate"),
                                  QStringLiteral("occured"), QStringLiteral("untill"),     QStringLiteral("wich"),
                                  QStringLiteral("beleive"), QStringLiteral("acommodate")};
    for (auto _ : state)
        for (const QString& w : misspelt)
            benchmark::DoNotOptimize(suggestions.near(w));
    // Eight misspelt words per iteration.
    state.SetItemsProcessed(state.iterations() * misspelt.size());
}
BENCHMARK(BM_Suggestions)->Unit(benchmark::kMicrosecond);

void BM_SuggestionsIndexBuild(benchmark::State& state) {
    Real& r = real();
    if (!r.loaded) {
        state.SkipWithError("bin/vocE-R was not built");
        return;
    }
    // Only the construction is timed; passing the address to DoNotOptimize keeps the object from
    // being optimised away.
    for (auto _ : state) {
        Suggestions s(*r.index);
        benchmark::DoNotOptimize(&s);
    }
}
BENCHMARK(BM_SuggestionsIndexBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
