// Cost of the map engine: loading a shipped map (read, sort, index) and typing through it key by
// key, for everyday words and for one very long word without a break.
#include "engine/lfk_map.h"
#include "engine/map_transliteration.h"
#include "engine/script_tables.h"
#include "engine/typing_output.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using namespace kv;
using namespace kv::engine;

const std::string HindiMap = (std::filesystem::path(__FILE__).parent_path().parent_path() /
                              "data/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls/"
                              "KorvelPlus-Hindi-Unicode-KavirelPhonetic.xml")
                                 .string();

const char* const Words[] = {
    "namaste", "hindii",    "bhaarat", "kR^iShNa", "vidyaalay", "pustak", "dhanyavaad", "saMgiit",
    "prem",    "shraddhaa", "duHkh",   "sundar",   "mahaatmaa", "uttar",  "iishvar",    "kitaab",
};

class Discard : public TypingOutput {
  public:
    void sendBackspacesAndText(int count, const Text& text) override {
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(text.data());
    }
};

void loadHindi() {
    SetTypingLanguage(1);
    loadLfkMapFile(fromUtf8(HindiMap));
}

void BM_LoadShippedMap(benchmark::State& state) {
    for (auto _ : state) {
        loadHindi();
        benchmark::DoNotOptimize(MapKeys.data());
    }
    state.counters["keys"] = static_cast<double>(MapKeys.size() - 1);
}
BENCHMARK(BM_LoadShippedMap)->Unit(benchmark::kMillisecond);

void BM_TypeWords(benchmark::State& state) {
    Discard screen;
    setTypingOutput(&screen);
    loadHindi();
    std::int64_t keys = 0;
    for (auto _ : state) {
        for (const char* word : Words) {
            ResetMapKeyBuffer();
            for (const char* k = word; *k; ++k)
                TransliterateKeyByMap(static_cast<unsigned char>(*k));
            keys += static_cast<std::int64_t>(std::char_traits<char>::length(word));
        }
    }
    state.SetItemsProcessed(keys);
    setTypingOutput(nullptr);
}
BENCHMARK(BM_TypeWords);

// A word of state.range(0) keys typed without a break: the cost per key must not grow with it.
void BM_LongWord(benchmark::State& state) {
    Discard screen;
    setTypingOutput(&screen);
    loadHindi();
    const std::string syllables = "kaatamaanasaa";
    for (auto _ : state) {
        ResetMapKeyBuffer();
        for (std::int64_t i = 0; i < state.range(0); ++i)
            TransliterateKeyByMap(
                static_cast<unsigned char>(syllables[static_cast<std::size_t>(i) % syllables.size()]));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    setTypingOutput(nullptr);
}
BENCHMARK(BM_LongWord)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
