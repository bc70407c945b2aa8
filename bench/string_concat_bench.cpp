// Building a long text from many short pieces (a list file's lines, a font viewer's listing): the
// cost per piece must stay flat as the text grows.
#include "core/keyed_settings.h"
#include "core/string_concat.h"

#include <benchmark/benchmark.h>

namespace {

void BM_StringConcatShortPieces(benchmark::State& state) {
    const kv::Text piece = u"Tamil-Unicode-PhoneticTransliteration 1\r\n";
    for (auto _ : state) {
        kv::StringConcat s;
        for (long i = 0; i < state.range(0); ++i)
            s.Add(piece);
        benchmark::DoNotOptimize(s.GetStr());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StringConcatShortPieces)->Arg(1000)->Arg(10000)->Arg(100000);

// Reading the values of a keyed settings file of n keys.
void BM_MarkedValues(benchmark::State& state) {
    kv::Text content = u"header\r\n";
    for (long i = 0; i < state.range(0); ++i)
        content += u"`````Key " + kv::numberText(i) + u"\r\nvalue\r\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(kv::markedValuesOf(content, false));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MarkedValues)->Arg(100)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
