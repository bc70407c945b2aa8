// The start window's three conversions on a generated 1 MB text, with the embedded tables.
#include "core/packed_resources.h"
#include "core/tanglish_conversion.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::vector<kv::TableLine>& table(long id) {
    static bool registered = (kv::registerPackedResources(), true);
    (void)registered;
    static auto forward = kv::loadTanglishTable(kv::TanglishToUnicodeTableId);
    static auto reverse = kv::loadTanglishTable(kv::UnicodeToTanglishTableId);
    return id == kv::TanglishToUnicodeTableId ? forward : reverse;
}

kv::Text makeText(const std::u16string& unit, std::size_t bytes) {
    kv::Text t;
    while (t.size() * 2 < bytes) t += unit;
    return t;
}

const kv::Text& tanglishText() {
    static kv::Text t = makeText(u"vanakkam nanRi thamiz ~Hello world, this stays English~ amma varuga. ", 1 << 20);
    return t;
}

const kv::Text& tamilText() {
    static kv::Text t = makeText(
        u"\u0BB5\u0BA3\u0B95\u0BCD\u0B95\u0BAE\u0BCD \u0BA8\u0BA9\u0BCD\u0BB1\u0BBF Hello world, "
        u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD \u0B85\u0BAE\u0BCD\u0BAE\u0BBE.\r\n",
        1 << 20);
    return t;
}

void BM_TanglishToUnicode(benchmark::State& state) {
    const auto& lines = table(kv::TanglishToUnicodeTableId);
    for (auto _ : state) benchmark::DoNotOptimize(kv::convertTanglishToUnicode(tanglishText(), lines, u"~"));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tanglishText().size() * 2));
}

void BM_ReverseToTanglish(benchmark::State& state) {
    const auto& lines = table(kv::UnicodeToTanglishTableId);
    for (auto _ : state) benchmark::DoNotOptimize(kv::reverseConvertToTanglish(tamilText(), lines));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tamilText().size() * 2));
}

void BM_ReverseKeepEnglish(benchmark::State& state) {
    const auto& lines = table(kv::UnicodeToTanglishTableId);
    for (auto _ : state)
        benchmark::DoNotOptimize(kv::reverseConvertSegments(kv::segmentEnglishRuns(tamilText(), u"~"), lines));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tamilText().size() * 2));
}

} // namespace

BENCHMARK(BM_TanglishToUnicode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReverseToTanglish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReverseKeepEnglish)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
