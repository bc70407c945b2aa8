/*
 * Tests for the primitives that send backspaces and text as injected key records. They check the
 * calls the primitives make, the effect on a simulated editor's text and caret, the count range
 * and its reports, refused or failing injection, the character key table, and the code-page
 * warnings. OutputFixture installs a fresh typing state and scripted message boxes. It prepares
 * the injected-input tables in both its constructor and its destructor, so each test starts and
 * ends on the program's own code page. OutputOnDesktop adds a simulated editor to type into, and
 * OutputBatches records each injection call instead.
 */
#include "base/service_slot.h"
#include "platform/message_box.h"
#include "platform/sim/sim_desktop.h"
#include "support/reported_tags.h"
#include "typing/output_primitive.h"
#include "typing/typing_state.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::typing;
using namespace kv::platform;

namespace {

// Shorthand for the flags in the expected key records.
constexpr std::uint32_t Up = inject_flag::KeyUp;
constexpr std::uint32_t Uni = inject_flag::Unicode;

struct OutputFixture : ::testing::Test {
    TypingState state;
    ScopedService<TypingState> installed{setTypingState, &state};
    ScriptedMessageBoxes boxes;

    OutputFixture() { PrepareInjectedInputs(); }
    ~OutputFixture() override {
        // Scripted boxes stay in place while the tables are prepared again after the test.
        ScriptedMessageBoxes quiet;
        PrepareInjectedInputs(); // the program's own code page again
    }
};

struct OutputOnDesktop : OutputFixture {
    sim::SimDesktop desk;
    sim::SimApplication& editor = desk.addApplication(u"Notepad", u"Untitled - Notepad");
};

struct OutputBatches : OutputFixture {
    RecordingInputInjector injector;
    // One entry per injection call, holding the number of key records in that call.
    std::vector<std::size_t> sizes() const {
        std::vector<std::size_t> s;
        for (const auto& b : injector.batches)
            s.push_back(b.size());
        return s;
    }
};

TEST_F(OutputBatches, BackspacesGoFifteenToACallThenOneCallPerUnit) {
    struct Case {
        std::int16_t n;
        std::vector<std::size_t> calls;
    };
    // Each backspace is a key-down and a key-up, so fifteen make a call of 30 records. Then 16
    // gives 30 plus 2, 45 gives three calls of 30, and 46 adds one more call of 2. The two text
    // units always follow as two calls of 2.
    const Case cases[] = {{0, {2, 2}},
                          {15, {30, 2, 2}},
                          {16, {30, 2, 2, 2}},
                          {45, {30, 30, 30, 2, 2}},
                          {46, {30, 30, 30, 2, 2, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        injector.batches.clear();
        SendBackspacesAndText(c.n, u"ab");
        EXPECT_EQ(sizes(), c.calls);
        std::size_t backspaces = 0;
        // Skips the last two calls, which are the text.
        for (std::size_t b = 0; b + 2 < injector.batches.size(); ++b) {
            const auto& batch = injector.batches[b];
            for (std::size_t i = 0; i < batch.size(); ++i) // every call begins with a key-down
                EXPECT_EQ(batch[i], (KeyRecord{vk::Backspace, 0, i % 2 ? Up : 0u}));
            backspaces += batch.size() / 2;
        }
        EXPECT_EQ(backspaces, std::size_t(c.n));
        const auto n = injector.batches.size();
        EXPECT_EQ(injector.batches[n - 2], (std::vector<KeyRecord>{{0, u'a', Uni}, {0, u'a', Uni | Up}}));
        EXPECT_EQ(injector.batches[n - 1], (std::vector<KeyRecord>{{0, u'b', Uni}, {0, u'b', Uni | Up}}));
    }
    // A character outside the Basic Multilingual Plane goes as its two surrogates, a call each.
    injector.batches.clear();
    SendBackspacesAndText(1, u"\U0001F642");
    EXPECT_EQ(sizes(), (std::vector<std::size_t>{2, 2, 2}));
    // The high surrogate travels in the scan field, with no virtual key.
    EXPECT_EQ(injector.batches[1][0].scan, 0xD83D);
    EXPECT_EQ(injector.batches[2][1], (KeyRecord{0, 0xDE42, Uni | Up}));
}

TEST_F(OutputOnDesktop, ErasesBeforeTheCaretThenTypes) {
    editor.setText(u"abc|");
    // Two backspaces leave "a", and two units are then typed.
    SendBackspacesAndText(2, u"\u0B95\u0BBF");
    EXPECT_EQ(editor.textWithCaret(), u"a\u0B95\u0BBF|");
    SendBackspacesAndText(0, u"\U0001F642");
    // Then a second single backspace with "x" removes the other half and types x.
    SendBackspacesAndText(1, u""); // one unit: half of the pair
    SendBackspacesAndText(1, u"x");
    EXPECT_EQ(editor.textWithCaret(), u"a\u0B95\u0BBFx|");
    // A key's edits in order: the second erases what the first typed.
    sendKeyEdits({{0, u"\u0B9A\u0BCD"}, {2, u"\u0BB8\u0BCD"}, {0, Text()}});
    EXPECT_EQ(editor.text, u"a\u0B95\u0BBFx\u0BB8\u0BCD");
    EXPECT_TRUE(boxes.shown.empty());
}

// The O sign goes in its two parts while it is the last of the word, composed again before the
// next letter or a character typed outside the engine; once the caret may have moved, nothing is
// erased for it.
TEST_F(OutputOnDesktop, ATwoPartSignGoesInPartsUntilALetterFollows) {
    editor.setText(u"|");
    sendKeyEdits({{0, u"க்"}});
    // Erasing one unit removes the virama, and the O sign goes in its two parts.
    sendKeyEdits({{1, u"ொ"}});
    EXPECT_EQ(editor.text, u"க\u0BC6\u0BBE");
    // The next letter first puts the two parts back as one composed sign.
    sendKeyEdits({{0, u"ட்"}});
    EXPECT_EQ(editor.text, u"கொட்");
    sendKeyEdits({{0, u"ப"}, {0, u"ோ"}});
    // A space typed outside the engine composes the pending sign the same way.
    SendAsciiChar(u' ');
    EXPECT_EQ(editor.text, u"கொட்போ ");
    sendKeyEdits({{0, u"போ"}});
    // After this, the caret may have moved, so the next letter erases nothing for the earlier
    // sign.
    forgetLetterAtCaret();
    editor.setText(u"x|");
    sendKeyEdits({{0, u"க"}});
    EXPECT_EQ(editor.textWithCaret(), u"xக|");
}

TEST_F(OutputOnDesktop, ModeTwoIsSilent) {
    editor.setText(u"abc|");
    // Trace from "abc": mode 0 gives "abxy1", and mode 1 erases the "1" to give "abxyxy1". Mode 2
    // drops only the erase-and-type call, adding "y1".
    for (int mode : {0, 1, 2}) {
        SetTypingOutputMode(mode);
        SendBackspacesAndText(1, u"x");
        SendUnicodeChar(u'y');
        SendAsciiChar(u'1'); // only the erase-and-type call heeds the mode
    }
    EXPECT_EQ(editor.text, u"abxyxy1y1");
}

TEST_F(OutputOnDesktop, CountsOutOfRangeReportAndTypeNothing) {
    editor.setText(u"abc|");
    // Both -1 and 16384 are refused with a report, and nothing is typed.
    SendBackspacesAndText(-1, u"x");
    SendBackspacesAndText(16384, u"");
    // 16383 is accepted, so all three characters are erased.
    SendBackspacesAndText(16383, u""); // the largest count that fits
    EXPECT_EQ(test::reportedTags(boxes),
              (std::vector<Text>{u"PTekoMsgH - -2 32 1", u"PTekoMsgH - 32768 -32738 0"}));
    EXPECT_EQ(editor.text, u"");
}

TEST_F(OutputOnDesktop, RefusedInjectionIsNeverAModalBox) {
    editor.setText(u"abc|");
    // The refused call types nothing and shows no box. The next call still works, appending "d".
    desk.refuseInjection = true;
    SendBackspacesAndText(3, u"xyz");
    desk.refuseInjection = false;
    SendBackspacesAndText(0, u"d");
    EXPECT_EQ(editor.text, u"abcd");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(OutputOnDesktop, CharacterRecordsFollowTheKeyTable) {
    PrepareInjectedInputs();
    EXPECT_TRUE(boxes.shown.empty());
    // The character table is indexed by key code minus 32, the keypad table by key code minus 96.
    const auto& t = injectedInputTables();
    EXPECT_EQ(t.KeyCharTable[223 - 32], u"`\u00AC");
    EXPECT_EQ(t.KeyCharTable[65 - 32], u"");
    EXPECT_EQ(t.KeypadCharCodes[108 - 96], 0);
    EXPECT_EQ(t.KeypadCharCodes[111 - 96], u'/');
    // Space, "(", the double quote and the not sign have entries. "A", -1, 256 and 0x2014 do not.
    for (int code : {32, int(u'('), int(u'"'), 0xAC, int(u'A'), -1, 256, 0x2014})
        SendAsciiChar(code);
    EXPECT_EQ(editor.text, u" (\"\u00AC"); // letters and codes outside the table type nothing
}

// A code page that puts "¬" above 223 shows the warning once; typing goes on.
int highNotSign(char16_t c) {
    return c == 0xAC ? 0xEC : windows1252Code(c);
}
// Gives the tilde a code of 300, which does not fit in a byte.
int wideTilde(char16_t c) {
    return c == u'~' ? 300 : windows1252Code(c);
}

TEST_F(OutputFixture, ACharacterTheDesktopFailsOnIsLostQuietly) {
    struct FailingInjector : InputInjector {
        // Every injection call throws.
        std::size_t inject(std::span<const KeyRecord>) override { throw std::runtime_error("display gone"); }
        ScopedService<InputInjector> installed{setInputInjector, this};
    } failing;
    EXPECT_NO_THROW(SendUnicodeChar(u'y'));
    EXPECT_NO_THROW(SendAsciiChar(u'1'));
    EXPECT_NO_THROW(SendBackspacesAndText(2, u"ab"));
    // The three calls together leave a single report, and none throws.
    EXPECT_EQ(test::reportedTags(boxes), std::vector<Text>{u"PTekoMsgH - 4 26 2"});
}

TEST_F(OutputOnDesktop, CodePageWarningAtStartUp) {
    PrepareInjectedInputs(highNotSign);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(startsWith(boxes.shown[0].text, u"IMPORTANT: \r\nKorvel+ has detected"));
    EXPECT_TRUE(endsWith(boxes.shown[0].text,
                         u"\r\n\r\nFor any help/support needed in this regard, at any time, "
                         u"please visit https://kavirel.example/contact.php. Thanks."));
    // Typing goes on after the warning.
    SendAsciiChar(u'!');
    SendBackspacesAndText(0, u"a");
    EXPECT_EQ(editor.text, u"!a");

    boxes.shown.clear();
    PrepareInjectedInputs(wideTilde);
    // The tilde's code of 300 stops the table fill with a report and a second, stronger warning.
    EXPECT_EQ(test::reportedTags(boxes), std::vector<Text>{u"WMGis 192 300"});
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(startsWith(boxes.shown[1].text, u"VERY IMPORTANT: \r\n"));
    EXPECT_TRUE(contains(boxes.shown[1].text, u"'Language settings' scheme needs"));
    SendAsciiChar(u'1'); // filled before the fill stopped
    SendAsciiChar(u'['); // never reached
    EXPECT_EQ(editor.text, u"!a1");
}

} // namespace
