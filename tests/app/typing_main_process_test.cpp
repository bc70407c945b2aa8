// The typing application as a process of its own (build/tools/typing-main, copied beside a copy of
// the data folder) on a private Xvfb, ended by a real SIGTERM as a logout ends it: at any point of
// its start, on a damaged or a read-only data folder, it ends promptly and in order (exit status 0,
// no crash) and leaves the settings files as they were.
#include "platform/x11/x_test_desktop.h"
#include "support/build_paths.h"
#include "support/file_size_limit.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

// After the test framework, whose names Xlib's macros would replace.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kv::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string Typing = "Dored Edivuv Edori/";
// The files the program's exit writes when their values changed.
const std::string ExitFiles[] = {Typing + "Settings - General.txt", Typing + "inps/Settings-Lfks-Screen.txt"};

// Top-level windows of the X server, read on a connection of the test's own.
class XWindows {
  public:
    explicit XWindows(const std::string& display) : d_(XOpenDisplay(display.c_str())) {}
    ~XWindows() {
        if (d_) XCloseDisplay(d_);
    }
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    // Whether a mapped top-level window is a dialog (as a message box is) or a main window.
    enum class Kind { Dialog, Normal };
    // The kinds of the mapped top-level windows named `title`.
    std::vector<Kind> shown(const std::string& title) {
        std::vector<Kind> kinds;
        if (!d_) return kinds;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(d_, children[i], &a) || a.map_state != IsViewable) continue;
            if (this->title(children[i]) != title) continue;
            const Atom dialog = XInternAtom(d_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
            const std::string types = property(children[i], "_NET_WM_WINDOW_TYPE", XA_ATOM);
            bool isDialog = false;
            for (std::size_t k = 0; k + sizeof(long) <= types.size(); k += sizeof(long))
                isDialog = isDialog || *reinterpret_cast<const long*>(types.data() + k) == long(dialog);
            kinds.push_back(isDialog ? Kind::Dialog : Kind::Normal);
        }
        if (children) XFree(children);
        return kinds;
    }
    // Waits until a mapped window named `title` of that kind is there.
    bool waitFor(const std::string& title, Kind kind, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            for (Kind k : shown(title))
                if (k == kind) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Whether a mapped top-level window's title begins with `prefix`.
    bool anyShownStartingWith(const std::string& prefix) {
        bool found = false;
        if (!d_) return found;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a{};
            found = XGetWindowAttributes(d_, children[i], &a) && a.map_state == IsViewable &&
                    title(children[i]).starts_with(prefix);
        }
        if (children) XFree(children);
        return found;
    }
    // The title of the top-level window that has the keys; empty when none has them (the keys go
    // wherever the pointer is).
    std::string focusedTitle() {
        if (!d_) return {};
        Window w = 0;
        int revert = 0;
        XGetInputFocus(d_, &w, &revert);
        while (w != None && w != PointerRoot) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(d_, w, &root, &parent, &children, &count)) return {};
            if (children) XFree(children);
            if (parent == root) return title(w);
            w = parent;
        }
        return {};
    }

  private:
    std::string title(Window w) { return property(w, "_NET_WM_NAME", XInternAtom(d_, "UTF8_STRING", False)); }
    std::string property(Window w, const char* name, Atom type) {
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::string value;
        if (XGetWindowProperty(d_, w, XInternAtom(d_, name, False), 0, 1024, False, type, &actual, &format,
                               &items, &after, &data) == Success &&
            data) {
            const std::size_t unit = format == 32 ? sizeof(long) : std::size_t(format / 8);
            value.assign(reinterpret_cast<const char*>(data), items * unit);
            XFree(data);
        }
        return value;
    }
    Display* d_;
};

class TypingMainProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
        fs::copy(sourceDir() / "data/Rizu", folder.rizu(), fs::copy_options::recursive);
        fs::create_directories(folder.root() / "tools");
        fs::copy_file(builtProgram("typing-main"), folder.root() / "tools/typing-main");
        const fs::path sound = builtProgram("kavirel_sound_module");
        if (fs::exists(sound)) fs::copy_file(sound, folder.root() / sound.filename());
        fs::copy_file(builtProgram("korvel"), folder.root() / "Korvel++");
    }

    // Starts the program (the typing application, or the program file copied beside the data
    // folder) on the copy, on the test's X server.
    std::unique_ptr<x11::ChildProcess> start(const std::string& file = "tools/typing-main") {
        for (const std::string& f : ExitFiles)
            before[f] = folder.readBytes(f);
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Under the sanitizers: what the whole program leaves unfreed at its end is not what these
        // tests look at, and would change its exit status.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string asanBefore = asan ? asan : "";
        if (asan) setenv("ASAN_OPTIONS", (asanBefore + ":detect_leaks=0").c_str(), 1);
        auto program =
            std::make_unique<x11::ChildProcess>(std::vector<std::string>{(folder.root() / file).string()});
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (asan) setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
        return program;
    }

    // Sends SIGTERM and waits for the end: the exit status, or 128 + the signal that ended it. A
    // program still there after `limit` (waiting on a box, say) is killed: 128 + SIGKILL.
    static int endBySignal(x11::ChildProcess& program, std::chrono::seconds limit = 60s) {
        program.signal(SIGTERM);
        std::atomic<bool> ended{false};
        std::thread watchdog([&] {
            const auto end = std::chrono::steady_clock::now() + limit;
            while (!ended && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(50ms);
            if (!ended) program.signal(SIGKILL);
        });
        const int status = program.wait();
        ended = true;
        watchdog.join();
        return status;
    }

    void expectExitFilesAsBefore() {
        for (const std::string& f : ExitFiles)
            EXPECT_EQ(folder.readBytes(f), before[f]) << f << " was rewritten";
    }

    x11::XvfbServer server;
    TempProgramFolder folder;
    XWindows windows{server.display()};
    std::map<std::string, std::string> before;
};

