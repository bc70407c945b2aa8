// Per-key cost of the built-in Tamil scheme over a stream of everyday Tanglish words, typed through
// the key entry as the keyboard hook types them (letters, and a space between words).
//
// With --count-keys N the program types the stream N times in typeForCount and prints how many keys
// it typed, for bench/engine_instructions.sh to count the instructions a key under callgrind.
#include "engine/fixed_engine_settings.h"
#include "engine/transliteration_engine.h"

#include "everyday_words.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace kv;
using namespace kv::engine;

struct TypingEngine {
    FixedEngineSettings settings;
    TransliterationEngine engine;

    explicit TypingEngine(int excel) {
        settings.excel = excel;
        engine.options.setEngineSettings(&settings);
        engine.options.lfkChanged(BuiltInTamilLfk);
        engine.SetTypingLanguage(0);
        engine.InitTransliterator();
    }
    void type(const std::string& keys) {
        for (char k : keys) {
            const KeyEdits& edits = engine.ProcessPhoneticKey(static_cast<unsigned char>(k));
            benchmark::DoNotOptimize(&edits);
        }
    }
};

void typeStream(benchmark::State& state, int excel) {
    TypingEngine typing(excel);
    const std::string keys = kv::bench::everydayWordStream();
    for (auto _ : state)
        typing.type(keys);
    const auto keyCount = static_cast<double>(keys.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
    // Shown as seconds per key with an SI prefix (for example "60ns").
    state.counters["time_per_key"] = benchmark::Counter(
        keyCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BuiltInTamilPerKey(benchmark::State& state) {
    typeStream(state, 0);
}
void BM_SpreadsheetTamilPerKey(benchmark::State& state) {
    typeStream(state, 1);
}

BENCHMARK(BM_BuiltInTamilPerKey);
BENCHMARK(BM_SpreadsheetTamilPerKey);

// Kept out of line so that callgrind can count it alone; the first pass warms the engine up.
[[gnu::noinline]] void typeForCount(TypingEngine& typing, const std::string& keys, int times) {
    for (int t = 0; t < times; ++t)
        typing.type(keys);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--count-keys") == 0) {
        const int times = std::atoi(argv[2]);
        TypingEngine typing(0);
        const std::string keys = kv::bench::everydayWordStream();
        typing.type(keys);
        typeForCount(typing, keys, times);
        std::printf("%zu\n", keys.size() * static_cast<std::size_t>(times));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
