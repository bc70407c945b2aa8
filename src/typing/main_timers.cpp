#include "typing/main_timers.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "core/data_folders.h"
#include "core/embedded_table.h"
#include "core/keyed_settings.h"
#include "core/twips_cache.h"
#include "core/word_processes.h"
#include "engine/the_engine.h"
#include "lfk/floater_options.h"
#include "typing/target_windows.h"
#include "word/hosted_word.h"

#include <cmath>

namespace kv::typing {

namespace {

ServiceSlot<TimerWindows>& timerWindowsSlot() {
    static ServiceSlot<TimerWindows> slot{u"timer windows"};
    return slot;
}

ServiceSlot<OutsideWindows>& outsideWindowsSlot() {
    // Optional: without it the words window of another program is not looked for.
    static ServiceSlot<OutsideWindows> slot{u"outside windows", SlotUse::Optional};
    return slot;
}

// A Tamil letter from U+0B83 to U+0BB9: what the words window can suggest words for.
bool beginsWithTamilLetter(TextView word) {
    const long code = AscWUnsigned(word);
    return code > 2946 && code < 3002;
}

long wholeNumber(TextView text) {
    long long n = 0;
    if (!parseInt(trimSpaces(text), n)) throw FailureError(failure_no::TypeMismatch, u"Type mismatch");
    return long(n);
}

bool isVisibleWindow(platform::Desktop& d, WindowHandle window) {
    return window != 0 && d.isWindowVisible(window);
}

void setNoWordContext() {
    TypingState& st = typingState();
    st.ContextBefore = Text(1, NoWordContext);
    st.ContextCode = NoWordContext;
}

} // namespace

TimerWindows* setTimerWindows(TimerWindows* windows) {
    return timerWindowsSlot().install(windows);
}

OutsideWindows* setOutsideWindows(OutsideWindows* windows) {
    return outsideWindowsSlot().install(windows);
}

Text TamilMotto(int label) {
    const Text love = fromCodePoints({0x0B85, 0x0BA9, 0x0BCD, 0x0BAA, 0x0BC7});
    const Text shiva = fromCodePoints({0x0B9A, 0x0BBF, 0x0BB5, 0x0BAE, 0x0BCD});
    const Text humility = fromCodePoints({0x0BAA, 0x0BA3, 0x0BBF, 0x0BB5, 0x0BC7});
    const Text shakti = fromCodePoints({0x0B9A, 0x0B95, 0x0BCD, 0x0BA4, 0x0BBF});
    return label == 1 ? u" " + love + u" " + shiva + u" . " + humility + u" " + shakti
                      : humility + u" " + shiva + u" . " + love + u" " + shakti + u" ";
}

std::vector<Text> ReadWordsSettings() {
    std::vector<Text> values;
    skipOnFailure([&] {
        Text text;
        ReadMarkedValues(TypingDataFolder + WordsSettingsFile, text, false);
        if (!text.empty()) values = splitLines(text);
    });
    return values;
}

bool IsWordsHelperOn() {
    const std::vector<Text> values = ReadWordsSettings();
    // Both values are read: a file that lacks either fails the test, which counts as on.
    if (values.size() < 2) return true;
    return values[0] == u"1" || values[1] == u"1";
}

void TrackTypingTarget() {
    skipOnFailure([] {
        platform::Desktop* d = platform::desktop();
        if (!d) return;
        TypingState& st = typingState();
        const WindowHandle front = d->foregroundWindow();
        if (front == st.FloaterWindowHandle || front == st.NotificationWindowHandle) return;
        if (GetWindowClassName(front) == platform::TaskbarWindowClass) return;
        if (GetFocusWindowOf(front) == 0) return;
        st.HookCandidateWindow = front;
    });
}

void MainTimers::Timer1_Timer() {
    TypingState& st = typingState();
    if (st.FloaterClickBusy || st.FloaterIndependentClickBusy || st.ToggleBusy || st.KeyProcessingBusy)
        return;
    TimerWindows* windows = timerWindowsSlot().getOrReport();
    lfk::FloaterWindow* floater = lfk::installedFloaterWindow();
    int step = 0;
    try {
        if (floater) placeFloater(*floater);
        if (!readWordContext(step)) return;
        platform::Desktop* d = platform::desktop();
        if (!d) {
            reportedTags_.clear();
            return;
        }
        if (st.HookingType == 2)
            allApplicationsStep(*d, windows);
        else
            singleApplicationStep(*d, windows, floater, step);
        reportedTags_.clear();
    } catch (...) {
        // Talking to the word processor or its words window fails silently.
        if (step == 1) return;
        if (!windows || !windows->mainWindowLoaded()) return;
        const Text tag =
            u"DT-tmr1 " + numberText(static_cast<long long>(st.TypingHookHandle)) + u" " + numberText(step);
        // A failure that lasts would raise a report every tick: once per tag until a tick succeeds.
        if (reportedTags_.insert(tag).second) ReportProblem(tag);
    }
}

void MainTimers::placeFloater(lfk::FloaterWindow& floater) {
    if (!floater.loadedAndVisible() || typingState().TypingHookHandle == 0) return;
    if (wordsWindowFound == 1 && IsWordsHelperOn()) return;
    // A desktop that cannot tell where the caret is gives x = 0, and the floater stays.
    const CaretScreenPos caret = GetCaretScreenPos();
    if (caret.x == 0 || floater.isMinimized()) return;
    const bool topMost = floater.isOptionTicked(lfk::floater_option::AlwaysOnTop);
    if (!floater.isOptionTicked(lfk::floater_option::FollowTheTyping))
        floater.setTopMost(topMost);
    else
        floater.placeAt(caret.x, caret.y + 50, topMost);
}

bool MainTimers::readWordContext(int& step) {
    TypingState& st = typingState();
    const bool typingOn = st.TypingHookHandle != 0;
    if (st.FastEditingInWord != 1) {
        step = !typingOn ? 6 : IsMsWordActive() ? 4 : 5;
        setNoWordContext();
        return true;
    }
    if (!typingOn) {
        step = 3;
        setNoWordContext();
        return true;
    }
    if (!IsMsWordActive()) {
        step = 2;
        setNoWordContext();
        return true;
    }
    step = 1;
    const auto app = word::GetRunningWordApplication()->Application();
    const auto window = app->ActiveWindow();
    const auto selection = window->Selection();
    const word::RangePtr range = selection->Range();
    if (range->Start() == 0) {
        st.ContextCode = 0;
        st.ContextBefore.clear();
        st.ContextTail.clear();
        engine::ResetPhoneticBuffer();
        return true;
    }
    st.ContextBefore = selection->Previous(word::wdCharacter, 1)->Text();
    st.ContextCode = AscWUnsigned(st.ContextBefore);
    range->MoveStart(word::wdCharacter, -6);
    st.ContextTail = range->Text();

    const word::RangePtr wordRange = selection->Range()->Duplicate();
    wordRange->MoveStart(word::wdWord, -1);
    Text currentWord = wordRange->Text();
    if (endsWith(currentWord, u" ")) currentWord.clear();

    if (OutsideWindows* outside = outsideWindowsSlot().get()) {
        if (!outside->isWindow(wordsWindowHandle)) readWordsWindowFile(*outside);
        if (wordsWindowFound == 1) {
            const CaretScreenPos caret = GetCaretScreenPosOf(WindowHandle(window->Hwnd()));
            const std::vector<Text> values = ReadWordsSettings();
            const bool atCaret = !values.empty() && values[0] == u"1";
            const bool topMost = values.size() > 1 && values[1] == u"1";
            if (!atCaret)
                outside->setTopMost(wordsWindowHandle, topMost);
            else if (caret.x != 0 || caret.y != 0)
                outside->placeWindow(wordsWindowHandle, caret.x, caret.y + 50, wordsWindowWidth,
                                     wordsWindowHeight, topMost);
            if (!currentWord.empty() && currentWord != lastWordSent && beginsWithTamilLetter(currentWord))
                outside->setWindowText(wordsTextHandle, currentWord);
        }
    }
    lastWordSent = currentWord;
    return true;
}

void MainTimers::readWordsWindowFile(OutsideWindows& outside) {
    Text line;
    long encoding = 0;
    ReadTextFileAnyEncoding(TypingDataFolder + WordsWindowFile, line, encoding, false, false);
    const std::vector<Text> fields = split(line, u", ");
    if (fields.size() < 5) throw FailureError(failure_no::SubscriptOutOfRange, u"Subscript out of range");
    wordsWindowHandle = WindowHandle(wholeNumber(fields[1]));
    wordsWindowWidth = int(std::lround(dividedByFactor(double(wholeNumber(fields[2])), TwipsPerPixelX())));
    wordsWindowHeight = int(std::lround(dividedByFactor(double(wholeNumber(fields[3])), TwipsPerPixelY())));
    wordsTextHandle = WindowHandle(wholeNumber(fields[4]));
    if (outside.isWindow(wordsWindowHandle))
        wordsWindowFound =
            outside.findTopLevelWindow(trimRightSpaces(fields.back())) == wordsWindowHandle ? 1 : 0;
    else
        wordsWindowFound = 0;
}

void MainTimers::allApplicationsStep(platform::Desktop& d, TimerWindows* windows) {
    TypingState& st = typingState();
    const WindowHandle front = d.foregroundWindow();
    if (front == st.FloaterWindowHandle) return;
    const WindowHandle main = windows ? windows->mainWindow() : 0;
    if (front != main) {
        if (front != st.NotificationWindowHandle) st.TypingTarget = GetTargetFocusWindow(front);
        return;
    }
    if (windows && windows->mainTab() == EditorTab) st.TypingTarget = GetTargetFocusWindow(front);
}

void MainTimers::singleApplicationStep(platform::Desktop& d, TimerWindows* windows,
                                       lfk::FloaterWindow* floater, int& step) {
    TypingState& st = typingState();
    auto click = [&] {
        if (floater) floater->independentClick();
    };
    auto refocus = [&] {
        if (!floater || !floater->isOptionTicked(lfk::floater_option::HookTheTypingWindow))
            RefocusTypingTarget();
    };
    if (st.TypingHookHandle != 0) {
        step = 7;
        if (isVisibleWindow(d, st.TypingTarget)) {
            const WindowHandle front = d.foregroundWindow();
            const WindowHandle focus = GetFocusWindowOf(front);
            const bool mainWithLfks =
                windows && front == windows->mainWindow() && windows->mainTab() == LfksTab;
            if (focus != 0 && front != st.FloaterWindowHandle && !mainWithLfks &&
                front != st.NotificationWindowHandle && d.isWindowVisible(front) &&
                GetWindowClassName(front) != platform::TaskbarWindowClass &&
                d.windowClient(focus) != d.windowClient(st.TypingTarget)) {
                step = 8;
                st.LastToggleWindow = front;
                st.LastToggleFocus = focus;
                click();
                st.TypingSuspended = 1;
                refocus();
            }
        } else {
            st.TypingSuspended = 1;
            click();
            st.TypingTarget = 0;
        }
    } else if (st.TypingTarget != 0) {
        step = 9;
        if (isVisibleWindow(d, st.TypingTarget)) {
            const WindowHandle front = d.foregroundWindow();
            const WindowHandle focus = GetFocusWindowOf(front);
            st.LastToggleWindow = front;
            st.LastToggleFocus = focus;
            if (front != st.FloaterWindowHandle) {
                if (d.windowClient(focus) != d.windowClient(st.TypingTarget) ||
                    front == st.NotificationWindowHandle) {
                    step = 11;
                } else if (st.TypingSuspended == 1) {
                    step = 10;
                    st.TypingSuspended = 0;
                    click();
                    refocus();
                }
            }
        } else {
            st.TypingTarget = 0;
        }
    }
    if (d.foregroundWindow() != st.HookCandidateWindow) TrackTypingTarget();
}

Alternation MainTimers::Timer2_Timer() {
    Alternation next;
    next.loveIsGod = startsWith(trimSpaces(verDateCaption), u"V");
    verDateCaption = next.loveIsGod ? u"A" : u"V";
    skipOnFailure([] { RefreshWordProcessIds(); });
    return next;
}

} // namespace kv::typing