constexpr const char* BoxTitle = "Kavirel Converter";
constexpr const char* MainTitle =
    "Korvel++ (anbe sivam) . Direct Tamil Typing (in a sole application even) . A potpourri of nifty Tools";
constexpr auto StartLimit = 120s;

// The start stopped on the problem box of a damaged data file: a SIGTERM then ends the program
// without writing the values it never loaded, and without a crash.
TEST_F(TypingMainProcess, ASignalDuringTheStartUpProblemBoxEndsWithoutWriting) {
    const auto truncate = [this](const std::string& file) {
        const std::string bytes = folder.readBytes(Typing + file);
        // An odd length: a UTF-16 file cut inside a character.
        folder.writeBytes(Typing + file, bytes.substr(0, (bytes.size() / 2) | 1));
    };
    const std::pair<const char*, std::function<void()>> damages[] = {
        {"a truncated floater settings file", [&] { truncate("Settings - Floater.txt"); }},
        {"a truncated typing settings file", [&] { truncate("Settings.txt"); }},
        {"a truncated finalized LFK list", [&] { truncate("inps/Settings-Lfks-Finalized.txt"); }},
        {"a folder for the floater settings",
         [&] {
             const fs::path f = folder.rizu() / (Typing + "Settings - Floater.txt");
             fs::remove(f);
             fs::create_directory(f);
         }},
        {"an unreadable floater settings file",
         [&] { fs::permissions(folder.rizu() / (Typing + "Settings - Floater.txt"), fs::perms::none); }},
        {"a FIFO for the floater settings",
         [&] {
             const fs::path f = folder.rizu() / (Typing + "Settings - Floater.txt");
             fs::remove(f);
             ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
         }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        const bool unreadable = std::string(name).starts_with("an unreadable");
        if (unreadable && ::geteuid() == 0) continue; // root reads it
        fs::remove_all(folder.rizu());
        fs::copy(sourceDir() / "data/Rizu", folder.rizu(), fs::copy_options::recursive);
        damage();
        auto program = start();
        ASSERT_TRUE(program->started());
        EXPECT_TRUE(windows.waitFor(BoxTitle, XWindows::Kind::Dialog, StartLimit))
            << "no problem box was shown";
        EXPECT_EQ(endBySignal(*program), 0);
        expectExitFilesAsBefore();
    }
}

// A start and a signal with nothing changed leave every settings file alone; on a full disk, a
// value the exit has to write is said on the standard error, not in a box the ending would wait on.
TEST_F(TypingMainProcess, ASignalAfterTheStartWritesOnlyWhatChanged) {
    {
        auto program = start();
        ASSERT_TRUE(windows.waitFor(MainTitle, XWindows::Kind::Normal, StartLimit));
        std::this_thread::sleep_for(1s);
        EXPECT_EQ(endBySignal(*program), 0);
        expectExitFilesAsBefore();
    }
    // A theme this program does not have shows the first; the exit would write that.
    folder.writeBytes(Typing + "Settings - General.txt",
                      utf16leBytes(u"Typing main window: the LFK grid's state\r\n`````Last LFK Row\r\n1\r\n"
                                   u"`````Selected Tab\r\n0\r\n`````Tabs Theme\r\n9\r\n"
                                   u"`````Grid Row Height\r\n300"));
    std::unique_ptr<x11::ChildProcess> program;
    {
        // A full disk for the program: it keeps the limit it was started with.
        const FileSizeLimit full(16);
        program = start();
    }
    ASSERT_TRUE(windows.waitFor(MainTitle, XWindows::Kind::Normal, StartLimit));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(endBySignal(*program, 30s), 0);
    expectExitFilesAsBefore();
}

// The window a program opens last takes the keys, also on a desktop with no window manager to give
// them to it: the typing main window, over the start window it opened, and the converter program's
// start window.
TEST_F(TypingMainProcess, TheWindowOpenedLastHasTheKeysWithoutAWindowManager) {
    const std::pair<const char*, const char*> programs[] = {{"tools/typing-main", MainTitle},
                                                            {"Korvel++", "Kavirel(\xE0\xAE\x95"}};
    for (const auto& [file, title] : programs) {
        SCOPED_TRACE(file);
        auto program = start(file);
        const auto waitUntil = [](const std::function<bool()>& done, std::chrono::seconds limit) {
            const auto end = std::chrono::steady_clock::now() + limit;
            while (!done() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(50ms);
            return done();
        };
        ASSERT_TRUE(waitUntil([&] { return windows.anyShownStartingWith(title); }, StartLimit));
        EXPECT_TRUE(waitUntil([&] { return windows.focusedTitle().starts_with(title); }, 10s))
            << "the keys are with '" << windows.focusedTitle() << "'";
        EXPECT_EQ(endBySignal(*program), 0);
    }
}

} // namespace
} // namespace kv::test
