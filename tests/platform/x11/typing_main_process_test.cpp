// The typing program itself (typing-main) as a process of its own on a private Xvfb server, on a
// copy of the shipped data folder, beside an application of the test's that the user types into
// through XTest: what its notices do to the keys typed and to the input focus.
#include "platform/x11/x_test_desktop.h"

#include "support/build_paths.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// After the test framework, whose names Xlib's macros would replace.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace kv::test::x11 {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr char NoticeTitle[] = "Korvel++ Notification";
// How the typing main window's title begins: it shows once the window has loaded.
constexpr char MainWindowTitle[] = "Korvel++ (";

class TypingMainOnX : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
        watcher = XOpenDisplay(server.display().c_str());
        ASSERT_NE(watcher, nullptr);
        XSelectInput(watcher, DefaultRootWindow(watcher), SubstructureNotifyMask);
        // As a client that looks keys up through the keyboard extension (most do): told of every
        // change of the map.
        int event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        ASSERT_TRUE(XkbQueryExtension(watcher, nullptr, &event, &error, &major, &minor));
        XkbSelectEvents(watcher, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
        XSync(watcher, False);
        user = std::make_unique<XUser>(server.display());
    }
    void TearDown() override {
        program.reset();
        client.reset();
        if (watcher) XCloseDisplay(watcher);
    }

    // Starts the program with notices shown for `noticeSeconds`, and the application; returns once
    // the program's start-up notice has gone (or, not `settled`, once its main window shows) and
    // the application has the focus.
    void start(int noticeSeconds, bool settled = true) {
        fs::copy(sourceDir() / "data/Rizu", folder.rizu(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::string settingsFile = "Dored Edivuv Edori/Settings.txt";
        std::vector<Text> lines = splitLines(textOfUtf16leBytes(folder.readBytes(settingsFile)));
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == u"`````Notice Seconds") lines[i + 1] = fromUtf8(std::to_string(noticeSeconds));
        folder.writeBytes(settingsFile, utf16leBytes(join(lines, u"\r\n")));
        // The program reads the data folder one up from its own folder.
        fs::create_directories(folder.root() / "tools");
        fs::create_directories(folder.root() / "home");
        fs::create_directories(folder.root() / "run");
        fs::permissions(folder.root() / "run", fs::perms::owner_all);
        fs::copy_file(builtProgram("typing-main"), folder.root() / "tools/typing-main");
        program = std::make_unique<ChildProcess>(std::vector<std::string>{
            "env", "HOME=" + (folder.root() / "home").string(),
            "XDG_RUNTIME_DIR=" + (folder.root() / "run").string(), "DISPLAY=" + server.display(),
            "QT_QPA_PLATFORM=xcb", (folder.root() / "tools/typing-main").string()});
        ASSERT_TRUE(program->started());
        client = std::make_unique<XTextClient>(server.display(), "Editor", "Editor");
        ASSERT_TRUE(pumpUntil([&] { return noticesShown > 0; }, 20s)) << "the program did not start";
        if (settled) {
            ASSERT_TRUE(pumpUntil([&] { return shownNotices.empty(); }, 10s));
        } else {
            ASSERT_TRUE(pumpUntil([&] { return mainWindowShown; }, 20s)) << "no main window";
        }
        client->focus();
        ASSERT_EQ(user->focus(), client->window());
    }

    // Handles the application's events and counts the notice windows shown, until done() holds.
    // The built-in Tamil LFK chosen (Print Screen, then its number), typing switched on and its
    // notice gone.
    void chooseBuiltInTamil() {
        const int before = noticesShown;
        user->tap(XK_Print);
        pumpUntil([] { return false; }, 300ms);
        user->tap(XK_1);
        ASSERT_TRUE(pumpUntil([&] { return noticesShown > before; }, 10s)) << "typing did not switch on";
        ASSERT_TRUE(pumpUntil([&] { return shownNotices.empty(); }, 10s));
    }
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        return x11::pumpUntil(
            *client,
            [&] {
                watchNotices();
                return done();
            },
            timeout);
    }
    void watchNotices() {
        while (XPending(watcher) > 0) {
            XEvent e;
            XNextEvent(watcher, &e);
            if (e.type == MapNotify) {
                char* name = nullptr;
                if (XFetchName(watcher, e.xmap.window, &name) && name) {
                    if (std::string(name).rfind(MainWindowTitle, 0) == 0) mainWindowShown = true;
                    if (std::string(name) == NoticeTitle) {
                        ++noticesShown;
                        shownNotices.insert(e.xmap.window);
                    }
                    XFree(name);
                }
            } else if (e.type == UnmapNotify) {
                shownNotices.erase(e.xunmap.window);
            } else if (e.type == DestroyNotify) {
                shownNotices.erase(e.xdestroywindow.window);
            } else if (e.type == MappingNotify && e.xmapping.request == MappingKeyboard) {
                ++keyboardMapNotices;
            }
        }
    }
    void hotkey() {
        user->press(XK_Control_L);
        user->press(XK_Alt_L);
        user->tap(XK_k);
        user->release(XK_Alt_L);
        user->release(XK_Control_L);
    }

    XvfbServer server;
    TempProgramFolder folder;
    _XDisplay* watcher = nullptr;
    std::unique_ptr<XUser> user;
    std::unique_ptr<XTextClient> client;
    std::unique_ptr<ChildProcess> program;
    int noticesShown = 0;
    std::set<Window> shownNotices;
    bool mainWindowShown = false;
    // The notices of a changed keyboard map every client gets (and answers by reading the map).
    int keyboardMapNotices = 0;
};

