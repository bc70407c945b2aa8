// The Tamil fonts converter's plain-text table run between TSCII 1.7 and Unicode on 1 MB, beside
// the C library's TSCII decoding (iconv) of the same bytes.
//
// The text is real Tamil prose with English words, numbers and punctuation in it
// (tests/support/tables/tamil-prose.txt), converted to TSCII by the shipped table and repeated to 1 MB
// of TSCII bytes. Each run decodes the bytes, runs the table (built once, as a conversion of many
// documents would keep it) and writes UTF-8, as iconv does; back to TSCII it starts from the UTF-8.
// Like iconv's output buffer, the buffers are kept from run to run.
//
// The document conversion runs the converter's NonUni2Uni on the Word stand-in over a document of
// the same 1 MB of TSCII text in 5,000 runs (500 paragraphs, bold and plain runs in turn), the whole
// document, as the Convert button does with nothing selected.
#include "core/packed_resources.h"
#include "platform/message_box.h"
#include "word/docx/docx_package.h"
#include "word/hosted_word.h"
#include "word_tools/conversion_tables.h"
#include "word_tools/legacy_bytes.h"
#include "word_tools/plain_rule_run.h"
#include "word_tools/word_conversions.h"

#include <benchmark/benchmark.h>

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

const std::string& tsciiBytes() {
    static const std::string bytes = [] {
        const auto path =
            std::filesystem::path(KAVIREL_SOURCE_DIR) / "tests" / "tables" / "data" / "tamil-prose.txt";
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

std::string tableToUnicode(const std::string& bytes) {
    kv::Text text = wt::legacyBytesToText(bytes);
    toUnicode().apply(text);
    std::string utf8;
    utf8.reserve(text.size() * 3);
    kv::appendUtf8(utf8, text);
    return utf8;
}

void BM_TsciiToUnicodeTable(benchmark::State& state) {
    const std::string& in = tsciiBytes();
    kv::Text text, converted;
    std::string utf8;
    for (auto _ : state) {
        text.resize(in.size());
        for (std::size_t i = 0; i < in.size(); ++i)
            text[i] = kv::cp1252ToUnicode(static_cast<unsigned char>(in[i]));
        converted.clear();
        toUnicode().apply(text, converted);
        utf8.clear();
        kv::appendUtf8(utf8, converted);
        benchmark::DoNotOptimize(utf8.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(tsciiBytes().size()));
}

void BM_TsciiToUnicodeIconv(benchmark::State& state) {
    const std::string& in = tsciiBytes();
    std::string out(in.size() * 6, '\0');
    iconv_t cd = iconv_open("UTF-8", "TSCII");
    for (auto _ : state) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char* dst = out.data();
        std::size_t dstLeft = out.size();
        iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        benchmark::DoNotOptimize(dst);
    }
    iconv_close(cd);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(in.size()));
}

void BM_UnicodeToTsciiTable(benchmark::State& state) {
    static const std::string utf8 = tableToUnicode(tsciiBytes());
    kv::Text text, converted;
    std::string bytes;
    for (auto _ : state) {
        text.clear();
        kv::appendFromUtf8(text, utf8);
        converted.clear();
        toTscii().apply(text, converted);
        bytes.resize(converted.size());
        for (std::size_t i = 0; i < converted.size(); ++i)
            bytes[i] = char(kv::unicodeToCp1252(converted[i]));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(tsciiBytes().size()));
}

std::string tsciiDocx() {
    const kv::Text text = wt::legacyBytesToText(tsciiBytes());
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
    kv::word::DocxPackage package;
    package.add({"[Content_Types].xml",
                 "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>", false,
                 0});
    package.add(
        {"word/document.xml",
         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
             body + "</w:body></w:document>",
         false, 0});
    return package.toBytes();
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

} // namespace

int main(int argc, char** argv) {
    kv::registerPackedResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
