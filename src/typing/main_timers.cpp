/*
 * Runs the typing main window's two timers. Timer1 snapshots the desktop's change count and the
 * typing state and does nothing while the snapshot matches the last completed tick; otherwise it
 * places the floater near the caret, follows the text around Word's caret and the outside words
 * window, then tracks the typing target for the hooking type in force. Timer2 flips the version
 * caption and refreshes Word's process ids when the desktop changed. The main window and the
 * outside windows come from service slots set by setTimerWindows and setOutsideWindows.
 */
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

// Timer1 reads it with getOrReport and copes with a null result throughout.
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
    // Looks only at the first character's code: a word starting with U+0B95 passes, one starting
    // with a Latin letter does not.
    const long code = AscWUnsigned(word);
    return code >= u'\u0B83' && code <= u'\u0BB9'; // visarga ... ha
}

long wholeNumber(TextView text) {
    long long n = 0;
    // Spaces around the number are allowed; anything else parseInt refuses becomes a TypeMismatch
    // failure, which reaches Timer1's catch through readWordsWindowFile.
    if (!parseInt(trimSpaces(text), n)) throw FailureError(failure_no::TypeMismatch, u"Type mismatch");
    return long(n);
}

bool isVisibleWindow(platform::Desktop& d, WindowHandle window) {
    return window != 0 && d.isWindowVisible(window);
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
    // Label 1 adds a leading space; any other label swaps the first words of the two pairs and
    // adds a trailing space.
    return label == 1 ? u" " + love + u" " + shiva + u" . " + humility + u" " + shakti
                      : humility + u" " + shiva + u" . " + love + u" " + shakti + u" ";
}

std::vector<Text> ReadWordsSettings() {
    std::vector<Text> values;
    // Cut short before either value: noted with the other damaged files.
    skipOnFailure([&] { values = readValuesByPosition(TypingDataFolder + WordsSettingsFile, 2); });
    return values;
}

bool IsWordsHelperOn() {
    const std::vector<Text> values = ReadWordsSettings();
    // Both values are read: a file that lacks either fails the test, which counts as on.
    if (values.size() < 2) return true;
    return values[0] == u"1" || values[1] == u"1";
}

// A window becomes the hook candidate only when it is neither the floater, the notice window nor
// the taskbar and has a focus window; otherwise the old candidate stays.
void TrackTypingTarget() {
    skipOnFailure([] {
        platform::Desktop* d = platform::desktop();
        if (!d) return;
        TargetTracking& targets = typingState().targets;
        const WindowHandle front = d->foregroundWindow();
        if (targets.isFloaterOrNotice(front)) return;
        if (GetWindowClassName(front) == platform::TaskbarWindowClass) return;
        if (GetFocusWindowOf(front) == 0) return;
        targets.HookCandidateWindow = front;
    });
}

std::optional<MainTimers::TickInputs> MainTimers::tickInputs(TimerWindows* windows,
                                                             lfk::FloaterWindow* floater) {
    platform::Desktop* d = platform::desktop();
    // A desktop without a change count also yields nullopt, which never equals lastTick_, so each
    // such tick runs in full.
    const std::optional<std::uint64_t> changes = d ? d->changeCount() : std::nullopt;
    const TypingState& st = typingState();
    // Word's text around the caret moves without the desktop telling: followed every tick while
    // Word is in front (as the last tick found), and only then.
    if (!changes || (st.FastEditingInWord && st.hooks.typingOn() && st.word.WordActiveFlag))
        return std::nullopt;
    TickInputs in;
    in.desktopChanges = *changes;
    in.wordProcesses = WordProcessIds;
    in.typingOn = st.hooks.typingOn();
    in.hookingType = st.targets.HookingType;
    in.suspended = st.targets.suspended();
    in.typingTarget = st.targets.TypingTarget;
    in.hookCandidate = st.targets.HookCandidateWindow;
    in.floaterWindow = st.targets.FloaterWindowHandle;
    in.noticeWindow = st.targets.NotificationWindowHandle;
    if (windows && windows->mainWindowLoaded()) {
        in.mainWindow = windows->mainWindow();
        in.mainTab = windows->mainTab();
    }
    in.floaterShown = floater && floater->loadedAndVisible();
    return in;
}

