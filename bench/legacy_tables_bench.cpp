// The Tamil fonts converter's plain-text table run between TSCII 1.7 and Unicode on 1 MB of TSCII
// bytes, beside the C library's TSCII converter (iconv) on the same text both ways.
//
// The text is new text (bench/new_text.h: real words joined three at a time, so that words hardly
// repeat) of the words that TSCII can write, turned into TSCII bytes by iconv. Each run decodes the
// bytes, runs the table (built once, as a conversion of many documents would keep it) and writes
// UTF-8, as iconv does; back to TSCII it starts from the UTF-8. Like iconv's output buffer, the
// buffers are kept from run to run. Speeds are in TSCII bytes either way.
//
// The document conversion runs the converter's NonUni2Uni on the Word stand-in over a document of
// 1 MB of TSCII text in 5,000 runs (500 paragraphs, bold and plain runs in turn), the whole
// document, as the Convert button does with nothing selected: real prose with English words,
// numbers and punctuation (tests/support/tables/tamil-prose.txt), converted to TSCII by the shipped
// table and repeated.
#include "core/packed_resources.h"
#include "platform/message_box.h"
#include "support/build_paths.h"
#include "word/hosted_word.h"
#include "word_tools/conversion_tables.h"
#include "word_tools/legacy_bytes.h"
#include "word_tools/plain_rule_run.h"
#include "word_tools/word_conversions.h"

#include "docx_of_body.h"
#include "new_text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <iconv.h>

namespace {

constexpr std::size_t MegaByte = 1 << 20;
namespace wt = kv::wordtools;

kv::Text table(long id) {
    kv::Text t;
    wt::LoadConversionTable(id, wt::ConversionTableType, t);
    return t;
}

wt::PlainRuleRun& toUnicode() {
    static wt::PlainRuleRun run(wt::ParseRuleTable(table(wt::towardUnicodeTableId(1, false)),
                                                   wt::RuleSide::TowardUnicode, wt::RuleMode::Plain, true));
    return run;
}

wt::PlainRuleRun& toTscii() {
    static wt::PlainRuleRun run(
        wt::ParseRuleTable(wt::withPlainQuoteRules(table(wt::fromUnicodeTableId(1, true)), u"TSCII 1.7"),
                           wt::RuleSide::FromUnicode, wt::RuleMode::Plain, true));
    return run;
}

// All of `in` through `cd` into `out`, which is kept from call to call as an output buffer; the
// length written, or npos when iconv stops on something it cannot convert.
std::size_t throughIconv(iconv_t cd, std::string_view in, std::string& out) {
    out.resize(std::max(out.size(), in.size() * 4 + 16));
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == std::size_t(-1)) return std::string::npos;
    return out.size() - dstLeft;
}

std::string throughIconv(const char* to, const char* from, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    std::string out;
    const std::size_t n = throughIconv(cd, in, out);
    iconv_close(cd);
    out.resize(n == std::string::npos ? 0 : n);
    return out;
}

// New text of the words that TSCII can write, as 1 MB of TSCII bytes cut after a line break.
const std::string& newTsciiBytes() {
    static const std::string bytes = [] {
        std::vector<kv::Text> words;
        for (const kv::Text& w : kv::bench::fixtureWords())
            if (!throughIconv("TSCII", "UTF-8", kv::toUtf8(w)).empty()) words.push_back(w);
        const std::string all =
            throughIconv("TSCII", "UTF-8", kv::toUtf8(kv::bench::joinedWords(words, 4 * MegaByte)));
        if (all.size() < MegaByte) throw std::runtime_error("the word list cannot be read");
        return all.substr(0, all.rfind('\n', MegaByte) + 1);
    }();
    return bytes;
}

// The same text in UTF-8.
const std::string& newUtf8() {
    static const std::string utf8 = throughIconv("UTF-8", "TSCII", newTsciiBytes());
    return utf8;
}

