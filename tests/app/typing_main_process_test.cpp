// The typing application as a process of its own (build/tools/typing-main, copied beside a copy of
// the data folder) on a private Xvfb, ended by a real SIGTERM as a logout ends it: at any point of
// its start, on a damaged or a read-only data folder, it ends promptly and in order (exit status 0,
// no crash) and leaves the settings files as they were. Its Exit prompt by real keys, and a second
// start beside the program's start window.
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

#include <algorithm>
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
#include <X11/keysym.h>

namespace kv::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string Typing = "Dored Edivuv Edori/";
// The files the program's exit writes when their values changed.
const std::string ExitFiles[] = {Typing + "Settings - General.txt", Typing + "inps/Settings-Lfks-Screen.txt"};

bool waitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(50ms);
    return done();
}

// Top-level windows of the X server, read on a connection of the test's own.
class XWindows {
  public:
    explicit XWindows(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
        // A window can go between the listing and the question about it (a window manager's frames
        // come and go): that error means only that it is gone.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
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
        const Atom dialog = d_ ? XInternAtom(d_, "_NET_WM_WINDOW_TYPE_DIALOG", False) : 0;
        for (Window w : mapped()) {
            if (this->title(w) != title) continue;
            const std::string types = property(client(w), "_NET_WM_WINDOW_TYPE", XA_ATOM);
            bool isDialog = false;
            for (std::size_t k = 0; k + sizeof(long) <= types.size(); k += sizeof(long))
                isDialog = isDialog || *reinterpret_cast<const long*>(types.data() + k) == long(dialog);
            kinds.push_back(isDialog ? Kind::Dialog : Kind::Normal);
        }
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
        const std::vector<Window> windows = mapped();
        return std::any_of(windows.begin(), windows.end(),
                           [&](Window w) { return title(w).starts_with(prefix); });
    }
    // The title of the top-most mapped top-level window that has one (the server's stacking order:
    // nobody else orders them where no window manager runs).
    std::string topTitle() {
        const std::vector<Window> windows = mapped();
        for (auto w = windows.rbegin(); w != windows.rend(); ++w)
            if (std::string t = title(*w); !t.empty()) return t;
        return {};
    }
    // Raises the mapped window whose title begins with `prefix` and gives it the keys, as a click on
    // it does where no window manager runs.
    bool giveTheKeysTo(const std::string& prefix) {
        for (Window w : mapped()) {
            if (!title(w).starts_with(prefix)) continue;
            XRaiseWindow(d_, w);
            XSetInputFocus(d_, w, RevertToParent, CurrentTime);
            XSync(d_, False);
            return true;
        }
        return false;
    }
    // Whether a window manager has named itself on the root window.
    bool windowManagerRuns() {
        return d_ && !property(DefaultRootWindow(d_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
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
    // The mapped top-level windows, bottom to top.
    std::vector<Window> mapped() {
        std::vector<Window> windows;
        if (!d_) return windows;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(d_, children[i], &a) && a.map_state == IsViewable)
                windows.push_back(children[i]);
        }
        if (children) XFree(children);
        return windows;
    }
    std::string ownTitle(Window w) {
        return property(w, "_NET_WM_NAME", XInternAtom(d_, "UTF8_STRING", False));
    }
    // The program's window of a top-level one: itself, or where a window manager framed it the
    // titled window inside the frame.
    Window client(Window w) {
        if (!ownTitle(w).empty()) return w;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = w;
        if (XQueryTree(d_, w, &root, &parent, &children, &count))
            for (unsigned i = 0; i < count && found == w; ++i)
                if (const Window inner = client(children[i]); !ownTitle(inner).empty()) found = inner;
        if (children) XFree(children);
        return found;
    }
    std::string title(Window w) { return ownTitle(client(w)); }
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
        return waitForEnd(program, limit);
    }
    // Waits for the end: the exit status, or 128 + SIGKILL for a program still there after `limit`.
    static int waitForEnd(x11::ChildProcess& program, std::chrono::seconds limit) {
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
constexpr const char* StartTitle = "Kavirel(\xE0\xAE\x95";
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
                                                            {"Korvel++", StartTitle}};
    for (const auto& [file, title] : programs) {
        SCOPED_TRACE(file);
        auto program = start(file);
        ASSERT_TRUE(waitUntil([&] { return windows.anyShownStartingWith(title); }, StartLimit));
        EXPECT_TRUE(waitUntil([&] { return windows.focusedTitle().starts_with(title); }, 10s))
            << "the keys are with '" << windows.focusedTitle() << "'";
        EXPECT_EQ(endBySignal(*program), 0);
    }
}