void MainTimers::Timer1_Timer() {
    TypingState& st = typingState();
    if (st.busy.holdTimer()) return;
    TimerWindows* windows = timerWindowsSlot().getOrReport();
    lfk::FloaterWindow* floater = lfk::installedFloaterWindow();
    // An idle desktop wakes the program for nothing else: ten ticks a second ask the display nothing.
    std::optional<TickInputs> now;
    skipOnFailure([&] { now = tickInputs(windows, floater); });
    if (now && now == lastTick_) {
        ++quietTicks_;
        return;
    }
    quietTicks_ = 0;
    // Cleared before the work and set again only at the end of a tick that completes, so a tick
    // that returns early or throws leaves nothing to match and the next tick runs in full.
    lastTick_.reset();
    // Set by readWordContext and singleApplicationStep as they go, so a failure reports the step
    // it had reached.
    int step = 0;
    try {
        if (floater) placeFloater(*floater);
        if (!readWordContext(step)) return;
        platform::Desktop* d = platform::desktop();
        if (!d) {
            reportedTags_.clear();
            return;
        }
        if (st.targets.HookingType == 2)
            allApplicationsStep(*d, windows);
        else
            singleApplicationStep(*d, windows, floater, step);
        reportedTags_.clear();
        skipOnFailure([&] { lastTick_ = tickInputs(windows, floater); });
    } catch (...) {
        // Talking to the word processor or its words window fails silently.
        if (step == 1) return;
        if (!windows || !windows->mainWindowLoaded()) return;
        // With hook handle 0 and step 7 the tag reads "DT-tmr1 0 7", so each step and hook handle
        // has its own tag.
        const Text tag = u"DT-tmr1 " + numberText(static_cast<long long>(st.hooks.TypingHookHandle)) + u" " +
                         numberText(step);
        // A failure that lasts would raise a report every tick: once per tag until a tick succeeds.
        if (reportedTags_.insert(tag).second) ReportProblem(tag);
    }
}

void MainTimers::placeFloater(lfk::FloaterWindow& floater) {
    // Only a visible floater with typing on moves; it yields to the words window when that window
    // was found and the words helper is on.
    if (!floater.loadedAndVisible() || !typingState().hooks.typingOn()) return;
    if (wordsWindowFound == 1 && IsWordsHelperOn()) return;
    // A desktop that cannot tell where the caret is gives x = 0, and the floater stays.
    const CaretScreenPos caret = GetCaretScreenPos();
    if (caret.x == 0 || floater.isMinimized()) return;
    const bool topMost = floater.isOptionTicked(lfk::floater_option::AlwaysOnTop);
    // Without Follow the Typing only the top-most state is refreshed; with it the floater goes 50
    // below the caret.
    if (!floater.isOptionTicked(lfk::floater_option::FollowTheTyping))
        floater.setTopMost(topMost);
    else
        floater.placeAt(caret.x, caret.y + 50, topMost);
}

