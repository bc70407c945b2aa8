/*
 * Types into other applications by handing key records to the desktop: backspaces to erase, and
 * characters as Unicode key records. Ready-made records sit in the tables of injectedInputTables,
 * which PrepareInjectedInputs rebuilds in order: key text first, then the character records that
 * are read from it, then backspaces. Every batch passes through inject. inject counts the records
 * the desktop did not take, and on a refusal it posts one task that switches typing off and shows
 * a notice; until that task runs, later batches are dropped. sendKeyEdits routes an engine key's
 * edits through the letter at the caret, so that a letter's parts can be rewritten in place.
 */
#include "typing/output_primitive.h"

#include "base/failure.h"
#include "core/app_info.h"
#include "platform/event_loop.h"
#include "platform/key_kinds.h"
#include "platform/message_box.h"
#include "typing/notifications.h"
#include "typing/typing_state.h"
#include "typing/typing_switch.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <set>
#include <utility>

namespace kv::typing {

using platform::inject_flag::KeyUp;
using platform::inject_flag::Unicode;

namespace {

// Pairs of down and up records: even indexes press Backspace, odd ones release it.
constexpr std::size_t BackspaceRecords = 30; // records per call: 15 backspaces

// Counts the refused batches, including those dropped while a switch-off is pending.
std::size_t g_refused = 0;
bool g_refusalNoticePending = false;

// Typing that the desktop does not take would swallow every key with nothing to show for it:
// typing is switched off once the hook has returned, and a notice says why. A notice, never a box:
// a box would take the keyboard focus and the keys typed on.
void switchOffForRefusal() {
    // Only one task is posted while a switch-off is pending, however many batches are refused
    // before it runs.
    if (std::exchange(g_refusalNoticePending, true)) return;
    platform::postTask([] {
        g_refusalNoticePending = false;
        // Typing may already be off by the time the task runs, and toggling it again would turn it
        // back on.
        if (!typingState().hooks.typingOn()) return;
        if (TypingSwitch* s = typingSwitch()) {
            s->ToggleTypingForRow(s->currentlySelectedRow(), -1);
            s->showNotice(NoticeOutputRefused);
        }
    });
}

// Each batch name is written to the error stream once per run, but every short batch is counted
// and triggers a switch-off.
void noteRefused(std::size_t taken, std::size_t handed, const char* batch) {
    if (taken >= handed) return;
    ++g_refused;
    static std::set<std::string> logged;
    if (logged.insert(batch).second)
        std::cerr << "Kavirel: the desktop refused injected " << batch << " (" << taken << " of " << handed
                  << " key records taken)\n";
    switchOffForRefusal();
}

// While a switch-off is pending, the records are not sent at all, and each dropped batch counts as
// a refusal.
void inject(std::span<const KeyRecord> records, const char* batch) {
    // Erasing what the keys before typed unchanged would lose the user's text.
    if (g_refusalNoticePending) {
        ++g_refused;
        return;
    }
    noteRefused(platform::injectKeys(records), records.size(), batch);
}

Text codePageWarning(bool veryImportant) {
    Text text =
        Text(u"IMPORTANT: ") + u"\r\n" +
        u"Korvel+ has detected that possibly one of the settings in your Windows 'Language settings' scheme "
        u"needs to be necessarily UNTICKED, for all the modules of Korvel+ to function smoothly." +
        u"\r\n" +
        u"So, if in case you indeed find that one or more modules of Korvel+ are not functioning smoothly, "
        u"then please visit " +
        SiteAddress + u"a-language-setting-in-windows10-untick-it-necessarily.php" +
        u", read 'ALL' the information therein 'attentively' and act accordingly." + u"\r\n\r\n" +
        u"For any help/support needed in this regard, at any time, please visit " + SiteAddress +
        u"contact.php" + u". Thanks.";
    if (veryImportant) {
        // The search resumes 14 units on, the length of "VERY IMPORTANT", so the text just
        // inserted is not found and replaced again.
        for (auto p = text.find(u"IMPORTANT"); p != Text::npos; p = text.find(u"IMPORTANT", p + 14))
            text.replace(p, 9, u"VERY IMPORTANT");
    }
    return text;
}

void fillBackspaceInputs(InjectedInputTables& t) {
    for (std::size_t i = 0; i < BackspaceRecords; ++i)
        t.BackspaceInputs[i] = {platform::vk::Backspace, 0, i % 2 == 0 ? 0u : KeyUp};
}

// The punctuation keys of a United States keyboard: unshifted, then shifted, from the semicolon
// key on and from the left bracket key on.
constexpr const char16_t* SignKeys1[] = {u";:", u"=+", u",<", u"-_", u".>", u"/?", u"`~"};
constexpr const char16_t* SignKeys2[] = {u"[{", u"\\|", u"]}", u"'\"", u"`\u00AC"};

void fillKeyCharTable(InjectedInputTables& t) {
    const auto set = [&](int key, Text text) {
        // The table is indexed from the Space key. Each entry holds the key's unshifted character,
        // then its shifted one.
        t.KeyCharTable.at(std::size_t(key - platform::vk::Space)) = std::move(text);
    };
    set(platform::vk::Space, u"  ");
    const char16_t* shiftedDigits = u")!@#$%^&*(";
    for (int d = 0; d <= 9; ++d)
        set(platform::vk::Digit0 + d, Text{char16_t(u'0' + d), shiftedDigits[d]});
    for (int i = 0; i < 7; ++i)
        set(platform::vk::Semicolon + i, SignKeys1[i]);
    for (int i = 0; i < 5; ++i)
        set(platform::vk::LeftBracket + i, SignKeys2[i]);
    // Keypad indexes 0 to 9 are the digits. Indexes 10 to 15 are the operator keys, with 0 for the
    // separator key, which types nothing.
    for (int k = 0; k <= 9; ++k)
        t.KeypadCharCodes[std::size_t(k)] = std::uint16_t(u'0' + k);
    // "*", "+", the separator key (nothing), "-", ".", "/"
    const std::uint16_t operators[] = {42, 43, 0, 45, 46, 47};
    std::copy(std::begin(operators), std::end(operators), t.KeypadCharCodes.begin() + 10);
}

} // namespace

std::size_t refusedInjections() {
    return g_refused;
}

bool outputRefused() {
    return g_refusalNoticePending;
}

InjectedInputTables& injectedInputTables() {
    static InjectedInputTables tables = [] {
        InjectedInputTables t;
        fillBackspaceInputs(t);
        fillKeyCharTable(t);
        // One Unicode pair shared by every character: SendUnicodeChar writes the character into
        // both records before each send.
        t.UnicodePairInputs = {KeyRecord{0, 0, Unicode}, KeyRecord{0, 0, Unicode | KeyUp}};
        return t;
    }();
    return tables;
}

// Returns 0 for the null character and -1 for a character that Windows-1252 cannot encode.
int windows1252Code(char16_t c) {
    if (c == 0) return 0;
    const std::uint8_t b = unicodeToCp1252(c);
    return b == 0 ? -1 : b;
}

void BuildKeyCharTable() {
    reportOnFailure(u"S-Vs", [] { fillKeyCharTable(injectedInputTables()); });
}

void PrepareBackspaceInputs() {
    reportOnFailure(u"BS6", [] { fillBackspaceInputs(injectedInputTables()); });
}

// Reads KeyCharTable, so that table must be built first. Each character of a digit or punctuation
// key gets a down-and-up Unicode pair at the index of its code.
void PrepareCharInputs(CodePageCode codePage) {
    auto& t = injectedInputTables();
    t.CharInputs[32] = {KeyRecord{0, 32, Unicode}, KeyRecord{0, 32, Unicode | KeyUp}};
    int last = 0;
    for (int vk = platform::vk::Digit0; vk <= platform::vk::Oem8; ++vk) {
        if (!platform::isDigitKey(std::uint32_t(vk)) && !platform::isPunctuationKey(std::uint32_t(vk)))
            continue;
        for (char16_t c : t.KeyCharTable[std::size_t(vk - platform::vk::Space)]) {
            const int code = codePage(c);
            // A code outside 0 to 255 has no slot. It is reported, the stronger warning is shown,
            // and filling stops, which leaves later characters without records.
            if (code < 0 || code > 255) {
                try {
                    throw FailureError(failure_no::SubscriptOutOfRange, u"Subscript out of range");
                } catch (...) {
                    ReportProblem(u"WMGis " + numberText(vk) + u" " + numberText(code));
                }
                platform::showMessageBox(codePageWarning(true), AppTitle);
                return;
            }
            const auto unit = static_cast<std::uint16_t>(code);
            t.CharInputs[std::size_t(code)] = {KeyRecord{0, unit, Unicode},
                                               KeyRecord{0, unit, Unicode | KeyUp}};
            last = code;
        }
    }
    // last is the code of the last character filled. When it is outside 32 to 223, the milder
    // warning is shown.
    if (last < 32 || last > 223) platform::showMessageBox(codePageWarning(false), AppTitle);
}

void PrepareInjectedInputs(CodePageCode codePage) {
    // Clears the character records first, so codes from an earlier code page do not linger.
    injectedInputTables().CharInputs = {};
    BuildKeyCharTable();
    PrepareCharInputs(codePage);
    PrepareBackspaceInputs();
}

// Output mode 2 sends nothing at all. Each backspace is two records.
void SendBackspacesAndText(std::int16_t count, TextView text) {
    if (typingState().TypingOutputMode() == 2) return;
    const int c = 2 * int(count);
    try {
        if (c < 0) throw FailureError(failure_no::SubscriptOutOfRange, u"Subscript out of range");
        if (c > std::numeric_limits<std::int16_t>::max())
            throw FailureError(failure_no::Overflow, u"Overflow");
        const auto& records = injectedInputTables().BackspaceInputs;
        const std::span<const KeyRecord> all(records.data(), BackspaceRecords);
        // Full batches come first, then the tail of the table. For example, 20 backspaces are 40
        // records: one batch of 30, then the last 10. Because 30 and every count are even, the
        // tail always begins with a press.
        std::size_t left = std::size_t(c);
        if (left == 0) {
            // nothing to erase
        } else if (left <= BackspaceRecords) {
            inject(all.last(left), "backspaces");
        } else {
            for (; left >= BackspaceRecords; left -= BackspaceRecords)
                inject(all, "backspaces");
            if (left > 0) inject(all.last(left), "backspaces");
        }
        for (char16_t unit : text)
            SendUnicodeChar(unit);
    } catch (...) {
        // The tag is built only for a report: every key passes here.
        ReportProblem(u"PTekoMsgH - " + numberText(c) + u" " + numberText(30 - c) + u" " +
                      numberText(long(text.size())));
    }
}

// Typing one character goes on whatever the desktop does: a failure loses that character only.
void SendUnicodeChar(char16_t unit) {
    try {
        auto& pair = injectedInputTables().UnicodePairInputs;
        pair[0].scan = pair[1].scan = unit;
        inject(pair, "characters");
    } catch (...) {
    }
}

// A code whose record was never filled has a default first record and sends nothing.
void SendAsciiChar(int code) {
    if (code < 0 || code > 255) return;
    try {
        const auto& record = injectedInputTables().CharInputs[std::size_t(code)];
        if (record[0] == KeyRecord{}) return;
        // Any parts of a letter still waiting at the caret are sent before this character, so the
        // text keeps its order.
        composeLetterAtCaret();
        inject(record, "characters");
    } catch (...) {
    }
}

namespace {

void sendScreenEdit(int erase, TextView text) {
    // Erase counts above the 16-bit limit are cut to 32767 backspaces.
    const int limited = std::min<int>(erase, std::numeric_limits<std::int16_t>::max());
    SendBackspacesAndText(static_cast<std::int16_t>(limited), text);
}

// Whether what is typed now reaches the screen, so that the letter at the caret may be followed.
bool outputReachesScreen() {
    return typingState().TypingOutputMode() != 2 && !g_refusalNoticePending;
}

} // namespace

void sendKeyEdits(const engine::KeyEdits& edits, int nextReach) {
    LetterInParts& letter = typingState().letterAtCaret;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const engine::Edit edit = edits[i];
        // When output does not reach the screen, the letter being followed is dropped, and the
        // edit goes out unchanged.
        if (!outputReachesScreen()) {
            letter.forget();
            sendScreenEdit(edit.erase, edit.text);
            continue;
        }
        // Before a key's last edit, the key's own next edit may erase anything.
        const int reach = i + 1 == edits.size() ? nextReach : std::numeric_limits<int>::max();
        // The letter may rewrite the edit, changing how much is erased and what is typed, so that
        // parts of a letter still composing are handled in place.
        const ScreenEdit screen = letter.rewrite(edit.erase, edit.text, reach);
        sendScreenEdit(screen.erase, screen.text);
    }
}

// How far before the key's starting point its edits erase. For example, typing "ab" and then
// erasing 3 and typing "c" gives a reach of 3 - 2 = 1.
int reachOf(const engine::KeyEdits& edits) {
    int typed = 0;
    int reach = 0;
    for (const engine::Edit& edit : edits) {
        reach = std::max(reach, edit.erase - typed);
        // The key's own characters still on screen: an erase takes them off first, and then the
        // new text adds to them.
        typed = std::max(0, typed - edit.erase) + static_cast<int>(edit.text.size());
    }
    return reach;
}

void composeLetterAtCaret() {
    LetterInParts& letter = typingState().letterAtCaret;
    // Does nothing unless parts of a letter are waiting.
    if (!letter.holdsParts()) return;
    if (!outputReachesScreen()) {
        letter.forget();
        return;
    }
    // compose gives the edit that replaces the waiting parts with the finished letter.
    const ScreenEdit screen = letter.compose();
    sendScreenEdit(screen.erase, screen.text);
}

void forgetLetterAtCaret() {
    typingState().letterAtCaret.forget();
}

} // namespace kv::typing
