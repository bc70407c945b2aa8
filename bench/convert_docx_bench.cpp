// The convert-docx tool on a .docx of ordinary Tamil words (4 MB and 16 MB of characters), both
// ways (TSCII to Unicode, Unicode to TSCII), as whole processes: wall time and peak memory, beside
// python-docx opening and saving the same file and, where it is installed, LibreOffice converting
// it to .docx. ConvertMixedDocx converts from Unicode a document whose Tamil sentences alternate
// with English ones, each with quotes and a comma: the quote and comma lines of the table run over
// each Tamil stretch on its own, a ranged replace for each (60,000 and 240,000 switches). The document is
// written by python-docx, as another program would: real Tamil words (Debian's aspell list) picked at random
// and spaced, in paragraphs of 8 to 40 words in three runs (plain, bold, italic), in the TSCII font or, for
// the way from Unicode, in a Unicode font.
//
// Each program runs under /usr/bin/time, whose own wait reports the peak of the program alone
// (a child started straight from this process would count this process's memory as its own).
// Counters: "peak MB" and "bytes/char" (peak over the document's characters); for convert-docx
// also the main part's runs and w:t elements before and after, its size after over before, and
// the time over python-docx's open-and-save of the same file, run in turn with it (the median of
// the pairs).
#include "core/packed_resources.h"
#include "support/build_paths.h"
#include "support/json_text.h"
#include "support/tamil_word_list.h"
#include "word/docx/docx_package.h"
#include "word_tools/conversion_tables.h"
#include "word_tools/plain_rule_run.h"
#include "word_tools/rule_table.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using kv::Text;

constexpr std::size_t MegaChars = 1 << 20;
constexpr int TsciiIndex = 1;
const char* const Python = "/usr/bin/python3";

