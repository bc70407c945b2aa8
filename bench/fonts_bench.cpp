// The Unicode font classification as the lister's load runs it: the family scan, then each family's
// covered ranges counted per language. On the installed fonts through fontconfig, and on a desktop's
// worth of fonts (250 families of three styles, each with the ranges of a large text font) through
// the fake, which times our own part of the work.
#include "platform/fontconfig/fontconfig_fonts.h"
#include "platform/fonts.h"
#include "viewers/uni_fonts.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kv;

long classifyAll(platform::FontSystem& fonts) {
    const std::vector<Text> families = viewers::uniFontFamilies(fonts);
    viewers::LangGlyphCountTable table;
    table.reset(families);
    for (int r = 1; r <= table.rowCount(); ++r) {
        const auto ranges = viewers::faceUnicodeRanges(table.name(r));
        if (!ranges.empty()) table.setCounts(r, viewers::languageGlyphCounts(ranges));
    }
    return table.rowCount();
}

void BM_ClassifyInstalledFonts(benchmark::State& state) {
    platform::FontconfigFontSystem fonts;
    const ScopedService<platform::FontSystem> installed(platform::setFontSystem, &fonts);
    long families = 0;
    for (auto _ : state)
        families = classifyAll(fonts);
    state.counters["families"] = double(families);
}
BENCHMARK(BM_ClassifyInstalledFonts)->Unit(benchmark::kMillisecond);

void BM_ClassifyDesktopOfFonts(benchmark::State& state) {
    platform::FakeFontSystem fonts;
    // About 3,000 code points in 300 ranges, as a large text font covers; every fifth one Tamil.
    std::vector<platform::CodeRange> ranges;
    for (std::uint16_t i = 0; i < 300; ++i)
        ranges.push_back({std::uint16_t(0x20 + i * 200), 10});
    std::vector<platform::CodeRange> tamil = ranges;
    tamil.push_back({0x0B82, 72});
    std::sort(tamil.begin(), tamil.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (int f = 0; f < 250; ++f) {
        const Text family = u"Family " + numberText(f);
        const auto& covered = f % 5 == 0 ? tamil : ranges;
        fonts.add(family, family, covered);
        fonts.add(family, family + u" Bold", covered);
        fonts.add(family, family + u" Italic", covered);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(classifyAll(fonts));
    state.counters["families"] = 250;
}
BENCHMARK(BM_ClassifyDesktopOfFonts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
