// Global typing as a process of its own (kavirel-x11-typist) on a private Xvfb server, typing into
// an application that is another process (kavirel-x11-lookup-client, which looks its keys up as
// toolkits do): real Tamil words typed at an auto-typer's speed arrive whole and in order, and a
// typing process that was killed leaves the next one typing.
#include "platform/x11/x_test_desktop.h"

#include "platform/x11/x_real_words.h"
#include "support/build_paths.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

// After the test framework, whose names Xlib's macros would replace.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace kv::test::x11 {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class TypingProcessesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
        user = std::make_unique<XUser>(server.display());
        client = std::make_unique<ChildProcess>(
            std::vector<std::string>{kv::test::builtProgram("kavirel-x11-lookup-client").string(),
                                     server.display(), textFile.string(), "300"});
        ASSERT_EQ(client->readLine(), "ready");
    }
    void TearDown() override {
        fs::remove(textFile);
        fs::remove(tkScript);
    }

    // The application is Tk's text box (wish) in place of ours: a toolkit's own key handling.
    bool useTk() {
        {
            std::ofstream script(tkScript);
            script
                << "text .t -width 80 -height 20\npack .t\nfocus -force .t\n"
                   "bind .t <Escape> {set f [open [lindex $argv 0] w]; fconfigure $f -encoding utf-8;"
                   " puts -nonewline $f [.t get 1.0 end-1c]; close $f; puts written; flush stdout; break}\n"
                   "update\nputs ready\nflush stdout\n";
        }
        client = std::make_unique<ChildProcess>(std::vector<std::string>{
            "wish", tkScript.string(), "-display", server.display(), textFile.string()});
        if (!client->started()) return false;
        EXPECT_EQ(client->readLine(), "ready");
        return true;
    }

    // A typing process, ready to type; its ring's size in `ring`.
    std::unique_ptr<ChildProcess> startTypist(std::size_t* ring = nullptr) {
        // Busy for a while at each wake-up, as a program's event loop with windows and timers is.
        auto typist = std::make_unique<ChildProcess>(
            std::vector<std::string>{kv::test::builtProgram("kavirel-x11-typist").string(), server.display(),
                                     std::to_string(busyMicroseconds)});
        const std::string line = typist->readLine();
        EXPECT_EQ(line.rfind("ready ", 0), 0u) << line;
        if (ring && line.size() > 6) *ring = std::stoul(line.substr(6));
        return typist;
    }

    // The text the application holds, once it stops changing (Escape asks it to write it).
    std::u16string applicationText(std::chrono::milliseconds settle = 300ms) {
        std::u16string last;
        for (int i = 0; i < 60; ++i) {
            std::this_thread::sleep_for(settle);
            user->tap(XK_Escape);
            if (client->readLine() != "written") continue; // busy: asked again
            std::ifstream in(textFile, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::u16string text = fromUtf8(bytes);
            if (i > 0 && text == last) return text;
            last = text;
        }
        return last;
    }

    // Types ASCII text a key each `perKey`; '\n' is Return.
    void typeAtSpeed(const std::string& text, std::chrono::microseconds perKey) {
        for (char c : text) {
            if (c == '\n')
                user->tap(XK_Return);
            else
                user->typeText(std::string(1, c));
            std::this_thread::sleep_for(perKey);
        }
    }

    // The words typed in lines of `perLine` words (a space between two, a Return after the last;
    // 0: one line), against the words and line ends the application holds.
    void expectLinesWhole(const std::vector<TypedWord>& words, std::size_t perLine,
                          std::chrono::microseconds perKey) {
        std::string keys;
        std::u16string expected;
        for (std::size_t i = 0; i < words.size(); ++i) {
            const char separator = perLine != 0 && (i + 1) % perLine == 0 ? '\n' : ' ';
            keys += words[i].keys + separator;
            expected += words[i].tamil + char16_t(separator);
        }
        typeAtSpeed(keys, perKey);
        const std::u16string text = applicationText();
        std::vector<std::u16string> got;
        std::u16string word;
        for (char16_t c : text) {
            if (c == u' ' || c == u'\n') {
                got.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        if (!word.empty()) got.push_back(word);
        std::size_t right = 0;
        std::string wrong;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i < got.size() && got[i] == words[i].tamil)
                ++right;
            else if (wrong.size() < 2000)
                wrong += words[i].keys + ": " + toUtf8(words[i].tamil) + " typed " +
                         (i < got.size() ? toUtf8(got[i]) : std::string("nothing")) + "\n";
        }
        const auto lineEnds = [](const std::u16string& t) { return std::count(t.begin(), t.end(), u'\n'); };
        std::printf("%zu of %zu words right, %ld of %ld line ends\n", right, words.size(),
                    long(lineEnds(text)), long(lineEnds(expected)));
        EXPECT_EQ(right, words.size()) << wrong;
        EXPECT_EQ(toUtf8(text), toUtf8(expected));
    }

    long busyMicroseconds = 4000;
    XvfbServer server;
    const fs::path textFile =
        fs::temp_directory_path() / ("kavirel-typed-" + std::to_string(getpid()) + ".txt");
    const fs::path tkScript = fs::temp_directory_path() / ("kavirel-tk-" + std::to_string(getpid()) + ".tcl");
    std::unique_ptr<XUser> user;
    std::unique_ptr<ChildProcess> client;
};