const fs::path& workFolder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("kavirel-convert-docx-bench-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

struct Fixture {
    fs::path path;
    std::size_t characters = 0;
};

// Which way a benchmark converts: its document is in that way's From encoding.
enum Way { FromTscii = 0, FromUnicode = 1 };

// The shape of a document of ordinary words.
enum Shape {
    ThreeRuns = 0,       // paragraphs of 8 to 40 words in three runs (plain, bold, italic)
    ShortParagraphs = 1, // 4 to 18 words in two runs (plain, then bold or italic): 2.2 times the
                         // paragraphs and 1.5 times the runs for the same characters
    ManyRuns = 2,        // 8 to 40 words, a run of one or two words each, plain, bold and italic in turn
    OwnOutput = 3,       // convert-docx's own conversion of a ThreeRuns document, to be converted back
};

// Paragraphs of `chars` characters of ordinary words, each paragraph its runs (shape's words and
// marks).
struct Run {
    Text text;
    const char* marks;
};
std::vector<std::vector<Run>> ordinaryParagraphs(const std::vector<Text>& words, std::size_t chars,
                                                 Shape shape) {
    std::mt19937 rnd(17);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::uniform_int_distribution<std::size_t> length(shape == ShortParagraphs ? 4 : 8,
                                                      shape == ShortParagraphs ? 18 : 40);
    std::uniform_int_distribution<std::size_t> oneOrTwo(1, 2);
    const char* const marks[] = {"", "b", "i"};
    std::vector<std::vector<Run>> paragraphs;
    for (std::size_t taken = 0; taken < chars;) {
        const std::size_t n = length(rnd);
        // Each word's run, counted from 0.
        std::vector<std::size_t> runOf(n);
        std::vector<Run> runs;
        if (shape == ThreeRuns) {
            std::uniform_int_distribution<std::size_t> cut(1, n - 2);
            std::size_t a = cut(rnd), b = cut(rnd);
            if (a > b) std::swap(a, b);
            ++b;
            for (std::size_t w = 0; w < n; ++w)
                runOf[w] = w < a ? 0 : w < b ? 1 : 2;
            runs = {{{}, marks[0]}, {{}, marks[1]}, {{}, marks[2]}};
        } else if (shape == ShortParagraphs) {
            const std::size_t a = std::uniform_int_distribution<std::size_t>(1, n - 1)(rnd);
            for (std::size_t w = 0; w < n; ++w)
                runOf[w] = w < a ? 0 : 1;
            runs = {{{}, marks[0]}, {{}, marks[1 + paragraphs.size() % 2]}};
        } else {
            for (std::size_t w = 0; w < n;) {
                const std::size_t k = std::min(oneOrTwo(rnd), n - w);
                for (std::size_t j = 0; j < k; ++j)
                    runOf[w + j] = runs.size();
                runs.push_back({{}, marks[runs.size() % 3]});
                w += k;
            }
        }
        for (std::size_t w = 0; w < n; ++w) {
            Text& run = runs[runOf[w]].text;
            run += words[pick(rnd)];
            run += w + 1 < n ? u" " : u".";
        }
        for (const Run& r : runs)
            taken += r.text.size();
        paragraphs.push_back(std::move(runs));
    }
    return paragraphs;
}

// Where the documents go: KAVIREL_BENCH_DOCS names a folder to keep them in (one already there is
// taken as it is, so that two builds convert the same file); else the work folder, removed at the end.
const fs::path& docsFolder() {
    static const fs::path dir = [] {
        const char* kept = std::getenv("KAVIREL_BENCH_DOCS");
        if (!kept || !*kept) return workFolder();
        fs::create_directories(kept);
        return fs::path(kept);
    }();
    return dir;
}

// The document python-docx writes from write_legacy_docx.py's JSON blocks, every run in font (quoted
// for the shell where it must be); no path when it could not be written.
Fixture written(const std::string& name, const std::string& blocks, const std::string& font,
                std::size_t characters) {
    const fs::path docx = docsFolder() / (name + ".docx");
    if (fs::exists(docx)) return {docx, characters};
    const fs::path json = workFolder() / (name + ".json");
    std::ofstream(json, std::ios::binary) << blocks;
    const std::string writer =
        (kv::test::sourceDir() / "tests" / "word_tools" / "write_legacy_docx.py").string();
    const std::string command = std::string(Python) + " '" + writer + "' '" + docx.string() + "' " + font +
                                " < '" + json.string() + "'";
    if (std::system(command.c_str()) != 0 || !fs::exists(docx)) return {};
    return {docx, characters};
}

struct Measured {
    bool ran = false;
    double seconds = 0, cpuSeconds = 0, peakMB = 0;
};
Measured measure(const std::vector<std::string>& command);

std::vector<std::string> convertDocx(Way way, const fs::path& in, const fs::path& out) {
    return {kv::test::builtProgram("convert-docx").string(),
            "--from",
            way == FromTscii ? "TSCII 1.7" : "Unicode",
            "--to",
            way == FromTscii ? "Unicode" : "TSCII 1.7",
            in.string(),
            out.string()};
}

// The document of `chars` characters of shape in the From encoding of `way`, written once per
// shape, size and way.
const Fixture& fixture(std::size_t chars, Way way, Shape shape = ThreeRuns) {
    static std::map<std::tuple<std::size_t, Way, Shape>, Fixture> made;
    if (auto it = made.find({chars, way, shape}); it != made.end()) return it->second;
    Fixture& f = made[{chars, way, shape}];
    const char* const shapeNames[] = {"", "-short-paragraphs", "-many-runs", "-own-output"};
    const std::string name =
        "fixture-" + std::to_string(chars) + shapeNames[shape] + (way == FromTscii ? "-tscii" : "-unicode");
    if (shape == OwnOutput) {
        // The other way's document as convert-docx converted it, in this way's From encoding.
        const Fixture& source = fixture(chars, way == FromTscii ? FromUnicode : FromTscii);
        const fs::path docx = docsFolder() / (name + ".docx");
        if (!source.path.empty() &&
            (fs::exists(docx) ||
             measure(convertDocx(way == FromTscii ? FromUnicode : FromTscii, source.path, docx)).ran))
            f = {docx, source.characters};
        return f;
    }
    const std::vector<Text> words = kv::test::aspellTamilWords();
    if (words.empty()) return f;
    std::vector<std::vector<Run>> paragraphs = ordinaryParagraphs(words, chars, shape);
    std::size_t taken = 0;
    if (way == FromTscii) {
        Text table;
        kv::wordtools::LoadConversionTable(kv::wordtools::fromUnicodeTableId(TsciiIndex, true),
                                           kv::wordtools::ConversionTableType, table);
        kv::wordtools::PlainRuleRun toTscii(kv::wordtools::ParseRuleTable(
            table, kv::wordtools::RuleSide::FromUnicode, kv::wordtools::RuleMode::Plain, true));
        for (auto& runs : paragraphs)
            for (Run& r : runs)
                toTscii.apply(r.text);
    }
    std::string blocks = "[";
    for (const auto& runs : paragraphs) {
        blocks += blocks.size() > 1 ? ",[" : "[";
        for (std::size_t k = 0; k < runs.size(); ++k) {
            blocks += (k ? ",[" : "[") + kv::test::jsonString(runs[k].text) + ",\"" + runs[k].marks + "\"]";
            taken += runs[k].text.size();
        }
        blocks += "]";
    }
    blocks += "]";
    f = written(name, blocks, way == FromTscii ? "TSCu_Paranar" : "'Lohit Tamil'", taken);
    return f;
}

// The document a benchmark's arguments name: its size in MB of characters, its Way and its Shape.
const Fixture& fixtureOf(const benchmark::State& state) {
    return fixture(std::size_t(state.range(0)) * MegaChars, Way(state.range(1)), Shape(state.range(2)));
}

// A document of `switches` Tamil sentences, each followed by an English one, ten of each a
// paragraph, in a Unicode font: `தமிழ் "தமிழ்" தமிழ், தமிழ். the "of" and, to in.` (real words).
const Fixture& mixedFixture(std::size_t switches) {
    static std::map<std::size_t, Fixture> made;
    if (auto it = made.find(switches); it != made.end()) return it->second;
    Fixture& f = made[switches];
    const std::vector<Text> words = kv::test::aspellTamilWords();
    if (words.empty()) return f;
    const std::vector<Text> english = {u"the", u"of", u"and",  u"to",   u"in",  u"is", u"was",  u"he",
                                       u"she", u"it", u"said", u"that", u"for", u"on", u"with", u"as"};
    std::mt19937 rnd(5);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1), pickEnglish(0, english.size() - 1);
    std::string blocks = "[";
    std::size_t taken = 0;
    Text paragraph;
    for (std::size_t i = 0; i < switches; ++i) {
        paragraph += words[pick(rnd)] + u" \"" + words[pick(rnd)] + u"\" " + words[pick(rnd)] + u", " +
                     words[pick(rnd)] + u". ";
        paragraph += english[pickEnglish(rnd)] + u" \"" + english[pickEnglish(rnd)] + u"\" " +
                     english[pickEnglish(rnd)] + u", " + english[pickEnglish(rnd)] + u" " +
                     english[pickEnglish(rnd)] + u".";
        if (i % 10 == 9 || i + 1 == switches) {
            blocks += (blocks.size() > 1 ? ",[[" : "[[") + kv::test::jsonString(paragraph) + ",\"\"]]";
            taken += paragraph.size();
            paragraph.clear();
        } else {
            paragraph += u" ";
        }
    }
    blocks += "]";
    f = written("mixed-" + std::to_string(switches), blocks, "'Lohit Tamil'", taken);
    return f;
}