// Another program took every key code the keyboard left spare before this one started: nothing the
// program types can reach the application. Typing switched on, the keys typed reach the application
// unchanged, every one of them, and no window of the program takes the focus (a box that said why
// took the keys typed after the first).
TEST_F(TypingMainOnX, WithNoSpareKeyCodeEveryKeyArrivesAndTheFocusStays) {
    ASSERT_GT(fillSpareKeycodes(server.display()), 0);
    start(1);
    const int before = noticesShown;
    hotkey();
    ASSERT_TRUE(pumpUntil([&] { return noticesShown > before; }, 10s)) << "typing did not switch on";
    const std::string keys = "vaNakkam ulagam ";
    for (char c : keys) {
        user->typeText(std::string(1, c));
        pumpUntil([] { return false; }, 20ms);
        EXPECT_EQ(user->focus(), client->window()) << "after " << c;
    }
    EXPECT_TRUE(pumpUntil([&] { return client->text == fromUtf8(keys); }, 5s))
        << "the application holds \"" << toUtf8(client->text) << "\"";
    // The notice that says why comes, and leaves the focus where it was.
    EXPECT_TRUE(pumpUntil([&] { return !shownNotices.empty(); }, 5s));
    pumpUntil([] { return false; }, 300ms);
    EXPECT_EQ(user->focus(), client->window());
    EXPECT_EQ(client->text, fromUtf8(keys));
}

// Print Screen held by another program (a desktop's screenshot shortcut): its notice comes at the
// press, the typing-on notice of the LFK that Print Screen and a digit chose takes its place at
// once, and the held key's notice comes back when that one closes.
TEST_F(TypingMainOnX, TheHeldSelectKeysNoticeComesBackAfterTheTypingNotice) {
    XUser screenshotTool(server.display());
    screenshotTool.grabKey(XK_Print, 0);
    start(1);
    const int before = noticesShown;
    user->tap(XK_Print);
    ASSERT_TRUE(pumpUntil([&] { return noticesShown == before + 1; }, 5s));
    user->tap(XK_1);
    EXPECT_TRUE(pumpUntil([&] { return noticesShown == before + 2; }, 10s));
    EXPECT_TRUE(pumpUntil([&] { return shownNotices.empty(); }, 10s));
    EXPECT_EQ(noticesShown, before + 2);
    EXPECT_EQ(client->text, u"");
}

