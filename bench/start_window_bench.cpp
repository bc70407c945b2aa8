// The start window as a user meets it.
// - Cold start: the program file started afresh until its start window is on the screen, against an
//   empty Qt window of the same size started the same way (the goal: within 1.15 times it). Each run
//   is a whole process that the first-frame plugin built beside this benchmark ends at its first
//   painted window; the two programs run in turn and the ratio is taken pair by pair. Needs a
//   display: run it as `xvfb-run -a build/bench/start_window_bench` where there is none.
//   The same two counted in instructions under callgrind, where valgrind is installed (steady on a
//   busy machine, where wall and processor times are not), and beside them the empty window with
//   one label of text (`empty_window --label`).
// - Cold start of the typing application: the developers' launcher started afresh until its typing
//   main window has drawn its first frame, with every hidden store window loaded on the way (the
//   goal: under 500 ms); its instructions are counted with the other two.
// - At rest with one 2 MB paragraph: what one blink of the caret costs.
#include "start_window/ui/start_window.h"
#include "support/build_paths.h"
#include "winkit/forms.h"

#include <QApplication>
#include <QTextCursor>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The programs measured, from this build.
const std::string Program = kv::test::builtProgram("korvel").string();
const std::string EmptyWindow = kv::test::builtProgram("empty_window").string();
const std::string TypingMain = kv::test::builtProgram("typing-main").string();

// The file in the temporary folder that survives the clean-up after a run: callgrind's log.
constexpr const char* KeptLog = "callgrind.log";

// The window class whose first frame ends the typing application's runs (its notice and the start
// window come up on the way, and may be drawn first).
constexpr const char* TypingMainWindowClass = "FIRST_FRAME_OF=kv::typing::BelovedMirel";