// The owners listed on the root window's ring list.
std::vector<Window> ringOwners(Display* d) {
    std::vector<Window> owners;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_KAVIREL_RING_KEYS", False), 0, 4096,
                           False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
        data) {
        for (unsigned long i = 0; i + 1 < items; i += 2)
            owners.push_back(Window(reinterpret_cast<long*>(data)[i]));
        XFree(data);
    }
    return owners;
}

// Waits until the X server has noticed that a killed program's connection is gone (its windows
// are destroyed then).
void waitUntilGone(const std::string& display, const std::vector<Window>& owners) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return;
    for (int i = 0; i < 200; ++i) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
        const bool left = std::any_of(children, children + count, [&](Window w) {
            return std::find(owners.begin(), owners.end(), w) != owners.end();
        });
        if (children) XFree(children);
        if (!left) break;
        std::this_thread::sleep_for(10ms);
    }
    XCloseDisplay(d);
}

// A typing process killed with SIGKILL in the middle of its typing gives nothing back; the next
// start takes the key codes it left and types, and so does the one after it.
TEST_F(TypingProcessesTest, AKilledTypistLeavesTheNextOneTyping) {
    std::u16string expected;
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        std::size_t ring = 0;
        auto typist = startTypist(&ring);
        EXPECT_GT(ring, 8u);
        // "kaNNan" and "maRRum "
        typeAtSpeed("kaNNan maRRum ", 5ms);
        expected += u"\u0B95\u0BA3\u0BCD\u0BA3\u0BA9\u0BCD \u0BAE\u0BB1\u0BCD\u0BB1\u0BC1\u0BAE\u0BCD ";
        ASSERT_EQ(toUtf8(applicationText(100ms)), toUtf8(expected));
        std::vector<Window> owners;
        if (Display* d = XOpenDisplay(server.display().c_str())) {
            owners = ringOwners(d);
            XCloseDisplay(d);
        }
        typeAtSpeed("vaNakkam", 2ms);
        typist->signal(SIGKILL);
        EXPECT_EQ(typist->wait(), 128 + SIGKILL);
        waitUntilGone(server.display(), owners);
        // Whatever of the word arrived is erased.
        const std::u16string text = applicationText(100ms);
        for (std::size_t i = expected.size(); i < text.size(); ++i)
            user->tap(XK_BackSpace);
        ASSERT_EQ(toUtf8(applicationText(100ms)), toUtf8(expected));
    }
}

