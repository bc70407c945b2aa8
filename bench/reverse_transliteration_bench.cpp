// Reverse transliteration (the window's button: dictionary pass, tokens, engine) on 1 MB of text.
//
// "Prose" is real Tamil prose with English words, numbers and punctuation in it
// (tests/support/tables/tamil-prose.txt), repeated to 1 MB (UTF-16). "Words" is new text
// (bench/new_text.h): the fixture's real words joined three at a time, so that words hardly repeat. The
// tables are loaded once, as the window does at its load step; the dictionary is read at every run, as the
// button does.
#include "core/packed_resources.h"
#include "support/build_paths.h"
#include "translit_tools/reverse_tokens.h"
#include "translit_tools/reverse_transliteration.h"

#include "new_text.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr std::size_t MegaByte = 1 << 20;

kv::Text fixture(const char* name) {
    const auto path = kv::test::sourceDir() / "tests" / "support" / "tables" / name;
    std::ifstream in(path, std::ios::binary);
    kv::Text t =
        kv::fromUtf8(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    // Line breaks as the input pane gives them.
    return kv::replaceAll(kv::replaceAll(t, u"\r\n", u"\n"), u"\n", u"\r\n");
}

const kv::Text& prose() {
    static const kv::Text t = [] {
        const kv::Text unit = fixture("tamil-prose.txt");
        kv::Text out;
        while (out.size() * 2 < MegaByte)
            out += unit;
        out.resize(MegaByte / 2);
        return out;
    }();
    return t;
}

const kv::Text& words() {
    static const kv::Text t =
        kv::bench::joinedWords(kv::bench::fixtureWords(), MegaByte / 2).substr(0, MegaByte / 2);
    return t;
}

const kv::translit::ReverseTables& tables() {
    static const kv::translit::ReverseTables t = kv::translit::loadReverseTables();
    return t;
}

void wholeRun(benchmark::State& state, const kv::Text& text) {
    kv::translit::ReverseRunState runState;
    for (auto _ : state) {
        auto r = kv::translit::reverseTransliterate(tables(), runState, {}, text);
        benchmark::DoNotOptimize(r.output.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
}

void BM_ReverseTransliterate_Prose(benchmark::State& state) {
    wholeRun(state, prose());
}
void BM_ReverseTransliterate_Words(benchmark::State& state) {
    wholeRun(state, words());
}

// The engine alone over the prose's tokens.
void BM_ReverseEngine_Prose(benchmark::State& state) {
    const std::vector<kv::TextView> tokens = kv::translit::tokenisePlain(prose(), [] {});
    kv::translit::ReverseRunState runState;
    kv::Text out;
    for (auto _ : state) {
        kv::translit::TreverseUnicode(tables(), runState, {}, tokens, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(prose().size() * 2));
}

} // namespace

BENCHMARK(BM_ReverseTransliterate_Prose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReverseTransliterate_Words)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReverseEngine_Prose)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The embedded tables, registered as the program's start-up registers them.
    kv::registerPackedResources();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
