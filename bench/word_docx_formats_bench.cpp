// Documents of many formats and many fonts, at sizes a factor of 4 apart, for the cost that grows
// with them: it is to grow in step (Google Benchmark's fitted complexity, the "BigO" rows).
// RunFormats opens a document of N runs each in a format of its own (a size and a colour of
// their own) and replaces the text of each in a new font, as a conversion's edits do: every
// run's properties are numbered once, and once more as changed. FontList makes the fonts list
// that convert-docx makes of a document naming N fonts (half of them the encoding's, by their
// prefix, half other fonts, and each named twice). LegacyFonts converts, as convert-docx does, a
// document whose N runs of legacy text are each in a font of the legacy encoding of its own, with
// a table of ten rules: every run's text is to be found in one search of the encoding's fonts, not
// in a search of the whole document for each font.
#include "platform/message_box.h"
#include "word/docx/docx_document.h"
#include "word/hosted_word.h"
#include "word_tools/converter_data.h"
#include "word_tools/converter_lists.h"
#include "word_tools/word_conversions.h"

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

// The converter's data for Unicode and TSCII, whose fonts' names begin with these prefixes.
wordtools::ConverterData tsciiData(const Text& prefixes) {
    wordtools::ConverterData data;
    data.encodings = {u"Unicode", u"TSCII 1.7"};
    data.defaultFonts = {u"Latha", u"TSCu_Paranar"};
    data.searchPatterns = {u"", prefixes};
    data.quoteGlyphs = {u"Unicode     ", u"TSCII 1.7     "};
    return data;
}

void FontList(benchmark::State& state) {
    const wordtools::ConverterData data = tsciiData(u"TSC, Mylai");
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

class QuietView : public wordtools::ConverterView {
  public:
    void setProgress(TextView) override {}
    void yield() override {}
};

void LegacyFonts(benchmark::State& state) {
    const wordtools::ConverterData data = tsciiData(u"TSC");
    std::string body;
    std::vector<Text> fonts;
    for (long i = 0; i < state.range(0); ++i) {
        const std::string font = "TSCu_Font " + std::to_string(i);
        body += "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"" + font + "\" w:hAnsi=\"" + font +
                "\"/></w:rPr><w:t>abcdefghij</w:t></w:r></w:p>";
        fonts.push_back(fromUtf8(font));
    }
    const std::string bytes = kv::bench::docxOfBody(body);
    Text table;
    for (char16_t c = u'a'; c <= u'j'; ++c)
        table += (c == u'a' ? u"" : u"\r\n") + Text(1, c) + u" " + Text(1, char16_t(0x0B85 + (c - u'a')));
    platform::ScriptedMessageBoxes boxes; // every question takes its default button
    for (auto _ : state) {
        state.PauseTiming();
        word::HostedWord host;
        word::HostedWord* previous = word::setRunningWord(&host);
        word::WordGlobal() = word::WordGlobalObject();
        host.adopt(word::DocxDocument::fromBytes(bytes, "fonts.docx"));
        wordtools::ConverterChoices choices = wordtools::defaultFontChoices(data, 1, 0, false, fonts, Text());
        QuietView view;
        state.ResumeTiming();
        wordtools::NonUni2Uni(table, choices, view);
        benchmark::DoNotOptimize(host.document()->text());
        state.PauseTiming();
        if (view.end() != wordtools::ConversionEnd::Completed) state.SkipWithError("not converted");
        word::setRunningWord(previous);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["fonts"] = double(state.range(0));
}
BENCHMARK(LegacyFonts)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