// Runs a program under /usr/bin/time: its wall time from here, and the processor time (user and
// system) and peak that time reports.
Measured measure(const std::vector<std::string>& command) {
    const fs::path report = workFolder() / "time.txt";
    std::vector<std::string> args = {"/usr/bin/time", "-f", "%M %U %S", "-o", report.string()};
    args.insert(args.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Measured m;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (!spawned || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long kb = 0;
    double user = 0, system = 0;
    std::ifstream(report) >> kb >> user >> system;
    m.peakMB = double(kb) / 1024;
    m.cpuSeconds = user + system;
    m.ran = true;
    return m;
}

std::vector<std::string> pythonDocxOpenSave(const fs::path& in, const fs::path& out) {
    return {Python, "-c", "import sys, docx; docx.Document(sys.argv[1]).save(sys.argv[2])", in.string(),
            out.string()};
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The main part's runs and w:t elements, and its size.
struct MainPart {
    double runs = 0, texts = 0, bytes = 0;
};
MainPart mainPart(const fs::path& docx) {
    // Read as the program reads a document (a converted one opens again).
    const auto package = kv::word::DocxPackage::fromFile(docx.string());
    const kv::word::PackageEntry* part = package.find("word/document.xml");
    if (!part) return {};
    const std::string& x = part->data;
    return {double(count(x, "<w:r>") + count(x, "<w:r ")), double(count(x, "<w:t>") + count(x, "<w:t ")),
            double(x.size())};
}

// The run's figures, or false (and the benchmark skipped) when the fixture could not be made.
bool ready(benchmark::State& state, const Fixture& f) {
    if (f.path.empty()) {
        state.SkipWithError("no fixture: needs aspell-ta and python3-docx (scripts/setup)");
        return false;
    }
    return true;
}

void setCounters(benchmark::State& state, const Fixture& f, double peakMB) {
    state.counters["peak MB"] = peakMB;
    state.counters["bytes/char"] = peakMB * 1024 * 1024 / double(f.characters);
}

// The median of the pairs' ratios: on a shared machine one pair may run beside a burst of other work.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The arguments: the document's size in MB of characters, its Way and its Shape.
void ConvertDocx(benchmark::State& state) {
    const Way way = Way(state.range(1));
    const Fixture& f = fixtureOf(state);
    if (!ready(state, f)) return;
    const fs::path out = workFolder() / "converted.docx", copy = workFolder() / "python-docx.docx";
    double peak = 0, ourCpu = 0;
    std::vector<double> timeRatios, cpuRatios; // of each pair
    for (auto _ : state) {
        const Measured m = measure(convertDocx(way, f.path, out));
        const Measured p = measure(pythonDocxOpenSave(f.path, copy));
        if (!m.ran || !p.ran) {
            state.SkipWithError("convert-docx or python-docx failed");
            return;
        }
        state.SetIterationTime(m.seconds);
        peak = std::max(peak, m.peakMB);
        ourCpu += m.cpuSeconds;
        timeRatios.push_back(m.seconds / p.seconds);
        cpuRatios.push_back(m.cpuSeconds / p.cpuSeconds);
    }
    setCounters(state, f, peak);
    state.counters["CPU s"] = ourCpu / double(state.iterations());
    state.counters["/ python-docx time"] = median(timeRatios);
    state.counters["/ python-docx CPU"] = median(cpuRatios);
    const MainPart before = mainPart(f.path), after = mainPart(out);
    state.counters["runs before"] = before.runs;
    state.counters["runs after"] = after.runs;
    state.counters["w:t after"] = after.texts;
    state.counters["XML after/before"] = after.bytes / before.bytes;
}

// Runs a peer's command each iteration: its time, and its peak as the counters.
void measurePeer(benchmark::State& state, const Fixture& f, const std::vector<std::string>& command,
                 const char* failed) {
    double peak = 0, cpu = 0;
    for (auto _ : state) {
        const Measured m = measure(command);
        if (!m.ran) {
            state.SkipWithError(failed);
            return;
        }
        state.SetIterationTime(m.seconds);
        peak = std::max(peak, m.peakMB);
        cpu += m.cpuSeconds;
    }
    setCounters(state, f, peak);
    state.counters["CPU s"] = cpu / double(state.iterations());
}

// The first argument: the number of switches between Tamil and English; the second, the encoding
// converted to (0 TSCII, whose quote lines find marks; 1 Bamini, whose comma and semicolon lines do
// too).
void ConvertMixedDocx(benchmark::State& state) {
    const Fixture& f = mixedFixture(std::size_t(state.range(0)));
    if (!ready(state, f)) return;
    measurePeer(state, f,
                {kv::test::builtProgram("convert-docx").string(), "--from", "Unicode", "--to",
                 state.range(1) ? "Bamini" : "TSCII 1.7", f.path.string(),
                 (workFolder() / "converted-mixed.docx").string()},
                "convert-docx failed");
}
BENCHMARK(ConvertMixedDocx)
    ->ArgsProduct({{60000, 240000}, {0, 1}})
    ->ArgNames({"switches", "to Bamini"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void PythonDocxOpenSave(benchmark::State& state) {
    const Fixture& f = fixtureOf(state);
    if (!ready(state, f)) return;
    measurePeer(state, f, pythonDocxOpenSave(f.path, workFolder() / "python-docx.docx"),
                "python-docx failed");
}

void LibreOfficeOpenSave(benchmark::State& state) {
    const char* soffice = nullptr;
    for (const char* candidate :
         {"/usr/bin/soffice", "/usr/bin/libreoffice", "/usr/lib/libreoffice/program/soffice"})
        if (!soffice && fs::exists(candidate)) soffice = candidate;
    if (!soffice) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    const Fixture& f = fixtureOf(state);
    if (!ready(state, f)) return;
    const fs::path outDir = workFolder() / "libreoffice";
    fs::create_directories(outDir);
    measurePeer(state, f,
                {soffice, "--headless",
                 "-env:UserInstallation=file://" + (workFolder() / "lo-profile").string(), "--convert-to",
                 "docx", "--outdir", outDir.string(), f.path.string()},
                "LibreOffice failed");
}

// 4 and 16 MB of characters, each way, each shape (the other shapes after the benchmark's own).
void sizesAndWays(benchmark::internal::Benchmark* b) {
    for (long shape : {ThreeRuns, ShortParagraphs, ManyRuns, OwnOutput})
        for (long mb : {4, 16})
            for (long way : {FromTscii, FromUnicode})
                b->Args({mb, way, shape});
    b->ArgNames({"MB", "from Unicode", "shape"})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
}
// Makes the document alone (kept where KAVIREL_BENCH_DOCS says), to measure other programs on it.
void MakeDocument(benchmark::State& state) {
    const Fixture& f = fixtureOf(state);
    if (!ready(state, f)) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.characters);
    state.counters["characters"] = double(f.characters);
    state.counters["file MB"] = double(fs::file_size(f.path)) / 1e6;
}
BENCHMARK(MakeDocument)->Apply(sizesAndWays)->Iterations(1);
BENCHMARK(ConvertDocx)->Apply(sizesAndWays);
BENCHMARK(PythonDocxOpenSave)->Apply(sizesAndWays);
BENCHMARK(LibreOfficeOpenSave)->Apply(sizesAndWays);

} // namespace

int main(int argc, char** argv) {
    kv::registerPackedResources(); // the conversion tables
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(workFolder());
    return 0;
}
