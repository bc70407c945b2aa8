// Cost of the map engine: loading a shipped map (read, sort, index) and typing through it key by
// key, for everyday words and for one very long word without a break.
#include "engine/transliteration_engine.h"
#include "support/build_paths.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using namespace kv;
using namespace kv::engine;

const std::string HindiMap = (kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls/"
                                                      "KorvelPlus-Hindi-Unicode-KavirelPhonetic.xml")
                                 .string();

const char* const Words[] = {
    "namaste", "hindii",    "bhaarat", "kR^iShNa", "vidyaalay", "pustak", "dhanyavaad", "saMgiit",
    "prem",    "shraddhaa", "duHkh",   "sundar",   "mahaatmaa", "uttar",  "iishvar",    "kitaab",
};

void loadHindi(TransliterationEngine& engine) {
    engine.SetTypingLanguage(1);
    engine.loadLfkMapFile(fromUtf8(HindiMap));
}

void type(TransliterationEngine& engine, char key) {
    const KeyEdits& edits = engine.TransliterateKeyByMap(static_cast<unsigned char>(key));
    benchmark::DoNotOptimize(&edits);
}

void BM_LoadShippedMap(benchmark::State& state) {
    TransliterationEngine engine;
    for (auto _ : state) {
        loadHindi(engine);
        benchmark::DoNotOptimize(engine.lfkMap.MapKeys.data());
    }
    state.counters["keys"] = static_cast<double>(engine.lfkMap.MapKeys.size() - 1);
}
BENCHMARK(BM_LoadShippedMap)->Unit(benchmark::kMillisecond);

void BM_TypeWords(benchmark::State& state) {
    TransliterationEngine engine;
    loadHindi(engine);
    std::int64_t keys = 0;
    for (auto _ : state) {
        for (const char* word : Words) {
            engine.ResetMapKeyBuffer();
            for (const char* k = word; *k; ++k)
                type(engine, *k);
            keys += static_cast<std::int64_t>(std::char_traits<char>::length(word));
        }
    }
    state.SetItemsProcessed(keys);
}
BENCHMARK(BM_TypeWords);

// A word of state.range(0) keys typed without a break: the cost per key must not grow with it.
void BM_LongWord(benchmark::State& state) {
    TransliterationEngine engine;
    loadHindi(engine);
    const std::string syllables = "kaatamaanasaa";
    for (auto _ : state) {
        engine.ResetMapKeyBuffer();
        for (std::int64_t i = 0; i < state.range(0); ++i)
            type(engine, syllables[static_cast<std::size_t>(i) % syllables.size()]);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LongWord)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
