// A private X server for tests and benchmarks (Xvfb on a free display number from :200 up, never the
// user's display or :0, so that tests run side by side), an application of our own on it (a window
// whose text grows with the characters its key presses type), and a user who presses keys and
// clicks through XTest on a connection of their own.
#pragma once

#include "platform/x11/x11_desktop.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

namespace kv::test::x11 {

class XvfbServer {
  public:
    // Starts Xvfb on a display of its own; display() is empty when it could not start.
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& display() const { return display_; }

  private:
    int pid_ = -1;
    std::string display_;
};

// A text box: a key press types its keysym's character (Backspace erases the last character);
// one with Ctrl held, and Tab (which moves the focus in a form), is kept as a shortcut instead.
class XTextClient {
  public:
    XTextClient(const std::string& display, const char* windowClass, const char* utf8Title);
    ~XTextClient();
    XTextClient(const XTextClient&) = delete;
    XTextClient& operator=(const XTextClient&) = delete;

    unsigned long window() const { return window_; }
    // A second top-level window of the same application, not shown.
    unsigned long hiddenWindow() const { return hidden_; }
    int connectionNumber() const;
    bool eventsWaiting() const;
    void processEvents();
    // Takes the input focus (no window manager runs).
    void focus();
    // Moves the window to a place on the screen.
    void place(int x, int y);

    std::u16string text;
    // "Ctrl+a", "Tab", "Shift+Tab", the line-break keys by name ("Return"), which also put a line
    // break in the text, and the keypad's caret keys with the text's length then ("KP_Left after 1").
    std::vector<std::string> shortcuts;
    // The notices of a changed keyboard map it had (each a read of the map's changed keys; a new
    // keyboard's of the whole map).
    int keyboardMapNotices = 0;

  private:
    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    unsigned long hidden_ = 0;
};

class XUser {
  public:
    explicit XUser(const std::string& display);
    ~XUser();
    XUser(const XUser&) = delete;
    XUser& operator=(const XUser&) = delete;

    // Types on the server's own keyboard from now on, as a user's hands do, instead of through
    // XTest's keyboard (the one the program types on): the keyboard the server's events come from
    // changes between the user's keys and the program's. False when the server has none.
    bool typeOnTheKeyboard();
    // Takes the server's own keyboard off the core keyboard (as a keyboard unplugged is gone): its
    // keys reach no window. Types through XTest's keyboard from now on.
    void detachTheKeyboard();
    void press(unsigned long keysym);
    void release(unsigned long keysym);
    void tap(unsigned long keysym);
    // Taps the keys that type ASCII text on a United States keyboard (Shift for capitals and signs).
    void typeText(std::string_view ascii);
    void click();
    void pressButton();
    void releaseButton();
    // Sends the events `events` makes in one go, as a fast hand's come: the server takes them all
    // before it hears another client (a key a grab freezes, the keys behind it and a click).
    void together(const std::function<void()>& events);
    // Moves the pointer to a place on the screen.
    void moveTo(int x, int y);
    // The window that has the input focus (0 for none or the pointer's window).
    unsigned long focus() const;
    // Whether the server holds the key of this keysym down.
    bool isDown(unsigned long keysym) const;
    // Lets the input focus follow the pointer, as the server does when no window manager set it.
    void focusFollowsPointer();
    // Grabs a key combination on the root window as another application would.
    void grabKey(unsigned long keysym, unsigned modifiers);
    // Another client's active grab that freezes the keyboard: the keys sent meanwhile wait in the
    // server's queue, handled in order once it is thawed.
    void freezeKeyboard();
    void thawKeyboard();
    // The lowest key code that holds a keysym (0: none), and one keysym written on a key code, as
    // xmodmap does.
    unsigned keycodeOf(unsigned long keysym) const;
    void remap(unsigned keycode, unsigned long keysym);
    // What an auto-typer does around each of its keys: reads the keyboard's group, locks the first
    // group (its key's) and then locks the group it read.
    void lockGroupAroundAKey();

  private:
    void sent();

    void key(unsigned long keysym, bool down);

    _XDisplay* display_ = nullptr;
    bool together_ = false;
    // The server's own keyboard, opened (none: XTest's).
    void* keyboard_ = nullptr;
};

// A program started by the test, its standard output read line by line; ended with SIGTERM (and
// waited for) when the object goes.
class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The next line it writes (without the line break); empty when none comes in time.
    std::string readLine(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    void signal(int number);
    // Waits for it to end: its exit status, or 128 + the signal that ended it.
    int wait();

  private:
    int pid_ = -1;
    int out_ = -1;
    std::string buffered_;
};

// Gives every key code the keyboard leaves empty a keysym of its own, as another program that took
// them all would: how many it filled.
int fillSpareKeycodes(const std::string& display);

// Handles the desktop's and the client's events until done() holds or the time is up.
bool pumpUntil(platform::x11::X11Desktop& desktop, XTextClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
// The client's events alone, where the desktop is another process's.
bool pumpUntil(XTextClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
// Handles events for a while (for checking that nothing more arrives).
void pumpFor(platform::x11::X11Desktop& desktop, XTextClient& client, std::chrono::milliseconds time);

} // namespace kv::test::x11
