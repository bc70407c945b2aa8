// The convert-docx tool on a .docx of TSCII text (1 MB and 4 MB of characters), as whole
// processes: wall time and peak memory, beside python-docx opening and saving the same file and,
// where it is installed, LibreOffice converting it to .docx. The document is written by
// python-docx, as another program would: real Tamil words (Debian's aspell list) joined into
// compounds so that hardly any word repeats, in paragraphs of runs of about 50 characters in the
// TSCII font, plain, bold or italic in turn.
//
// Each program runs under /usr/bin/time, whose own wait reports the peak of the program alone
// (a child started straight from this process would count this process's memory as its own).
// Counters: "peak MB" and "bytes/char" (peak over the document's characters); for convert-docx
// also the main part's runs and w:t elements before and after, its size after over before, and
// the time over python-docx's open-and-save of the same file, run in turn with it.
#include "core/packed_resources.h"
#include "support/build_paths.h"
#include "support/json_text.h"
#include "support/tamil_word_list.h"
#include "word/docx/docx_package.h"
#include "word_tools/conversion_tables.h"
#include "word_tools/plain_rule_run.h"
#include "word_tools/rule_table.h"

#include "new_text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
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

// The document of `chars` TSCII characters, written once per size.
const Fixture& fixture(std::size_t chars) {
    static std::map<std::size_t, Fixture> made;
    if (auto it = made.find(chars); it != made.end()) return it->second;
    Fixture& f = made[chars];
    const std::vector<Text> words = kv::test::aspellTamilWords();
    if (words.empty()) return f;
    Text table;
    kv::wordtools::LoadConversionTable(kv::wordtools::fromUnicodeTableId(TsciiIndex, true),
                                       kv::wordtools::ConversionTableType, table);
    // TSCII writes Tamil in about 0.85 characters for each Unicode one: half as much again leaves
    // enough after the conversion.
    Text legacy = kv::bench::joinedWords(words, chars + chars / 2, 17);
    kv::wordtools::PlainRuleRun(kv::wordtools::ParseRuleTable(table, kv::wordtools::RuleSide::FromUnicode,
                                                              kv::wordtools::RuleMode::Plain, true))
        .apply(legacy);
    std::string blocks = "[";
    std::size_t taken = 0, run = 0;
    const char* const marks[] = {"\"\"", "\"b\"", "\"\"", "\"i\""};
    for (const Text& line : kv::split(legacy, u"\r\n")) {
        if (taken >= chars) break;
        Text paragraph = line.substr(0, chars - taken);
        taken += paragraph.size();
        blocks += blocks.size() > 1 ? ",[" : "[";
        for (std::size_t at = 0; at < paragraph.size();) {
            // About 50 characters a run, cut after a space.
            std::size_t end = paragraph.find(u' ', at + 45);
            end = end == Text::npos ? paragraph.size() : end + 1;
            blocks += (at ? ",[" : "[") + kv::test::jsonString(paragraph.substr(at, end - at)) + "," +
                      marks[run++ % 4] + "]";
            at = end;
        }
        blocks += "]";
    }
    blocks += "]";
    const fs::path json = workFolder() / ("fixture-" + std::to_string(chars) + ".json");
    std::ofstream(json, std::ios::binary) << blocks;
    const fs::path docx = workFolder() / ("fixture-" + std::to_string(chars) + ".docx");
    const std::string writer =
        (kv::test::sourceDir() / "tests" / "word_tools" / "write_legacy_docx.py").string();
    const std::string command = std::string(Python) + " '" + writer + "' '" + docx.string() +
                                "' TSCu_Paranar < '" + json.string() + "'";
    if (std::system(command.c_str()) == 0 && fs::exists(docx)) f = {docx, taken};
    return f;
}

struct Measured {
    bool ran = false;
    double seconds = 0, peakMB = 0;
};

// Runs a program under /usr/bin/time: its wall time from here and the peak time reports. With
// tunables, the C library's settings for it (GLIBC_TUNABLES, unless the environment names them).
Measured measure(const std::vector<std::string>& command, const char* tunables = nullptr) {
    const fs::path report = workFolder() / "time.txt";
    std::vector<std::string> args = {"/usr/bin/time", "-f", "%M", "-o", report.string()};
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
    std::vector<char*> env(
        environ, environ + [] {
            std::size_t n = 0;
            while (environ[n])
                ++n;
            return n;
        }());
    std::string setting = std::string("GLIBC_TUNABLES=") + (tunables ? tunables : "");
    if (tunables && !std::getenv("GLIBC_TUNABLES")) env.push_back(setting.data());
    env.push_back(nullptr);
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (!spawned || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long kb = 0;
    std::ifstream(report) >> kb;
    m.peakMB = double(kb) / 1024;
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

// The second argument 1: the C library backs convert-docx's heap with large pages (on a virtual
// machine each fresh page costs more than most of the work done in it); 0: as a user runs it.
void ConvertDocx(benchmark::State& state) {
    const Fixture& f = fixture(std::size_t(state.range(0)) * MegaChars);
    if (!ready(state, f)) return;
    const fs::path out = workFolder() / "converted.docx", copy = workFolder() / "python-docx.docx";
    double peak = 0, ours = 0, theirs = 0;
    for (auto _ : state) {
        const Measured m = measure({kv::test::builtProgram("convert-docx").string(), "--from", "TSCII 1.7",
                                    "--to", "Unicode", f.path.string(), out.string()},
                                   state.range(1) ? "glibc.malloc.hugetlb=1" : nullptr);
        const Measured p = measure(pythonDocxOpenSave(f.path, copy));
        if (!m.ran || !p.ran) {
            state.SkipWithError("convert-docx or python-docx failed");
            return;
        }
        state.SetIterationTime(m.seconds);
        peak = std::max(peak, m.peakMB);
        ours += m.seconds;
        theirs += p.seconds;
    }
    setCounters(state, f, peak);
    state.counters["/ python-docx time"] = ours / theirs;
    const MainPart before = mainPart(f.path), after = mainPart(out);
    state.counters["runs before"] = before.runs;
    state.counters["runs after"] = after.runs;
    state.counters["w:t after"] = after.texts;
    state.counters["XML after/before"] = after.bytes / before.bytes;
}

// Runs a peer's command each iteration: its time, and its peak as the counters.
void measurePeer(benchmark::State& state, const Fixture& f, const std::vector<std::string>& command,
                 const char* failed) {
    double peak = 0;
    for (auto _ : state) {
        const Measured m = measure(command);
        if (!m.ran) {
            state.SkipWithError(failed);
            return;
        }
        state.SetIterationTime(m.seconds);
        peak = std::max(peak, m.peakMB);
    }
    setCounters(state, f, peak);
}

void PythonDocxOpenSave(benchmark::State& state) {
    const Fixture& f = fixture(std::size_t(state.range(0)) * MegaChars);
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
    const Fixture& f = fixture(std::size_t(state.range(0)) * MegaChars);
    if (!ready(state, f)) return;
    const fs::path outDir = workFolder() / "libreoffice";
    fs::create_directories(outDir);
    measurePeer(state, f,
                {soffice, "--headless",
                 "-env:UserInstallation=file://" + (workFolder() / "lo-profile").string(), "--convert-to",
                 "docx", "--outdir", outDir.string(), f.path.string()},
                "LibreOffice failed");
}

BENCHMARK(ConvertDocx)
    ->Args({1, 1})
    ->Args({4, 1})
    ->Args({1, 0})
    ->Args({4, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(PythonDocxOpenSave)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LibreOfficeOpenSave)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