// A user who chooses an LFK as soon as the program's main window shows (where no window manager
// activates it, or on a busy machine) types in it.
TEST_F(TypingMainOnX, AnLfkChosenAsSoonAsTheProgramShowsTypesInIt) {
    start(1, false);
    user->tap(XK_Print);
    user->tap(XK_1);
    user->typeText("vaNakkam ");
    EXPECT_TRUE(
        pumpUntil([&] { return client->text == u"\u0BB5\u0BA3\u0B95\u0BCD\u0B95\u0BAE\u0BCD "; }, 10s))
        << "the application holds \"" << toUtf8(client->text) << "\"";
}

// A map LFK chosen with Print Screen and its number, and a word typed at once: the map is read
// once the key that chose it is let go, and the keys typed meanwhile wait for it (they were typed
// by no map and lost).
TEST_F(TypingMainOnX, AWordTypedAtOnceAfterAMapLfkIsChosenComesInIt) {
    start(1);
    user->together([&] {
        user->tap(XK_Print);
        user->tap(XK_4);
        user->typeText("namaskaaram ");
    });
    const std::u16string hindi = u"\u0928\u092E\u0938\u094D\u0915\u093E\u0930\u092E ";
    EXPECT_TRUE(pumpUntil([&] { return client->text == hindi; }, 10s))
        << "the application holds \"" << toUtf8(client->text) << "\"";
}

// The program's changes of the keyboard map, at its start, when typing switches on and at its end,
// are one change each, whatever the number of key codes it writes: each change is a notice every
// client of the desktop answers by reading the whole map again (a window manager that reloads its
// key bindings on each took seconds over one for each key code, and the program's windows and the
// keys typed waited behind it).
TEST_F(TypingMainOnX, TheProgramChangesTheKeyboardMapInOneChangeAtATime) {
    start(1);
    const int atStart = keyboardMapNotices;
    const int before = noticesShown;
    hotkey();
    ASSERT_TRUE(pumpUntil([&] { return noticesShown > before; }, 10s)) << "typing did not switch on";
    pumpUntil([] { return false; }, 300ms);
    const int typingOn = keyboardMapNotices - atStart;
    program->signal(SIGTERM);
    EXPECT_EQ(program->wait(), 0);
    XSync(watcher, False);
    watchNotices();
    const int atEnd = keyboardMapNotices - atStart - typingOn;
    // One change of the map through its keyboard extension comes to a client as two notices.
    EXPECT_GT(atStart, 0);
    EXPECT_LE(atStart, 2);
    EXPECT_LE(typingOn, 2);
    EXPECT_GT(atEnd, 0);
    EXPECT_LE(atEnd, 2);
}

// The child of the root window that holds `window`.
Window topLevelOf(Display* display, Window window) {
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        if (parent == root) return window;
        window = parent;
    }
}