// The environment the measured programs start with: this process's own, plus the plugin and a
// private temporary folder, without the runtime folder: the program's single-instance socket then
// lives in the temporary folder, where no running copy is found (a start that hands over to one
// ends at once, and would be timed as a start).
std::vector<std::string> childEnvironment(const fs::path& tempDir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("QT_PLUGIN_PATH=", 0) != 0 && entry.rfind("QT_QPA_GENERIC_PLUGINS=", 0) != 0 &&
            entry.rfind("TMPDIR=", 0) != 0 && entry.rfind("FIRST_FRAME_OF=", 0) != 0 &&
            entry.rfind("XDG_RUNTIME_DIR=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("QT_PLUGIN_PATH=" + (kv::test::buildDir() / "bench" / "plugins").string());
    env.push_back("QT_QPA_GENERIC_PLUGINS=firstframeexit");
    env.push_back("TMPDIR=" + tempDir.string());
    // Without a session bus the toolkit tries to start one on every run, which is slow and uneven
    // and the same for both programs; they then find none at once instead.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (tempDir / "no-bus").string());
    return env;
}

struct Run {
    double wall = -1; // seconds from starting the program to the end of its process
    double cpu = -1;  // its user and system seconds
};

// One start of `command` (a program and its arguments) to its first window; negative figures when it
// did not end cleanly (the plugin ends it with status 0 at its first window).
Run runToFirstWindow(const std::vector<std::string>& command, std::vector<std::string>& env,
                     const fs::path& tempDir) {
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        alarm(command.size() > 1 ? 300
                                 : 30); // a program that never shows a window must not hang the benchmark
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return {};
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    for (const auto& leftover : fs::directory_iterator(tempDir))
        if (leftover.path().filename() != KeptLog) fs::remove_all(leftover.path());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {elapsed.count(), seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

Run runToFirstWindow(const char* program, std::vector<std::string>& env, const fs::path& tempDir) {
    return runToFirstWindow(std::vector<std::string>{program}, env, tempDir);
}

// The instructions `program` runs to its first window, counted by callgrind; negative when it cannot be
// counted.
double instructionsToFirstWindow(const std::string& valgrind, const std::vector<std::string>& command,
                                 std::vector<std::string>& env, const fs::path& tempDir) {
    const fs::path log = tempDir / KeptLog;
    std::vector<std::string> counted{valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null",
                                     "--log-file=" + log.string()};
    counted.insert(counted.end(), command.begin(), command.end());
    const Run r = runToFirstWindow(counted, env, tempDir);
    std::ifstream in(log);
    std::string line;
    double count = -1;
    while (std::getline(in, line)) {
        const std::size_t at = line.find("Collected : ");
        if (at != std::string::npos) count = std::strtod(line.c_str() + at + 12, nullptr);
    }
    fs::remove(log);
    return r.wall < 0 ? -1 : count;
}

// The path of `name` on PATH, or empty.
std::string onPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (std::size_t from = 0; from <= folders.size();) {
        const std::size_t to = std::min(folders.find(':', from), folders.size());
        const fs::path candidate = fs::path(folders.substr(from, to - from)) / name;
        if (to > from && access(candidate.c_str(), X_OK) == 0) return candidate.string();
        from = to + 1;
    }
    return {};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_ColdStartToStartWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run it as xvfb-run -a build/bench/start_window_bench");
        return;
    }
    const fs::path tempDir = fs::temp_directory_path() / ("kavirel-cold-start-" + std::to_string(getpid()));
    fs::create_directories(tempDir);
    std::vector<std::string> env = childEnvironment(tempDir);
    auto run = [&](const char* program) { return runToFirstWindow(program, env, tempDir); };

    if (run(Program.c_str()).wall < 0 || run(EmptyWindow.c_str()).wall < 0) { // also warms the file cache
        fs::remove_all(tempDir);
        state.SkipWithError("a program did not reach its first window");
        return;
    }
    std::vector<double> wall, emptyWall, wallRatio, cpu, emptyCpu, cpuRatio;
    for (auto _ : state) {
        // Alternate which goes first, so that neither always inherits the other's traces.
        const bool programFirst = wall.size() % 2 == 0;
        Run b = programFirst ? Run{} : run(EmptyWindow.c_str());
        const Run a = run(Program.c_str());
        if (programFirst) b = run(EmptyWindow.c_str());
        if (a.wall < 0 || b.wall < 0) {
            state.SkipWithError("a program did not reach its first window");
            break;
        }
        state.SetIterationTime(a.wall);
        wall.push_back(a.wall);
        emptyWall.push_back(b.wall);
        wallRatio.push_back(a.wall / b.wall);
        cpu.push_back(a.cpu);
        emptyCpu.push_back(b.cpu);
        cpuRatio.push_back(a.cpu / b.cpu);
    }
    fs::remove_all(tempDir);
    if (wall.empty()) return;
    state.counters["program_ms"] = median(wall) * 1000;
    state.counters["empty_window_ms"] = median(emptyWall) * 1000;
    state.counters["ratio"] = median(wallRatio);
    // Processor time is steadier than wall time on a busy machine.
    state.counters["program_cpu_ms"] = median(cpu) * 1000;
    state.counters["empty_window_cpu_ms"] = median(emptyCpu) * 1000;
    state.counters["cpu_ratio"] = median(cpuRatio);
    // The machine's load as the runs end: wall times mean little without it.
    double load = 0;
    if (getloadavg(&load, 1) == 1) state.counters["load_avg"] = load;
}
BENCHMARK(BM_ColdStartToStartWindow)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

// The same two programs counted in instructions, which a busy machine does not disturb: each runs once
// under callgrind (when valgrind is on PATH), for the whole process to its first window.
void BM_ColdStartInstructions(benchmark::State& state) {
    const std::string valgrind = onPath("valgrind");
    if (!std::getenv("DISPLAY") || valgrind.empty()) {
        state.SkipWithError("needs a display and valgrind on PATH");
        return;
    }
    const fs::path tempDir = fs::temp_directory_path() / ("kavirel-cold-count-" + std::to_string(getpid()));
    fs::create_directories(tempDir);
    std::vector<std::string> env = childEnvironment(tempDir);
    std::vector<std::string> typingEnv = env;
    typingEnv.push_back(TypingMainWindowClass);
    double program = -1, empty = -1, labelled = -1, typing = -1;
    for (auto _ : state) {
        program = instructionsToFirstWindow(valgrind, {Program}, env, tempDir);
        empty = instructionsToFirstWindow(valgrind, {EmptyWindow}, env, tempDir);
        labelled = instructionsToFirstWindow(valgrind, {EmptyWindow, "--label"}, env, tempDir);
        typing = instructionsToFirstWindow(valgrind, {TypingMain}, typingEnv, tempDir);
    }
    fs::remove_all(tempDir);
    if (program < 0 || empty <= 0 || labelled <= 0 || typing < 0) {
        state.SkipWithError("a program did not reach its first window under callgrind");
        return;
    }
    state.counters["program_Minstr"] = program / 1e6;
    state.counters["empty_window_Minstr"] = empty / 1e6;
    state.counters["instr_ratio"] = program / empty;
    // The same window with one line of text: what drawing any text costs a Qt program at its start.
    state.counters["labelled_window_Minstr"] = labelled / 1e6;
    state.counters["instr_ratio_to_labelled"] = program / labelled;
    state.counters["typing_main_Minstr"] = typing / 1e6;
}
BENCHMARK(BM_ColdStartInstructions)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ColdStartToTypingMainWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run it as xvfb-run -a build/bench/start_window_bench");
        return;
    }
    const fs::path tempDir = fs::temp_directory_path() / ("kavirel-typing-start-" + std::to_string(getpid()));
    fs::create_directories(tempDir);
    std::vector<std::string> env = childEnvironment(tempDir);
    env.push_back(TypingMainWindowClass);
    if (runToFirstWindow(TypingMain.c_str(), env, tempDir).wall < 0) { // also warms the file cache
        fs::remove_all(tempDir);
        state.SkipWithError("the launcher did not reach its first window");
        return;
    }
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        const Run r = runToFirstWindow(TypingMain.c_str(), env, tempDir);
        if (r.wall < 0) {
            state.SkipWithError("the launcher did not reach its first window");
            break;
        }
        state.SetIterationTime(r.wall);
        wall.push_back(r.wall);
        cpu.push_back(r.cpu);
    }
    fs::remove_all(tempDir);
    if (wall.empty()) return;
    state.counters["launcher_ms"] = median(wall) * 1000;
    state.counters["launcher_cpu_ms"] = median(cpu) * 1000;
}
BENCHMARK(BM_ColdStartToTypingMainWindow)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

void BM_CaretBlinkInLongParagraph(benchmark::State& state) {
    auto& window = kv::forms::instance<kv::BelovedMirelCosmic>();
    window.show();
    kv::Text paragraph; // 2 MB of Tanglish and Tamil without a line break
    while (paragraph.size() < 1000000)
        paragraph += u"thamiz \u0BA4\u0BAE\u0BBF\u0BB4\u0BCD ";
    window.rtb1->setText(paragraph);
    window.rtb1->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // One blink: find the caret and redraw its rectangle.
        window.rtb1->viewport()->repaint(window.rtb1->cursorRect());
    }
    kv::forms::unload<kv::BelovedMirelCosmic>();
}
BENCHMARK(BM_CaretBlinkInLongParagraph)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The in-process window draws offscreen; the programs started for the cold start keep the display.
    int qtArgc = 3;
    char platformFlag[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {argv[0], platformFlag, offscreen, nullptr};
    QApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