const std::string& proseTsciiBytes() {
    static const std::string bytes = [] {
        const auto path = kv::test::sourceDir() / "tests" / "support" / "tables" / "tamil-prose.txt";
        std::ifstream in(path, std::ios::binary);
        kv::Text prose =
            kv::fromUtf8(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        toTscii().apply(prose);
        const std::string unit = wt::textToLegacyBytes(prose);
        if (unit.empty()) throw std::runtime_error("the prose fixture cannot be read: " + path.string());
        std::string out;
        while (out.size() < MegaByte)
            out += unit;
        out.resize(MegaByte);
        return out;
    }();
    return bytes;
}

void BM_TsciiToUnicodeTable(benchmark::State& state) {
    const std::string& in = newTsciiBytes();
    kv::Text text, converted;
    std::string utf8;
    for (auto _ : state) {
        text.clear();
        wt::appendLegacyBytesAsText(text, in);
        converted.clear();
        toUnicode().apply(text, converted);
        utf8.clear();
        kv::appendUtf8(utf8, converted);
        benchmark::DoNotOptimize(utf8.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(in.size()));
}

// iconv from `from` to `to` over `in`, its speed counted in TSCII bytes.
void iconvRun(benchmark::State& state, const char* to, const char* from, const std::string& in) {
    std::string out;
    iconv_t cd = iconv_open(to, from);
    for (auto _ : state)
        if (throughIconv(cd, in, out) == std::string::npos) state.SkipWithError("iconv stopped");
    iconv_close(cd);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(newTsciiBytes().size()));
}

void BM_TsciiToUnicodeIconv(benchmark::State& state) {
    iconvRun(state, "UTF-8", "TSCII", newTsciiBytes());
}

void BM_UnicodeToTsciiTable(benchmark::State& state) {
    const std::string& utf8 = newUtf8();
    kv::Text text, converted;
    std::string bytes;
    std::size_t unwritable = 0;
    for (auto _ : state) {
        text.clear();
        kv::appendFromUtf8(text, utf8);
        converted.clear();
        toTscii().apply(text, converted);
        bytes.clear();
        wt::appendTextAsLegacyBytes(bytes, converted, unwritable);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(newTsciiBytes().size()));
}

void BM_UnicodeToTsciiIconv(benchmark::State& state) {
    iconvRun(state, "TSCII", "UTF-8", newUtf8());
}

std::string tsciiDocx() {
    const kv::Text text = wt::legacyBytesToText(proseTsciiBytes());
    std::string body;
    const std::size_t runLength = text.size() / 5000;
    for (std::size_t p = 0; p < 500; ++p) {
        body += "<w:p>";
        for (std::size_t r = 0; r < 10; ++r) {
            kv::Text t = text.substr((p * 10 + r) * runLength, runLength);
            for (char16_t& c : t)
                if (c < 0x20) c = u' ';
            std::string escaped;
            for (char ch : kv::toUtf8(t))
                escaped += ch == '<' ? "&lt;" : ch == '&' ? "&amp;" : ch == '>' ? "&gt;" : std::string(1, ch);
            body += "<w:r><w:rPr><w:rFonts w:ascii=\"TSCu_Paranar\" w:hAnsi=\"TSCu_Paranar\"/>" +
                    std::string(r % 2 ? "<w:b/>" : "") + "</w:rPr><w:t xml:space=\"preserve\">" + escaped +
                    "</w:t></w:r>";
        }
        body += "</w:p>";
    }
    return kv::bench::docxOfBody(body);
}

class QuietView : public wt::ConverterView {
  public:
    void setProgress(kv::TextView) override {}
    void yield() override {}
};

// The whole-document conversion through the model; with saved, the document written out too.
void tsciiDocumentToUnicode(benchmark::State& state, bool saved) {
    const std::string docx = tsciiDocx();
    const kv::Text tableText = table(wt::towardUnicodeTableId(1, false));
    wt::ConverterChoices choices;
    choices.fromIndex = 1;
    choices.defaultFonts = {u"Lohit Tamil", u"TSCu_Paranar"};
    choices.nonUniFonts = {u"Any Font", u"Default Font", u"TSCu_Paranar"};
    choices.nonUniIndex = 0;
    choices.uniFonts = {u"Any Font", u"Default Font"};
    choices.uniIndex = 1;
    kv::platform::ScriptedMessageBoxes boxes;
    QuietView view;
    for (auto _ : state) {
        state.PauseTiming();
        kv::word::HostedWord word;
        kv::word::setRunningWord(&word);
        kv::word::WordGlobal() = kv::word::WordGlobalObject();
        const auto document = kv::word::DocxDocument::fromBytes(docx);
        word.adopt(document);
        state.ResumeTiming();
        wt::NonUni2Uni(tableText, choices, view);
        if (saved) state.counters["saved bytes"] = static_cast<double>(document->toBytes().size());
        state.PauseTiming();
        kv::word::setRunningWord(nullptr);
        state.ResumeTiming();
    }
    if (!boxes.shown.empty()) state.SkipWithError("the conversion asked or reported");
}

void BM_TsciiDocumentToUnicode(benchmark::State& state) {
    tsciiDocumentToUnicode(state, false);
}
void BM_TsciiDocumentToUnicodeAndSave(benchmark::State& state) {
    tsciiDocumentToUnicode(state, true);
}

BENCHMARK(BM_TsciiDocumentToUnicode)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TsciiDocumentToUnicodeAndSave)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TsciiToUnicodeTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TsciiToUnicodeIconv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnicodeToTsciiTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnicodeToTsciiIconv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    kv::registerPackedResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