// Tk's text box (wish) on one line at the foot of the screen, below the program's main window, with
// the focus and the caret at the end of `filled` (ASCII): what it holds and where its caret is are
// asked for with Escape.
class TkTextBox {
  public:
    TkTextBox(const std::string& display, const fs::path& folder, const std::string& filled = "")
        : script_(folder / "tk-text.tcl"), textFile_(folder / "tk-text.txt") {
        std::ofstream(script_)
            << "wm geometry . +0+680\ntext .t -width 60 -height 4 -wrap none\npack .t\n"
               ".t insert end {"
            << filled
            << "}\nupdate\nfocus -force .t\n"
               "bind .t <Escape> {set f [open [lindex $argv 0] w]; fconfigure $f -encoding "
               "utf-8; puts -nonewline $f [.t get 1.0 end-1c]; close $f; set f [open [lindex $argv "
               "0].caret w]; puts -nonewline $f [.t count -chars 1.0 insert]; close $f; puts written; "
               "flush stdout; break}\n"
               "puts \"ready [winfo id .]\"\nflush stdout\n";
        wish_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"wish", script_.string(), "-display", display, textFile_.string()});
        const std::string line = wish_->readLine(20s);
        if (line.rfind("ready ", 0) == 0) window_ = std::stoul(line.substr(6), nullptr, 16);
    }

    // Its window (0: Tk did not start).
    unsigned long window() const { return window_; }
    // The text, once Escape has been answered twice alike.
    std::u16string text(XUser& user) {
        std::u16string last;
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(300ms);
            user.tap(XK_Escape);
            if (wish_->readLine() != "written") continue;
            std::ifstream in(textFile_, std::ios::binary);
            const std::u16string now =
                fromUtf8(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
            if (i > 0 && now == last) return now;
            last = now;
        }
        return last;
    }
    // The characters before the caret, as the last text() found.
    std::size_t caret() const {
        std::size_t at = 0;
        std::ifstream(textFile_.string() + ".caret") >> at;
        return at;
    }

  private:
    fs::path script_;
    fs::path textFile_;
    std::unique_ptr<ChildProcess> wish_;
    unsigned long window_ = 0;
};