bool MainTimers::readWordContext(int& step) {
    TypingState& st = typingState();
    WordContext& context = st.word;
    const bool typingOn = st.hooks.typingOn();
    if (!st.FastEditingInWord) {
        // Step codes say how far Word was followed: 6 typing off, 4 or 5 Word active or not while
        // fast editing is off, 3 and 2 the same cases with it on, 1 Word being read. Each case but
        // 1 forgets the context; the function never returns false, and its failures throw.
        step = !typingOn ? 6 : IsMsWordActive() ? 4 : 5;
        context.forget();
        return true;
    }
    if (!typingOn) {
        step = 3;
        context.forget();
        return true;
    }
    if (!IsMsWordActive()) {
        step = 2;
        context.forget();
        return true;
    }
    step = 1;
    const auto app = word::GetRunningWordApplication()->Application();
    const auto window = app->ActiveWindow();
    const auto selection = window->Selection();
    const word::RangePtr range = selection->Range();
    // A caret at the document's start has no text before it, so the phonetic buffer starts afresh.
    if (range->Start() == 0) {
        context.atDocumentStart();
        engine::ResetPhoneticBuffer();
        return true;
    }
    context.read(selection->Previous(word::wdCharacter, 1)->Text());
    // The range now spans up to six characters before the selection plus the selection itself,
    // kept as the tail.
    range->MoveStart(word::wdCharacter, -6);
    context.tail() = range->Text();

    // A duplicate, so moving its start back one word leaves the selection alone; text ending in a
    // space means the caret follows a space and no word is current.
    const word::RangePtr wordRange = selection->Range()->Duplicate();
    wordRange->MoveStart(word::wdWord, -1);
    Text currentWord = wordRange->Text();
    if (endsWith(currentWord, u" ")) currentWord.clear();

    if (OutsideWindows* outside = outsideWindowsSlot().get()) {
        // The words window file is read again whenever the stored handle is no longer a live
        // window.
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
            // A word goes to the words window only when it differs from the last tick's and starts
            // with a Tamil letter; lastWordSent below is updated even when nothing was sent.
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
    // Fields are separated by ", ": the second is the words window's handle, the third and fourth
    // its size scaled by TwipsPerPixelX and TwipsPerPixelY and rounded, the fifth its text box's
    // handle, and the last names the window for findTopLevelWindow; the first is unused.
    if (fields.size() < 5) throw FailureError(failure_no::SubscriptOutOfRange, u"Subscript out of range");
    wordsWindowHandle = WindowHandle(wholeNumber(fields[1]));
    wordsWindowWidth = int(std::lround(dividedByFactor(double(wholeNumber(fields[2])), TwipsPerPixelX())));
    wordsWindowHeight = int(std::lround(dividedByFactor(double(wholeNumber(fields[3])), TwipsPerPixelY())));
    wordsTextHandle = WindowHandle(wholeNumber(fields[4]));
    // Found only when the handle is live and the top-level window found by the last field,
    // trailing spaces trimmed, is that same window.
    if (outside.isWindow(wordsWindowHandle))
        wordsWindowFound =
            outside.findTopLevelWindow(trimRightSpaces(fields.back())) == wordsWindowHandle ? 1 : 0;
    else
        wordsWindowFound = 0;
}

void MainTimers::allApplicationsStep(platform::Desktop& d, TimerWindows* windows) {
    TargetTracking& targets = typingState().targets;
    const WindowHandle front = d.foregroundWindow();
    // All-applications mode: the floater in front changes nothing; any other window but the notice
    // window sets the target to its focus window; the main window does so only on its editor tab.
    if (front == targets.FloaterWindowHandle) return;
    const WindowHandle main = windows ? windows->mainWindow() : 0;
    if (front != main) {
        if (front != targets.NotificationWindowHandle) targets.TypingTarget = GetTargetFocusWindow(front);
        return;
    }
    if (windows && windows->mainTab() == EditorTab) targets.TypingTarget = GetTargetFocusWindow(front);
}

void MainTimers::singleApplicationStep(platform::Desktop& d, TimerWindows* windows,
                                       lfk::FloaterWindow* floater, int& step) {
    TargetTracking& targets = typingState().targets;
    auto click = [&] {
        if (floater) floater->independentClick();
    };
    auto refocus = [&] {
        if (!floater || !floater->isOptionTicked(lfk::floater_option::HookTheTypingWindow))
            RefocusTypingTarget();
    };
    // Typing on (step 7): while the target is visible, a focus whose client differs from the
    // target's, outside the floater, the notice window, the taskbar and the main window on its
    // LFKs tab, suspends typing with a floater click and refocuses (step 8); a target gone
    // invisible is suspended and cleared.
    if (typingState().hooks.typingOn()) {
        step = 7;
        if (isVisibleWindow(d, targets.TypingTarget)) {
            const WindowHandle front = d.foregroundWindow();
            const WindowHandle focus = GetFocusWindowOf(front);
            const bool mainWithLfks =
                windows && front == windows->mainWindow() && windows->mainTab() == LfksTab;
            if (focus != 0 && front != targets.FloaterWindowHandle && !mainWithLfks &&
                front != targets.NotificationWindowHandle && d.isWindowVisible(front) &&
                GetWindowClassName(front) != platform::TaskbarWindowClass &&
                d.windowClient(focus) != d.windowClient(targets.TypingTarget)) {
                step = 8;
                targets.rememberToggle(front, focus);
                click();
                targets.suspend();
                refocus();
            }
        } else {
            targets.suspend();
            click();
            targets.TypingTarget = 0;
        }
    } else if (targets.TypingTarget != 0) {
        step = 9;
        if (isVisibleWindow(d, targets.TypingTarget)) {
            const WindowHandle front = d.foregroundWindow();
            const WindowHandle focus = GetFocusWindowOf(front);
            targets.rememberToggle(front, focus);
            if (front != targets.FloaterWindowHandle) {
                if (d.windowClient(focus) != d.windowClient(targets.TypingTarget) ||
                    front == targets.NotificationWindowHandle) {
                    step = 11;
                } else if (targets.suspended()) {
                    step = 10;
                    targets.resume();
                    click();
                    refocus();
                }
            }
        } else {
            targets.TypingTarget = 0;
        }
    }
    if (d.foregroundWindow() != targets.HookCandidateWindow) TrackTypingTarget();
}

Alternation MainTimers::Timer2_Timer() {
    Alternation next;
    // Flips the caption each call: " V" trims to "V", so loveIsGod is true and the caption becomes
    // "A"; the next call gives false and "V".
    next.loveIsGod = startsWith(trimSpaces(verDateCaption), u"V");
    verDateCaption = next.loveIsGod ? u"A" : u"V";
    // A new Word process shows a window, which the desktop tells of: while nothing changes there,
    // the walk over every process is passed over.
    platform::Desktop* d = platform::desktop();
    const std::optional<std::uint64_t> changes = d ? d->changeCount() : std::nullopt;
    // The walk runs when the change count is unknown or differs from the one at the last walk,
    // which is then recorded.
    if (!changes || changes != changesAtProcessWalk_) {
        skipOnFailure([] { RefreshWordProcessIds(); });
        changesAtProcessWalk_ = changes;
    }
    return next;
}

} // namespace kv::typing
