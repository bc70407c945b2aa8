// The Word stand-in on a large document: open a .docx of 1,000,000 characters in 5,000 runs, run
// 300 rules as whole-document replace-alls (a search, then replace all, the replaced text in a
// new font, as a conversion does), and save it; and find one space after another through it,
// making each bold where it is found, as the colorizer does (every space, about 140,000).
#include "word/docx/docx_package.h"
#include "word/hosted_word.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

using namespace kv;
using namespace kv::word;

// Text in a legacy-font style: Latin-1 letters standing for glyphs, in words.
const Text Alphabet =
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\u00e0\u00e1\u00e2\u00e3\u00e4\u00e5\u00e6\u00e7";

// Fixed seed 7 gives the same document on every call: 500 paragraphs of 10 runs of 200 characters,
// so 1,000,000 characters in 5,000 runs.
std::string buildDocx() {
    std::mt19937 rng(7);
    std::string body;
    for (int p = 0; p < 500; ++p) {
        body += "<w:p>";
        for (int r = 0; r < 10; ++r) {
            Text t;
            // A space falls wherever the length so far is 6 more than a multiple of 7 (indices 6,
            // 13, …, 195). That is 28 spaces per run, so 140,000 over the 5,000 runs.
            while (t.size() < 200)
                t += (t.size() % 7 == 6) ? u' ' : Alphabet[rng() % Alphabet.size()];
            // Odd-numbered runs carry <w:b/>, so bold and plain runs alternate within each
            // paragraph.
            body += "<w:r><w:rPr><w:rFonts w:ascii=\"Bamini\" w:hAnsi=\"Bamini\"/>" +
                    std::string(r % 2 ? "<w:b/>" : "") + "</w:rPr><w:t xml:space=\"preserve\">" + toUtf8(t) +
                    "</w:t></w:r>";
        }
        body += "</w:p>";
    }
    const std::string ns = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    DocxPackage package;
    package.add({"[Content_Types].xml",
                 "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>", false,
                 0});
    package.add({"word/document.xml",
                 "<w:document xmlns:w=\"" + ns + "\"><w:body>" + body + "</w:body></w:document>", false, 0});
    return package.toBytes();
}

// Fixed seed 11: each of the 300 rules finds two random alphabet letters and replaces them with a
// code point among the 20 from U+0B95. When i % 3 == 0 (100 rules), a second one among the 8 from
// U+0BBE is added.
std::vector<std::pair<Text, Text>> buildRules() {
    std::mt19937 rng(11);
    std::vector<std::pair<Text, Text>> rules;
    for (int i = 0; i < 300; ++i) {
        Text find{Alphabet[rng() % Alphabet.size()], Alphabet[rng() % Alphabet.size()]};
        Text repl{static_cast<char16_t>(0x0B95 + rng() % 20)};
        if (i % 3 == 0) repl += static_cast<char16_t>(0x0BBE + rng() % 8);
        rules.push_back({find, repl});
    }
    return rules;
}

// The source file is written once, outside the timed loop. Each iteration opens it afresh, so
// every iteration converts the same unconverted text, not the previous iteration's output.
void OpenConvertSave(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kavirel-word-bench";
    std::filesystem::create_directories(dir);
    const std::string source = (dir / "source.docx").string();
    {
        const std::string bytes = buildDocx();
        writeFileAtomically(source, bytes, true);
    }
    const auto rules = buildRules();
    long replaced = 0;
    for (auto _ : state) {
        HostedWord word;
        word.open(source);
        auto app = word.application();
        app->SetScreenUpdating(false);
        auto range = app->ActiveDocument()->Range();
        WordFind& find = range->Find();
        find.ClearFormatting();
        find.Replacement().ClearFormatting();
        find.SetMatchCase(true);
        find.SetForward(true);
        find.SetWrap(wdFindContinue);
        // Set once before the loop, so the replacement font applies to every rule.
        find.Replacement().Font().SetName(u"Latha");
        for (const auto& [f, r] : rules) {
            find.SetText(f);
            find.Replacement().SetText(r);
            // The plain search runs first, and replace-all runs only when it matches. The bool
            // from replace-all adds 0 or 1, so `replaced` counts the rules that replaced
            // something, summed over all iterations.
            if (find.Execute()) replaced += find.Execute(wdReplaceAll);
        }
        app->ActiveDocument()->UndoClear();
        app->SetScreenUpdating(true);
        word.document()->saveAs((dir / "converted.docx").string(), true);
    }
    // `replaced` accumulates across the iterations, so it is divided by their number to give a
    // per-iteration figure.
    state.counters["rules that replaced"] = static_cast<double>(replaced) / state.iterations();
    std::filesystem::remove_all(dir);
}
BENCHMARK(OpenConvertSave)->Unit(benchmark::kMillisecond)->Iterations(3);

// The document is parsed from the in-memory bytes with timing paused, so only the find-and-format
// loop is measured.
void FindAndFormatEach(benchmark::State& state) {
    const std::string bytes = buildDocx();
    long found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HostedWord word;
        word.adopt(DocxDocument::fromBytes(bytes));
        state.ResumeTiming();
        auto app = word.application();
        app->SetScreenUpdating(false);
        auto range = app->ActiveDocument()->Range();
        WordFind& find = range->Find();
        find.SetMatchCase(true);
        find.SetForward(true);
        // Stopping at the document's end lets the loop finish; with wrapping it would come back to
        // the first space and go on for ever.
        find.SetWrap(wdFindStop);
        find.SetText(u" ");
        found = 0;
        while (range->Find().Execute()) {
            range->Font().SetBold(true);
            // Collapsing the found range to its end makes the next search start just past the
            // space that has just been made bold.
            range->Collapse(wdCollapseEnd);
            ++found;
        }
        app->SetScreenUpdating(true);
    }
    state.counters["spaces made bold"] = static_cast<double>(found);
}
BENCHMARK(FindAndFormatEach)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