// A button pressed, held and let go, a click, and a click while a key is held, each in the middle
// of a word typed fast into Tk's text box: the letters are those the keys give, the LFK stays and
// typing stays on. Each comes where the new word it starts changes no letter (after no two-part
// vowel sign, which an ended word keeps in its parts). Each is sent together with the keys before
// it, as a fast hand's: the press of ours that the X server froze the keyboard for holds those
// keys back in the server, and a click must not overtake them (the hooks took it as one before the
// keys, and a key-up after it typed its letter again). A key held across a click was typed on its
// key-down, and its key-up types it no second time.
TEST_F(TypingMainOnX, AClickOrAHeldButtonMidBurstChangesNoLetter) {
    start(1);
    TkTextBox tk(server.display(), folder.root());
    if (tk.window() == 0) GTEST_SKIP() << "Tk (wish) is not installed";
    ASSERT_NO_FATAL_FAILURE(chooseBuiltInTamil());
    // The pointer on the text box, below its first line (a click leaves the caret at the end),
    // and on no window of the program's.
    XWindowAttributes box{};
    ASSERT_TRUE(XGetWindowAttributes(watcher, tk.window(), &box));
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(watcher, tk.window(), DefaultRootWindow(watcher), box.width / 2, box.height - 10,
                          &x, &y, &child);
    user->moveTo(x, y);
    Window root = 0, under = 0;
    unsigned state = 0;
    XQueryPointer(watcher, DefaultRootWindow(watcher), &root, &under, &x, &y, &x, &y, &state);
    ASSERT_EQ(under, topLevelOf(watcher, tk.window())) << "the pointer is not on Tk's window";

    // Each part sent together: '+' presses the button, '-' lets it go, '[' presses the next key and
    // holds it until ']'.
    for (std::string_view part :
         {"vaNakkam ", "ka+", "NNan pa-", "LLi ma+-", "ram thamizh ", "a[m+-]", "maa "}) {
        user->together([&] {
            KeySym held = NoSymbol;
            for (std::size_t i = 0; i < part.size(); ++i) {
                if (part[i] == '+') {
                    user->pressButton();
                } else if (part[i] == '-') {
                    user->releaseButton();
                } else if (part[i] == '[') {
                    held = KeySym(part[++i]);
                    user->press(held);
                } else if (part[i] == ']') {
                    user->release(held);
                } else {
                    user->typeText(part.substr(i, 1));
                }
            }
        });
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(toUtf8(tk.text(*user)), "வணக்கம் கண்ணன் பள்ளி மரம் தமிழ் அம்மா ");
    // Typing is still on, in the same LFK.
    user->typeText("aRivu ");
    EXPECT_EQ(toUtf8(tk.text(*user)), "வணக்கம் கண்ணன் பள்ளி மரம் தமிழ் அம்மா அறிவு ");
}

// Keys held in Tk's text box, each as long, counted against the same without the program: a held
// Backspace erases, a held Left moves the caret and a held letter types as often as the X server
// repeats the key, with typing off and on (the letter then typed as the LFK's letter), held on
// XTest's keyboard (the one the program types on) and on the server's own. The server sends a grab
// of ours a release before each repeat: taken for the key going up, each repeat was dropped and the
// key let go (one character, one place), and the program's keys ended the repeat of a key held.
TEST_F(TypingMainOnX, HeldKeysRepeatAsWithoutTheProgram) {
    struct Held {
        const char* what;
        KeySym key;
        bool onTheKeyboard;
    };
    const Held cases[] = {{"Backspace", XK_BackSpace, false},
                          {"Left", XK_Left, false},
                          {"a letter", XK_k, false},
                          {"Backspace on the keyboard", XK_BackSpace, true},
                          {"a letter on the keyboard", XK_k, true}};
    std::vector<Held> keys(std::begin(cases), std::end(cases));
    XUser hands(server.display());
    if (!hands.typeOnTheKeyboard()) keys.resize(3);
    // How many times each key acted, each held for the same time: the characters erased, the places
    // moved, the letters typed ('k' or Tamil க்).
    const auto hold = [&](TkTextBox& tk) {
        const auto letters = [](const std::u16string& t) {
            return std::size_t(
                std::count_if(t.begin(), t.end(), [](char16_t c) { return c == u'k' || c == 0x0B95; }));
        };
        std::vector<std::size_t> counts;
        for (const Held& h : keys) {
            XUser& by = h.onTheKeyboard ? hands : *user;
            const std::u16string before = tk.text(*user);
            const std::size_t caretBefore = tk.caret();
            by.press(h.key);
            std::this_thread::sleep_for(1500ms);
            by.release(h.key);
            const std::u16string after = tk.text(*user);
            if (h.key == XK_BackSpace)
                counts.push_back(before.size() - std::min(before.size(), after.size()));
            else if (h.key == XK_Left)
                counts.push_back(caretBefore - std::min(caretBefore, tk.caret()));
            else
                counts.push_back(letters(after) - std::min(letters(after), letters(before)));
        }
        return counts;
    };
    // Room for every key held twice, the caret at the end.
    const std::string filled(400, 'x');
    std::vector<std::size_t> without;
    {
        TkTextBox tk(server.display(), folder.root(), filled);
        if (tk.window() == 0) GTEST_SKIP() << "Tk (wish) is not installed";
        without = hold(tk);
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        ASSERT_GE(without[i], 4u) << keys[i].what
                                  << " held repeats too little to compare, without the program";

    // The notices of the text box gone since are dropped (its name can no longer be read).
    XSync(watcher, True);
    start(1);
    TkTextBox tk(server.display(), folder.root(), filled);
    ASSERT_NE(tk.window(), 0u);
    const std::vector<std::size_t> typingOff = hold(tk);
    ASSERT_NO_FATAL_FAILURE(chooseBuiltInTamil());
    const std::vector<std::size_t> typingOn = hold(tk);
    // As often as without the program, within what the machine's load changes in the time held;
    // repeats made twice (by the server and again by the program) are too many.
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (const auto& [typing, count] : {std::pair{"off", typingOff[i]}, std::pair{"on", typingOn[i]}}) {
            EXPECT_GE(count * 2, without[i]) << keys[i].what << ", typing " << typing << ": " << count
                                             << " against " << without[i] << " without the program";
            EXPECT_LE(count * 2, without[i] * 3 + 6) << keys[i].what << ", typing " << typing << ": " << count
                                                     << " against " << without[i] << " without the program";
        }
}

} // namespace
} // namespace kv::test::x11
