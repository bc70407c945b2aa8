// Opening a document whose fields are begun and separated but never ended: every later element
// asks whether it stands in a field's code. The time per field stays flat as the count grows
// (the complexity Google Benchmark fits is O(N)); with a scan of the open fields it was O(N^2).
//
// And the conversion's search over such fields beside the same text in plain runs: a document of
// N fields, each with a result of a few letters in a legacy font, and one of N runs of the same
// letters; rules as a conversion runs them (a search in the font, then replace all in a new font),
// most finding nothing, as most of a table's rules do, timed without the opening. "per element"
// is the time for one field or one run.
#include "word/docx/docx_document.h"
#include "word/hosted_word.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kv::word;

std::string withBody(const std::string& body) {
    const std::string ns = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    DocxPackage package;
    package.add({"word/document.xml",
                 "<w:document xmlns:w=\"" + ns + "\"><w:body>" + body + "</w:body></w:document>", false, 0});
    return package.toBytes();
}

std::string unclosedFields(std::int64_t count, const std::string& result = "<w:r><w:t>7</w:t></w:r>") {
    std::string body = "<w:p>";
    for (std::int64_t i = 0; i < count; ++i)
        body += "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>"
                "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
                result;
    body += "</w:p>";
    return withBody(body);
}

void OpenUnclosedFields(benchmark::State& state) {
    const std::string bytes = unclosedFields(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(DocxDocument::fromBytes(bytes)->length());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(OpenUnclosedFields)
    ->RangeMultiplier(4)
    ->Range(10000, 160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oAuto);

const std::string LegacyResult = "<w:r><w:rPr><w:rFonts w:ascii=\"TSCu_Paranar\" w:hAnsi=\"TSCu_Paranar\"/>"
                                 "</w:rPr><w:t xml:space=\"preserve\">nkhop </w:t></w:r>";

// Twenty rules: four that find the letters, the rest letters the text does not hold; four of those
// with a quote, which finds the curly quotes too (as a table's quote rules do), so that they are
// searched for at once rather than held.
void convertInFont(const std::string& bytes, benchmark::State& state) {
    const kv::Text found[] = {u"n", u"kh", u"o", u"p"};
    for (auto _ : state) {
        state.PauseTiming();
        auto word = std::make_unique<HostedWord>();
        word->adopt(DocxDocument::fromBytes(bytes));
        state.ResumeTiming();
        auto app = word->application();
        app->SetScreenUpdating(false);
        auto range = app->ActiveDocument()->Range();
        WordFind& find = range->Find();
        find.SetMatchCase(true);
        find.SetForward(true);
        find.SetWrap(wdFindContinue);
        find.Font().SetName(u"TSCu_Paranar");
        find.Replacement().Font().SetName(u"Latha");
        for (int rule = 0; rule < 20; ++rule) {
            find.SetText(rule % 5 == 0   ? found[rule / 5]
                         : rule % 5 == 4 ? kv::Text{u'\'', char16_t(u'A' + rule)}
                                         : kv::Text{char16_t(u'A' + rule), u'x'});
            find.Replacement().SetText(u"\u0B95");
            if (find.Execute()) find.Execute(wdReplaceAll);
        }
        benchmark::DoNotOptimize(word->document()->length());
        state.PauseTiming();
        word.reset();
        state.ResumeTiming();
    }
    state.counters["per element"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ConvertUnclosedFields(benchmark::State& state) {
    convertInFont(unclosedFields(state.range(0), LegacyResult), state);
}
void ConvertPlainRuns(benchmark::State& state) {
    std::string body = "<w:p>";
    for (std::int64_t i = 0; i < state.range(0); ++i)
        body += LegacyResult;
    convertInFont(withBody(body + "</w:p>"), state);
}
BENCHMARK(ConvertUnclosedFields)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertPlainRuns)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
