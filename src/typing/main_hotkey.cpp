/*
 * Manages the global hotkey that toggles typing: the key combo and four modifier boxes build a
 * text such as "Ctrl+Alt+K", and RegisterMainHotkey checks that text and registers it with the
 * platform's global hotkeys under MainHotkeyId. presentHotkeyStr holds the hotkey in force as
 * shown to the user, and registeredHotkeyCount tells whether one is registered now. An empty
 * presentHotkeyStr marks the start-up pass, which refuses silently. registerAtStartUp clears it
 * before calling RegisterMainHotkey, then reads the outcome back from it. SetHotkey only moves the
 * controls and the shown text; it never registers anything.
 */
#include "typing/main_hotkey.h"

#include "base/failure.h"
#include "core/app_info.h"
#include "platform/global_hotkey.h"
#include "platform/message_box.h"

namespace kv::typing {

namespace {

// Boxes 1 to 4 and the flags they add to a registration.
constexpr TextView ModifierNames[HotkeyModifierBoxes + 1] = {u"", u"Ctrl", u"Alt", u"Shift", u"Win"};
// Indexed like ModifierNames, so entry 0 is never used; tickedModifierFlags adds up the entries of
// the ticked boxes.
constexpr std::uint32_t ModifierFlags[HotkeyModifierBoxes + 1] = {
    0, platform::hotkey_modifier::Control, platform::hotkey_modifier::Alt, platform::hotkey_modifier::Shift,
    platform::hotkey_modifier::Win};

void say(TextView text) {
    platform::showMessageBox(text, AppTitle);
}

// Only the exact texts "F1" to "F12" match, so "F0" and "F13" do not.
bool isFunctionKey(TextView key) {
    for (int n = 1; n <= 12; ++n)
        if (key == u"F" + numberText(n)) return true;
    return false;
}

} // namespace

const std::vector<HotkeyKey>& baseHotkeyKeys() {
    static const std::vector<HotkeyKey> keys = [] {
        // Entry 0 is "None" with code 0, and the letters are added with their own character value
        // as the code. That makes 38 entries.
        std::vector<HotkeyKey> k = {{u"None", 0}, {u"`", 192}, {u"-", 189},  {u"=", 187},
                                    {u"[", 219},  {u"]", 221}, {u"\\", 220}, {u";", 186},
                                    {u"'", 222},  {u",", 188}, {u".", 190},  {u"/", 191}};
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            k.push_back({Text(1, c), std::uint16_t(c)});
        return k;
    }();
    return keys;
}

const std::vector<HotkeyKey>& extraHotkeyKeys() {
    static const std::vector<HotkeyKey> keys = [] {
        std::vector<HotkeyKey> k;
        // The digits 1 to 9, then 0 with code 48, then F1 to F12 with codes 112 to 123 (111 + n):
        // 22 entries, appended after the base keys.
        for (char16_t c = u'1'; c <= u'9'; ++c)
            k.push_back({Text(1, c), std::uint16_t(c)});
        k.push_back({u"0", 48});
        for (int n = 1; n <= 12; ++n)
            k.push_back({u"F" + numberText(n), std::uint16_t(111 + n)});
        return k;
    }();
    return keys;
}

// The modifiers come in box order Ctrl, Alt, Shift, Win. For example, boxes 1 and 3 ticked with
// key "K" give "Ctrl+Shift+K"; with no box ticked the result is the key alone.
Text hotkeyText(const bool (&ticked)[HotkeyModifierBoxes + 1], TextView key) {
    Text t;
    for (int box = 1; box <= HotkeyModifierBoxes; ++box)
        if (ticked[box]) t += Text(ModifierNames[box]) + u"+";
    return t + Text(key);
}

Text shiftHotkeyMessage(TextView hotkey) {
    return u"You shall not try to set any such combination of 'Shift+[Alphabet/Numeral/Punctuation]' as "
           u"your hotkey ('" +
           Text(hotkey) + u"' being the hotkey tried by you to be set, in this case).";
}

Text solitaryHotkeyMessage(TextView hotkey) {
    return u"You shall not try to set any such solitary character [Alphabet/Numeral/Punctuation] as your "
           u"hotkey ('" +
           Text(hotkey) + u"' being the hotkey tried by you to be set, in this case).";
}

Text registrationFailedMessage(TextView hotkey) {
    return u"Unable to register this hotkey (" + Text(hotkey) +
           u"). It is probably already registered - EITHER by your operating system OR by some other "
           u"application.\r\n\r\nHence, choose a different hotkey.";
}

Text hotkeysUnavailableMessage(TextView hotkey) {
    return u"This desktop does not let applications register global hotkeys (an X11 session, or "
           u"XWayland under Wayland, does), so the hotkey '" +
           Text(hotkey) +
           u"' cannot switch typing here. It stays stored for a desktop that has them; the 'LFKs "
           u"Floater' and the LFK-select keys work as usual.";
}

bool MainHotkey::available() {
    return platform::globalHotkeys() != nullptr;
}

void MainHotkey::FillHotkeyCombo() {
    reportOnFailure(u"DT-hkeys", [&] {
        for (const HotkeyKey& k : baseHotkeyKeys())
            c_.addKey(k);
        c_.selectKeyQuietly(1);
    });
}

void MainHotkey::ToggleExtraHotkeyKeys() {
    reportOnFailure(u"DT - AoRH", [&] {
        auto removeExtras = [&] {
            for (int i = 0; i < ExtraHotkeyKeyCount; ++i)
                c_.removeLastKey();
        };
        // When unticked, the extras are dropped only if the combo holds more than the base keys.
        // When ticked, any extras already there are dropped first, so a second tick cannot add
        // them twice. If the count is still above the base after that, nothing is added.
        if (!c_.extraKeysTicked()) {
            if (c_.keyCount() >= BaseHotkeyKeyCount + 1) removeExtras();
            return;
        }
        if (c_.keyCount() > BaseHotkeyKeyCount) removeExtras();
        if (c_.keyCount() > BaseHotkeyKeyCount) return;
        for (const HotkeyKey& k : extraHotkeyKeys())
            c_.addKey(k);
    });
}

Text MainHotkey::GetHotkeyStr() const {
    // A failure is reported and gives an empty text. With no key selected, only the modifiers
    // remain, e.g. "Ctrl+".
    return reportOnFailure(u"DT-GHS", Text(), [&] {
        bool ticked[HotkeyModifierBoxes + 1] = {};
        for (int box = 1; box <= HotkeyModifierBoxes; ++box)
            ticked[box] = c_.modifierTicked(box);
        const int key = c_.selectedKey();
        return hotkeyText(ticked, key < 0 ? Text() : c_.keyText(key));
    });
}

void MainHotkey::SetHotkey(TextView hotkeyStr) {
    reportOnFailure(u"DT-SH", [&] {
        // All boxes are cleared first, so only the modifiers named in the text end up ticked.
        for (int box = 1; box <= HotkeyModifierBoxes; ++box)
            c_.setModifierQuietly(box, false);
        const auto last = hotkeyStr.rfind(u'+');
        // The key is whatever follows the last '+', trimmed: "Ctrl+Alt+Q" gives "Q". A key the
        // combo does not list leaves the selection as it was.
        const Text key = last == TextView::npos ? Text(hotkeyStr) : trimSpaces(hotkeyStr.substr(last + 1));
        for (int i = 0; i < c_.keyCount(); ++i)
            if (c_.keyText(i) == key) {
                c_.selectKeyQuietly(i);
                break;
            }
        if (last != TextView::npos)
            for (const Text& part : split(hotkeyStr.substr(0, last), u"+"))
                for (int box = 1; box <= HotkeyModifierBoxes; ++box)
                    if (part == ModifierNames[box]) c_.setModifierQuietly(box, true);
        presentHotkeyStr = Text(hotkeyStr);
        ShowPresentHotkey();
    });
}

void MainHotkey::ShowPresentHotkey() {
    reportOnFailure(u"dt-sphd", [&] {
        const TextView heading =
            available() ? TextView(PresentHotkeyHeading) : TextView(UnavailableHotkeyHeading);
        c_.showPresentHotkey(Text(heading) + u"\r\n" + presentHotkeyStr);
    });
}

std::uint32_t MainHotkey::tickedModifierFlags() const {
    std::uint32_t flags = 0;
    for (int box = 1; box <= HotkeyModifierBoxes; ++box)
        if (c_.modifierTicked(box)) flags += ModifierFlags[box];
    return flags;
}

// Registers what the controls show under number 1; a press toggles typing for the floater's row.
bool MainHotkey::registerShown() {
    platform::GlobalHotkeys* hotkeys = platform::globalHotkeys();
    const int key = c_.selectedKey();
    if (!hotkeys || key < 0) return false;
    // The registration's id argument is ignored; a press calls `pressed` only if it has been set.
    return hotkeys->registerHotkey(MainHotkeyId, tickedModifierFlags(), c_.keyCode(key), [this](int) {
        if (pressed) pressed();
    });
}

void MainHotkey::sayUnavailableOnce() {
    if (saidUnavailable_) return;
    saidUnavailable_ = true;
    say(hotkeysUnavailableMessage(presentHotkeyStr));
}

void MainHotkey::RegisterMainHotkey() {
    // A progress marker added to the report code: 0 before the "None" check, 1 to 5 while the
    // boxes are read, 5 afterwards.
    int counter = 0;
    try {
        const int selected = c_.selectedKey();
        if (selected < 0) return;
        const Text t = GetHotkeyStr();
        const Text key = c_.keyText(selected);
        const bool silent = presentHotkeyStr.empty();
        // Says the message, then puts the controls back to the hotkey in force. During the silent
        // start-up pass it does nothing at all.
        auto refuse = [&](TextView message) {
            if (silent) return;
            say(message);
            SetHotkey(Text(presentHotkeyStr));
        };
        if (key == u"None") {
            bool anyTicked = false;
            for (counter = 1; counter <= HotkeyModifierBoxes; ++counter)
                anyTicked = anyTicked || c_.modifierTicked(counter);
            counter = 5;
            if (anyTicked) return refuse(t + u" " + NotValidHotkeyTail);
            // "None" alone takes the hotkey in force away (at start-up there is none yet).
            if (silent) return;
            if (registeredHotkeyCount > 0) {
                if (!platform::globalHotkeys()->unregisterHotkey(MainHotkeyId))
                    return refuse(UnregisterFailedMessage);
                registeredHotkeyCount = 0;
            }
            presentHotkeyStr = u"None";
            ShowPresentHotkey();
            return;
        }
        // Contains-checks on the whole text. "Shift+A" gets the Shift message and "A" the solitary
        // one, while "F5" and "Ctrl+A" pass.
        if (!isFunctionKey(key) && !contains(t, u"Alt") && !contains(t, u"Ctrl") && !contains(t, u"Win"))
            return refuse(contains(t, u"Shift") ? shiftHotkeyMessage(t) : solitaryHotkeyMessage(t));
        counter = 5;
        if (!available()) {
            // Nothing can be registered here: the choice is kept and shown, and said once.
            presentHotkeyStr = t;
            ShowPresentHotkey();
            sayUnavailableOnce();
            return;
        }
        // The hotkey in force is unregistered before the new one is tried. If that fails, the old
        // one stays registered and the controls are put back to it.
        const bool hadOne = registeredHotkeyCount > 0;
        if (hadOne) {
            if (!platform::globalHotkeys()->unregisterHotkey(MainHotkeyId))
                return refuse(UnregisterFailedMessage);
            registeredHotkeyCount = 0;
        }
        if (registerShown()) {
            registeredHotkeyCount = 1;
            presentHotkeyStr = t;
            ShowPresentHotkey();
            return;
        }
        // Once registration fails, nothing is registered. refuse has put the controls back to the
        // previous hotkey, so registerShown now tries that one again. If it can't be taken back
        // either, the controls and shown text become "None".
        registeredHotkeyCount = 0;
        if (silent) return;
        refuse(registrationFailedMessage(t));
        // The controls name the hotkey given up for the attempt: it is taken back, or there is none.
        if (!hadOne) return;
        if (registerShown())
            registeredHotkeyCount = 1;
        else
            SetHotkey(u"None");
    } catch (...) {
        ReportProblem(u"DT-rnh" + numberText(counter));
    }
}

bool MainHotkey::extraKeysBoxClicked() {
    // Unticking while an extra key (index BaseHotkeyKeyCount or later) is selected is refused: a
    // message, the box ticked again without notification, and false.
    if (!c_.extraKeysTicked() && c_.selectedKey() >= BaseHotkeyKeyCount) {
        skipOnFailure([] { say(ExtraKeysInUseMessage); });
        skipOnFailure([&] { c_.tickExtraKeysQuietly(); });
        return false;
    }
    ToggleExtraHotkeyKeys();
    return true;
}

bool MainHotkey::registerAtStartUp() {
    // Clearing presentHotkeyStr makes RegisterMainHotkey run silently and marks success: only a
    // successful registration fills it again.
    presentHotkeyStr.clear();
    const int selected = c_.selectedKey();
    const Text key = selected < 0 ? Text() : c_.keyText(selected);
    const Text t = GetHotkeyStr();
    const bool acceptable =
        key != u"None" && !key.empty() &&
        (isFunctionKey(key) || contains(t, u"Alt") || contains(t, u"Ctrl") || contains(t, u"Win"));
    // With no global hotkeys, an acceptable stored combination is kept and shown, not reset to
    // "None".
    if (!available() && acceptable) {
        // A stored hotkey is kept for a desktop that has hotkeys: never forgotten here.
        presentHotkeyStr = t;
        ShowPresentHotkey();
        sayUnavailableOnce();
        return false;
    }
    RegisterMainHotkey();
    // Registered: the shown text is rebuilt from the controls and false is returned. Otherwise the
    // controls are reset to "None" below and true is returned.
    if (!presentHotkeyStr.empty()) {
        presentHotkeyStr = GetHotkeyStr();
        ShowPresentHotkey();
        return false;
    }
    presentHotkeyStr = u"None";
    skipOnFailure([&] { c_.selectKeyQuietly(0); });
    for (int box = 1; box <= HotkeyModifierBoxes; ++box)
        skipOnFailure([&] { c_.setModifierQuietly(box, false); });
    ShowPresentHotkey();
    return true;
}

void MainHotkey::unregisterAll() {
    platform::GlobalHotkeys* hotkeys = platform::globalHotkeys();
    if (!hotkeys) return;
    // Unregisters ids 1 through registeredHotkeyCount, ignoring failures, and then records none as
    // registered.
    for (long id = 1; id <= registeredHotkeyCount; ++id)
        hotkeys->unregisterHotkey(int(id));
    registeredHotkeyCount = 0;
}

} // namespace kv::typing