// SIGTERM ends a typing process as its exit does: its key codes are given back empty and taken
// off the root window's list; two running at once never list one key code twice.
TEST_F(TypingProcessesTest, TwoTypistsShareNoKeyCodeAndGiveTheirsBack) {
    Display* d = XOpenDisplay(server.display().c_str());
    ASSERT_NE(d, nullptr);
    const Atom list = XInternAtom(d, "_KAVIREL_RING_KEYS", False);
    const auto listed = [&] {
        std::vector<long> pairs;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, DefaultRootWindow(d), list, 0, 4096, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success &&
            data) {
            pairs.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + items);
            XFree(data);
        }
        return pairs;
    };
    std::size_t ringA = 0, ringB = 0;
    auto a = startTypist(&ringA);
    typeAtSpeed("kaNNan ", 5ms);
    EXPECT_EQ(toUtf8(applicationText(100ms)), toUtf8(u"\u0B95\u0BA3\u0BCD\u0BA3\u0BA9\u0BCD "));
    a->signal(SIGSTOP); // its grabs would take the keys from the second
    auto b = startTypist(&ringB);
    std::vector<long> pairs = listed();
    ASSERT_EQ(pairs.size(), 2 * (ringA + ringB));
    std::set<long> keycodes;
    for (std::size_t i = 1; i < pairs.size(); i += 2)
        keycodes.insert(pairs[i]);
    EXPECT_EQ(keycodes.size(), ringA + ringB);
    b->signal(SIGTERM);
    EXPECT_EQ(b->wait(), 0);
    EXPECT_EQ(listed().size(), 2 * ringA);
    a->signal(SIGCONT);
    a->signal(SIGTERM);
    EXPECT_EQ(a->wait(), 0);
    EXPECT_TRUE(listed().empty());
    int perKeycode = 0;
    for (long kc : keycodes) {
        KeySym* syms = XGetKeyboardMapping(d, KeyCode(kc), 1, &perKeycode);
        for (int i = 0; i < perKeycode; ++i)
            EXPECT_EQ(syms[i], KeySym(NoSymbol)) << "key code " << kc;
        XFree(syms);
    }
    XCloseDisplay(d);
}

// Real words typed a key each 5 ms, as an auto-typer or a fast typist's rollover does: every word
// arrives whole, its letters where they belong (also where the typing process is several times
// slower, as in the sanitizers' build, and the machine is busy).
TEST_F(TypingProcessesTest, RealWordsTypedAtFiveMillisecondsAKeyArriveWhole) {
    const std::vector<TypedWord> words = realWords(kv::test::builtProgram("convert-text").c_str(), 200);
    if (words.empty()) GTEST_SKIP() << "the aspell-ta word list is not installed";
    ASSERT_EQ(words.size(), 200u);
    if (!useTk()) GTEST_SKIP() << "Tk (wish) is not installed";
    auto typist = startTypist();
    expectLinesWhole(words, 0, 5ms);
}

// Return typed right after a word's last letter arrives after the word's letters.
TEST_F(TypingProcessesTest, AReturnRightAfterAWordComesAfterIt) {
    const std::vector<TypedWord> words = realWords(kv::test::builtProgram("convert-text").c_str(), 60);
    if (words.empty()) GTEST_SKIP() << "the aspell-ta word list is not installed";
    if (!useTk()) GTEST_SKIP() << "Tk (wish) is not installed";
    auto typist = startTypist();
    expectLinesWhole(words, 1, 5ms);
}

// Processes that keep every core busy, as a parallel build does, for as long as they live.
class BusyMachine {
  public:
    explicit BusyMachine(unsigned loops) {
        for (unsigned i = 0; i < loops; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long n = 0;
                for (;;)
                    n = n + 1;
            }
            if (pid > 0) pids_.push_back(pid);
        }
    }
    ~BusyMachine() {
        for (pid_t pid : pids_)
            kill(pid, SIGKILL);
        for (pid_t pid : pids_)
            waitpid(pid, nullptr, 0);
    }

  private:
    std::vector<pid_t> pids_;
};

// The shape a user meets: real words at 5 ms a key, ten to a line, on a machine with twice as
// many busy processes as cores; every word and every line end arrives where it was typed.
TEST_F(TypingProcessesTest, TenWordsALineOnABusyMachineArriveWhole) {
    const std::vector<TypedWord> words = realWords(kv::test::builtProgram("convert-text").c_str(), 150);
    if (words.empty()) GTEST_SKIP() << "the aspell-ta word list is not installed";
    if (!useTk()) GTEST_SKIP() << "Tk (wish) is not installed";
    auto typist = startTypist();
    BusyMachine busy(2 * std::max(1u, std::thread::hardware_concurrency()));
    expectLinesWhole(words, 10, 5ms);
}

} // namespace
} // namespace kv::test::x11
