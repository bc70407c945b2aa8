// Documents of many formats and many fonts, at sizes a factor of 4 apart, for the cost that grows
// with them: it is to grow in step (Google Benchmark's fitted complexity, the "BigO" rows).
// RunFormats opens a document of N runs each in a format of its own (a size and a colour of
// their own) and replaces the text of each in a new font, as a conversion's edits do: every
// run's properties are numbered once, and once more as changed. FontList makes the fonts list
// that convert-docx makes of a document naming N fonts (half of them the encoding's, by their
// prefix, half other fonts, and each named twice).
#include "word/docx/docx_document.h"
#include "word_tools/converter_data.h"
#include "word_tools/converter_lists.h"

#include "docx_of_body.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace kv;

std::string documentOfRuns(long runs) {
    std::string body = "<w:p>";
    for (long i = 0; i < runs; ++i) {
        if (i % 20 == 19) body += "</w:p><w:p>";
        body += "<w:r><w:rPr><w:color w:val=\"" + std::to_string(100000 + i % 800000) + "\"/><w:sz w:val=\"" +
                std::to_string(16 + i / 800000) + "\"/></w:rPr><w:t>ab</w:t></w:r>";
    }
    body += "</w:p>";
    return kv::bench::docxOfBody(body);
}

// The sizes, each 4 times the one before, and the order fitted to their times.
void fourSizes(benchmark::internal::Benchmark* b) {
    for (const long n : {5000, 20000, 80000, 320000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Complexity();
}

void RunFormats(benchmark::State& state) {
    const std::string bytes = documentOfRuns(state.range(0));
    word::FormatChange font;
    font.name = font.nameBi = u"Latha";
    for (auto _ : state) {
        const auto document = word::DocxDocument::fromBytes(bytes, "formats.docx");
        // Each run's text replaced, in the new font, as a conversion's edits are made.
        std::vector<word::Edit> edits;
        for (std::size_t at = 0; at < document->length(); ++at)
            if (document->text()[at] == u'a') edits.push_back({at, at + 2, u"\u0B95", false});
        document->applyEdits(std::move(edits), font);
        benchmark::DoNotOptimize(document->formatAt(document->length() - 1));
    }
    state.SetComplexityN(state.range(0));
    state.counters["runs"] = double(state.range(0));
}
BENCHMARK(RunFormats)->Apply(fourSizes);

void FontList(benchmark::State& state) {
    wordtools::ConverterData data;
    data.encodings = {u"Unicode", u"TSCII 1.7"};
    data.defaultFonts = {u"Latha", u"TSCu_Paranar"};
    data.searchPatterns = {u"", u"TSC, Mylai"};
    data.quoteGlyphs = {u"Unicode     ", u"TSCII 1.7     "};
    std::vector<Text> fonts;
    for (long i = 0; i < state.range(0); ++i)
        fonts.push_back((i % 2 ? u"TSCu_Font " : u"Other Font ") + fromUtf8(std::to_string(i / 2)));
    fonts.insert(fonts.end(), fonts.begin(), fonts.end());
    for (auto _ : state)
        benchmark::DoNotOptimize(wordtools::defaultFontChoices(data, 1, 0, false, fonts, Text()));
    state.SetComplexityN(state.range(0));
    state.counters["fonts"] = double(state.range(0));
}
BENCHMARK(FontList)->Apply(fourSizes);

} // namespace

BENCHMARK_MAIN();
