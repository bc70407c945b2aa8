// The start window's three conversions on 1 MB of real text, with the embedded tables.
//
// "Prose" is real Tamil prose with English words, numbers and punctuation in it
// (tests/support/tables/tamil-prose.txt), repeated to 1 MB, and its Tanglish with the English runs
// marked. "Distinct words" strings the fixture's real words together into compounds so that most
// words of the 1 MB occur once: the case where converting each distinct word once saves least.
// "Word forms" is the fixture's words each with one of a dozen case endings, in random order: about
// 15,000 different forms, each met a few times in the 1 MB, as in running text of a long book.
// "Plain" runs every line over the whole text, the meaning the fast run keeps, for comparison.
#include "core/packed_resources.h"
#include "core/table_replacer.h"
#include "start_window/tanglish_conversion.h"
#include "support/build_paths.h"

#include "new_text.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

constexpr std::size_t MegaByte = 1 << 20;

const std::vector<kv::TableLine>& table(long id) {
    static auto forward = kv::loadTanglishTable(kv::TanglishToUnicodeTableId);
    static auto reverse = kv::loadTanglishTable(kv::UnicodeToTanglishTableId);
    return id == kv::TanglishToUnicodeTableId ? forward : reverse;
}

kv::Text fixture(const char* name) {
    const auto path = kv::test::sourceDir() / "tests" / "support" / "tables" / name;
    std::ifstream in(path, std::ios::binary);
    return kv::fromUtf8(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// The text repeated (line by line, CR LF as the input box gives it) to `bytes` of UTF-16.
kv::Text repeatTo(const kv::Text& unit, std::size_t bytes) {
    kv::Text t;
    t.reserve(bytes / 2 + unit.size());
    while (t.size() * 2 < bytes)
        t += unit;
    t.resize(bytes / 2);
    return t;
}

kv::Text crlf(const kv::Text& text) {
    return kv::replaceAll(kv::replaceAll(text, u"\r\n", u"\n"), u"\n", u"\r\n");
}

const kv::Text& tamilProse() {
    static const kv::Text t = repeatTo(crlf(fixture("tamil-prose.txt")), MegaByte);
    return t;
}

const kv::Text& tanglishProse() {
    static const kv::Text t =
        repeatTo(kv::reverseConvertSegments(kv::segmentEnglishRuns(crlf(fixture("tamil-prose.txt")), u"~"),
                                            table(kv::UnicodeToTanglishTableId)),
                 MegaByte);
    return t;
}

const kv::Text& tamilWordForms() {
    static const kv::Text t = [] {
        const std::vector<kv::Text> words = kv::bench::fixtureWords();
        const kv::Text endings[] = {u"",    u"கள்",  u"இல்", u"க்கு", u"ை",    u"ால்",
                                    u"ோடு", u"ுடன்", u"ம்",  u"ாக",  u"ையும்", u"களை"};
        std::mt19937 rnd(11);
        std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1),
            ending(0, std::size(endings) - 1);
        kv::Text out;
        while (out.size() * 2 < MegaByte) {
            out += words[pick(rnd)] + endings[ending(rnd)];
            out += out.size() % 13 == 0 ? u".\r\n" : u" ";
        }
        out.resize(MegaByte / 2);
        return out;
    }();
    return t;
}

const kv::Text& tanglishWordForms() {
    static const kv::Text t = repeatTo(
        kv::reverseConvertToTanglish(tamilWordForms(), table(kv::UnicodeToTanglishTableId)), MegaByte);
    return t;
}

const kv::Text& tamilDistinctWords() {
    static const kv::Text t =
        kv::bench::joinedWords(kv::bench::fixtureWords(), MegaByte / 2).substr(0, MegaByte / 2);
    return t;
}

const kv::Text& tanglishDistinctWords() {
    static const kv::Text t = repeatTo(
        kv::reverseConvertToTanglish(tamilDistinctWords(), table(kv::UnicodeToTanglishTableId)), MegaByte);
    return t;
}

void setBytes(benchmark::State& state, const kv::Text& text) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
}

void toTamil(benchmark::State& state, const kv::Text& text) {
    const auto& lines = table(kv::TanglishToUnicodeTableId);
    for (auto _ : state)
        benchmark::DoNotOptimize(kv::convertTanglishToUnicode(text, lines, u"~"));
    setBytes(state, text);
}

void toTanglish(benchmark::State& state, const kv::Text& text) {
    const auto& lines = table(kv::UnicodeToTanglishTableId);
    for (auto _ : state)
        benchmark::DoNotOptimize(kv::reverseConvertToTanglish(text, lines));
    setBytes(state, text);
}

void toTanglishKeepEnglish(benchmark::State& state, const kv::Text& text) {
    const auto& lines = table(kv::UnicodeToTanglishTableId);
    for (auto _ : state)
        benchmark::DoNotOptimize(kv::reverseConvertSegments(kv::segmentEnglishRuns(text, u"~"), lines));
    setBytes(state, text);
}

void BM_TanglishToUnicode_Prose(benchmark::State& s) {
    toTamil(s, tanglishProse());
}
void BM_ReverseToTanglish_Prose(benchmark::State& s) {
    toTanglish(s, tamilProse());
}
void BM_ReverseKeepEnglish_Prose(benchmark::State& s) {
    toTanglishKeepEnglish(s, tamilProse());
}
void BM_TanglishToUnicode_WordForms(benchmark::State& s) {
    toTamil(s, tanglishWordForms());
}
void BM_ReverseToTanglish_WordForms(benchmark::State& s) {
    toTanglish(s, tamilWordForms());
}
void BM_ReverseKeepEnglish_WordForms(benchmark::State& s) {
    toTanglishKeepEnglish(s, tamilWordForms());
}
void BM_TanglishToUnicode_DistinctWords(benchmark::State& s) {
    toTamil(s, tanglishDistinctWords());
}
void BM_ReverseToTanglish_DistinctWords(benchmark::State& s) {
    toTanglish(s, tamilDistinctWords());
}
void BM_ReverseKeepEnglish_DistinctWords(benchmark::State& s) {
    toTanglishKeepEnglish(s, tamilDistinctWords());
}

// The plain ordered replace-all on the first 64 KB of the prose, for comparison.
void BM_PlainReplaceAll_Reverse64K(benchmark::State& state) {
    const auto& lines = table(kv::UnicodeToTanglishTableId);
    const kv::Text text = tamilProse().substr(0, 32 * 1024);
    for (auto _ : state) {
        kv::Text t = text;
        kv::replaceLinesPlain(t, lines);
        benchmark::DoNotOptimize(t);
    }
    setBytes(state, text);
}

} // namespace

BENCHMARK(BM_TanglishToUnicode_Prose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReverseToTanglish_Prose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReverseKeepEnglish_Prose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TanglishToUnicode_WordForms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReverseToTanglish_WordForms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReverseKeepEnglish_WordForms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TanglishToUnicode_DistinctWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReverseToTanglish_DistinctWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReverseKeepEnglish_DistinctWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReplaceAll_Reverse64K)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    // The embedded tables, registered as the program's start-up registers them.
    kv::registerPackedResources();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
