// The typing main window's timers as plain logic: the 100 ms tick that follows the caret with the
// floater, reads the word processor's context around the caret, feeds an outside words window and
// suspends and resumes single-application typing, and the 10 s tick that alternates the version
// caption and the mottos. The window only owns the timers and calls these ticks.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"
#include "lfk/floater_access.h"
#include "platform/desktop.h"
#include "typing/typing_state.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace kv::typing {

// What the ticks ask of the main window. The program's links install the window's one; with none,
// the tick has no main window to tell apart. The floater the tick reaches is lfk::FloaterWindow;
// with none installed, the tick has nothing to place or to switch.
class TimerWindows {
  public:
    virtual ~TimerWindows() = default;
    virtual bool mainWindowLoaded() = 0;
    // The main window as the desktop knows it, and its selected tab.
    virtual WindowHandle mainWindow() = 0;
    virtual int mainTab() = 0;
};
TimerWindows* setTimerWindows(TimerWindows* windows);

// Windows of other programs that the tick places and writes to by handle: the outside
// word-suggestion program's words window. Desktops without such a program install none, and the
// words window steps are passed over.
class OutsideWindows {
  public:
    virtual ~OutsideWindows() = default;
    virtual bool isWindow(WindowHandle window) = 0;
    // The top-level window with that title, or 0.
    virtual WindowHandle findTopLevelWindow(TextView title) = 0;
    virtual void placeWindow(WindowHandle window, int x, int y, int width, int height, bool topMost) = 0;
    virtual void setTopMost(WindowHandle window, bool topMost) = 0;
    virtual void setWindowText(WindowHandle window, TextView text) = 0;
};
OutsideWindows* setOutsideWindows(OutsideWindows* windows);

// The main window's tabs the tick tells apart.
inline constexpr int LfksTab = 0;
inline constexpr int EditorTab = 2;

// The words window file and the words settings file, in the typing data folder.
inline constexpr char16_t WordsWindowFile[] = u"inps/!!Love-IS-God.txt";
inline constexpr char16_t WordsSettingsFile[] = u"Settings - Words.txt";

// The Tamil mottos of the labels 1 and 2.
Text TamilMotto(int label);

inline constexpr char16_t LoveIsGodCaption[] = u"      Love is God";
inline constexpr char16_t EnglishMotto1[] = u"  Love is Power . Humility is God";
inline constexpr char16_t EnglishMotto2[] = u"Humility is Power . Love is God ";

// "1" places the words window at the caret (value 1), keeps it topmost (value 2).
bool IsWordsHelperOn();
std::vector<Text> ReadWordsSettings();
// Remembers the foreground window as HookCandidateWindow unless it is one of the program's
// notices, the floater or the taskbar, or its application has no focus window.
void TrackTypingTarget();

// What the version caption shows after the second timer's tick.
struct Alternation {
    bool loveIsGod = false; // the Tamil mottos and the pictures; else the version and English mottos
};

class MainTimers {
  public:
    void Timer1_Timer();
    // Alternates the stored caption and refreshes the word processor's process list (unless the
    // desktop tells of no change since the last refresh).
    Alternation Timer2_Timer();
    // Ticks in a row that found nothing changed since the last one that ran: after a few the window
    // lets the first timer rest until the desktop tells of a change.
    int quietTicks() const { return quietTicks_; }
    // The next tick runs even if nothing seems changed.
    void runNextTick() { lastTick_.reset(); }

    // The menu item's stored caption; the load step leaves one beginning with "V".
    Text verDateCaption = u"V";

    // The words window, as the tick last found it.
    WindowHandle wordsWindowHandle = 0;
    int wordsWindowWidth = 0;
    int wordsWindowHeight = 0;
    WindowHandle wordsTextHandle = 0;
    long wordsWindowFound = 0;
    Text lastWordSent;

  private:
    // What a tick reads besides the desktop's answers, with the desktop's change count: while none
    // of it moves, a tick would do what the last one did, and is passed over.
    struct TickInputs {
        std::uint64_t desktopChanges = 0;
        bool typingOn = false;
        long hookingType = 0;
        bool suspended = false;
        WindowHandle typingTarget = 0, hookCandidate = 0, floaterWindow = 0, noticeWindow = 0;
        WindowHandle mainWindow = 0;
        int mainTab = -1;
        bool floaterShown = false;
        std::vector<std::int32_t> wordProcesses;
        bool operator==(const TickInputs&) const = default;
    };
    // None where the tick must run: a desktop that cannot tell its changes, or Word's text to follow.
    static std::optional<TickInputs> tickInputs(TimerWindows* windows, lfk::FloaterWindow* floater);
    std::optional<TickInputs> lastTick_;
    int quietTicks_ = 0;
    // The desktop's change count at the last walk over the processes.
    std::optional<std::uint64_t> changesAtProcessWalk_;

    void placeFloater(lfk::FloaterWindow& floater);
    // Returns false when the tick is to end.
    bool readWordContext(int& step);
    void readWordsWindowFile(OutsideWindows& outside);
    void allApplicationsStep(platform::Desktop& d, TimerWindows* windows);
    void singleApplicationStep(platform::Desktop& d, TimerWindows* windows, lfk::FloaterWindow* floater,
                               int& step);

    // Tags reported since the last tick that went through: a failure that lasts is reported once.
    std::set<Text> reportedTags_;
};

} // namespace kv::typing