// The Exit prompt that Alt+F4 on the typing main window shows honours the focus: Return presses the
// button that has it, as in every other box. Cancel: the program runs on with its window shown;
// Exit: it ends. Under a window manager, which closes a window on Alt+F4 and minimizes one.
TEST_F(TypingMainProcess, ReturnInTheExitPromptPressesTheButtonWithTheFocus) {
    setenv("DISPLAY", server.display().c_str(), 1);
    x11::ChildProcess windowManager({"openbox", "--sm-disable"});
    ASSERT_TRUE(waitUntil([&] { return windows.windowManagerRuns(); }, 10s));
    auto program = start();
    ASSERT_TRUE(waitUntil([&] { return windows.focusedTitle() == MainTitle; }, StartLimit));
    x11::XUser user(server.display());
    const auto altF4 = [&] {
        user.together([&] {
            user.press(XK_Alt_L);
            user.tap(XK_F4);
            user.release(XK_Alt_L);
        });
        return waitUntil([&] { return windows.focusedTitle() == "Exit"; }, 30s);
    };
    ASSERT_TRUE(altF4());
    user.tap(XK_Tab); // from "Minimize to Tray" to "Cancel"
    user.tap(XK_Return);
    ASSERT_TRUE(waitUntil([&] { return windows.shown("Exit").empty(); }, 10s));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(windows.shown(MainTitle), std::vector{XWindows::Kind::Normal}) << "the window went";

    ASSERT_TRUE(waitUntil([&] { return windows.focusedTitle() == MainTitle; }, 10s));
    ASSERT_TRUE(altF4());
    user.together([&] {
        user.press(XK_Shift_L);
        user.tap(XK_Tab); // back to "Exit"
        user.release(XK_Shift_L);
    });
    user.tap(XK_Return);
    EXPECT_EQ(waitForEnd(*program, 30s), 0);
}

// A second start of the typing application beside the program's start window hands over to the
// running program, which shows its typing main window in front with the keys; the second start
// ends at once.
TEST_F(TypingMainProcess, ASecondStartBesideTheStartWindowShowsTheTypingMainWindow) {
    auto program = start("Korvel++");
    ASSERT_TRUE(waitUntil([&] { return windows.focusedTitle().starts_with(StartTitle); }, StartLimit));
    auto second = start();
    EXPECT_EQ(waitForEnd(*second, 30s), 0);
    EXPECT_TRUE(waitUntil([&] { return windows.focusedTitle() == MainTitle; }, StartLimit))
        << "the keys are with '" << windows.focusedTitle() << "'";
    EXPECT_EQ(windows.topTitle(), MainTitle);
    // Once more after the user went back to the start window: the typing main window comes in
    // front with the keys again.
    ASSERT_TRUE(windows.giveTheKeysTo(StartTitle));
    ASSERT_TRUE(waitUntil([&] { return windows.focusedTitle().starts_with(StartTitle); }, 10s));
    second = start();
    EXPECT_EQ(waitForEnd(*second, 30s), 0);
    EXPECT_TRUE(waitUntil([&] { return windows.focusedTitle() == MainTitle; }, 30s))
        << "the keys are with '" << windows.focusedTitle() << "'";
    EXPECT_EQ(windows.topTitle(), MainTitle);
    EXPECT_EQ(endBySignal(*program), 0);
}

} // namespace
} // namespace kv::test
