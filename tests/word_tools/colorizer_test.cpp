// The Sanskrit Tamil colorizer's passes on the Word stand-in: the formatting by consonant, marker,
// mode and requirement, the two scopes, the status line, the settings file and the failure paths.
#include "base/text_file.h"
#include "core/unreadable_files.h"
#include "platform/message_box.h"
#include "support/reported_tags.h"
#include "word/docx/docx_fixture.h"
#include "word/hosted_word.h"
#include "word_tools/colorizer_passes.h"
#include "word_tools/colorizer_settings.h"
#include "word_tools/converter_choices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace kv::wordtools {
namespace {

using platform::MsgResult;

// Each pass reports its progress through setStatus, and these texts are matched exactly against
// what it reports. In the runs below, Started is the first status, and NothingFound is the last
// status of a pass that matched nothing.
constexpr char16_t Started[] = u"Processing started..... Please wait.....";
constexpr char16_t SettingsMessage[] =
    u"Color settings not in correct format in 'Settings' file. Hence, will use default color settings.";
constexpr char16_t NothingFound[] = u"No syllable with a marker was found";
// Colour triples for markers 2, 3 and 4, in that order. ReadColorSettings returns the first
// through t2 and coloursOfTriples puts it at of[2]. The fixture writes these into the settings
// file unless a test writes its own.
const Text DefaultColours = u"192,0,0 ||||| 0,0,255 ||||| 0,128,128";

// The answers a pass asks for come from public fields that a test sets before the run. Every
// status is kept in order, and onStatus lets a test act at a given status while the pass is still
// running.
class RecordingView : public ColorizerView {
  public:
    bool withoutMarkers() override { return without; }
    int requirement() override { return req; }
    void setStatus(TextView text) override {
        statuses.emplace_back(text);
        if (onStatus) onStatus(statuses.back());
    }
    void yield() override { ++yields; }
    // The fixture ends this folder with a slash, so appending ColorizerSettingsName gives the
    // settings file's full path.
    Text baseFolder() override { return folder; }

    bool without = false;
    int req = 1;
    Text folder;
    std::vector<Text> statuses;
    std::function<void(const Text&)> onStatus;
    int yields = 0;
};

// Time stays at now until a test moves it, so the "Time taken" in the final status is known. It is
// 0 seconds when the clock is untouched, and 2 in the extended-pass test, where each of the two
// statuses ending in "50%" adds one.
class FixedClock : public ConversionClock {
  public:
    long long seconds() const override { return now; }
    long long now = 1000;
};

class Colorizer : public ::testing::Test {
  protected:
    // Resets the global Word object, so no state from an earlier test's run carries over. It then
    // writes the default settings with the extended line's last value 0, where the extended-pass
    // tests write 1.
    Colorizer() {
        word::WordGlobal() = word::WordGlobalObject();
        view.folder = fromUtf8(dir.path()) + u"/";
        writeSettings(DefaultColours, u"\u0B82, \u0B83, 0");
    }
    // Member initialisation made host the running Word. This puts back the one that was running
    // before, which previous holds.
    ~Colorizer() override { word::setRunningWord(previous); }

    // Layout the reader expects: a first line, then the key "`````Color" and its value line, then
    // the key "`````Extended Characters 1" and its value. Lines end in CR LF and the file is
    // written UTF-16 little-endian with a byte order mark.
    void writeSettings(const Text& colours, const Text& extended) {
        writeTextFile(view.folder + ColorizerSettingsName,
                      u"Settings\r\n`````Color\r\n" + colours + u"\r\n`````Extended Characters 1\r\n" +
                          extended + u"\r\n",
                      EncodingUtf16LeBom);
    }
    // Replaces the document with one paragraph holding text as a single plain run, then clears
    // undo. An undo count of 0 after a run therefore shows that the pass itself left no undo step.
    void open(const Text& text) {
        host.adopt(word::DocxDocument::fromBytes(
            word::test::docxWithBody("<w:p>" + word::test::run(toUtf8(text)) + "</w:p>")));
        host.document()->clearUndo();
    }
    // The text includes the paragraph mark, so it is one character longer than what open was
    // given; expected texts end in "\r" for this reason.
    Text text() { return host.document()->text(); }

    // One mark a character: "." plain, "B" bold without colour, "S" complex-script bold alone,
    // "2" to "4" bold in the default colour of that marker, "?" anything else.
    std::string marks() { return marksOf(*host.document()); }
    // Compares against the default colours, not the file's. A character coloured from other
    // triples therefore shows as '?'. For example, bold, complex-script bold and colour equal to
    // of[3] gives '3'.
    static std::string marksOf(word::DocxDocument& d) {
        word::DocxDocument* doc = &d;
        const MarkerColours colours = defaultMarkerColours();
        std::string out;
        for (std::size_t i = 0; i < doc->length(); ++i) {
            const word::CharacterFormat f = doc->formatAt(i);
            char m = '?';
            if (!f.bold && !f.boldBi && f.color == word::ColorAutomatic)
                m = '.';
            else if (f.bold && f.boldBi && f.color == word::ColorAutomatic)
                m = 'B';
            else if (!f.bold && f.boldBi && f.color == word::ColorAutomatic)
                m = 'S';
            else if (f.bold && f.boldBi)
                for (int n = 2; n <= 4; ++n)
                    if (f.color == colours.of[std::size_t(n)]) m = char('0' + n);
            out += m;
        }
        return out;
    }
    // The tags of the failure reports, read back from the boxes that were shown.
    std::vector<Text> tags() const { return test::reportedTags(boxes); }
    std::vector<Text> messages() const {
        std::vector<Text> out;
        for (const auto& r : boxes.shown)
            out.push_back(r.text);
        return out;
    }

    word::test::TempDir dir;
    word::HostedWord host;
    // Members initialise in declaration order, so host already exists when it is made the running
    // Word here.
    word::HostedWord* previous = word::setRunningWord(&host);
    platform::ScriptedMessageBoxes boxes;
    RecordingView view;
    FixedClock clock;
    // Hands clock to setConversionClock, so the "Time taken" the passes report is measured on
    // clock.
    ScopedService<ConversionClock> useClock{setConversionClock, &clock};
};

// Sixteen characters with the paragraph mark. The digit 1 after த acts as a marker just like the
// subscripts, as the patterns at the end allow ASCII 1 to 4.
const Text Sample = u"\u0B95\u0BBE\u2082 \u0B9A\u2083 \u0B9C\u2081 \u0BA4"
                    u"1 \u0B9A\u2082"; // கா₂ ச₃ ஜ₁ த1 ச₂

// Tracing the first case, "222....BB.BB.22.": கா₂ takes marker 2's colour (222), ச₃ stays plain,
// ஜ₁ and த1 are bold without colour, and ச₂ is coloured again. Without markers, each marker
// character is removed, so the marks shift left.
TEST_F(Colorizer, TheSampleByModeAndRequirementOverTheWholeDocument) {
    const struct {
        bool without;
        int req;
        Text text;
        std::string marks;
    } cases[] = {
        {false, 1, Sample + u"\r", "222....BB.BB.22."},
        {false, 0, Sample + u"\r", "222.......BB.SS."},
        {true, 1, u"\u0B95\u0BBE \u0B9A \u0B9C \u0BA4 \u0B9A\r", "22...B.B.2."},
        {true, 0, u"\u0B95\u0BBE \u0B9A \u0B9C \u0BA4 \u0B9A\r", "22.....B.S."},
    };
    // Each case reopens Sample, so no formatting from an earlier case carries over. Screen
    // updating must end on and the undo list empty, in every mode.
    for (const auto& c : cases) {
        open(Sample);
        view.without = c.without;
        view.req = c.req;
        ColorizeSanskritTamil(view);
        EXPECT_EQ(text(), c.text) << c.without << c.req;
        EXPECT_EQ(marks(), c.marks) << c.without << c.req;
        EXPECT_TRUE(host.screenUpdating());
        EXPECT_EQ(host.document()->undoCount(), 0u);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Colorizer, EveryMarkerFormFindsItsColourAndBareMatchesAfterTheLastSyllableAreFound) {
    // Syllables first, then bare consonants after the last of them: the second half searches the
    // whole document, not only up to where the first half stopped.
    open(u"\u0B9F\u0BBF\u00B3 \u0BAA\u0BC6\u2074 \u0B95\u00B2 \u0BAA4 \u0B9F\u00B9 \u0B9C\u2083");
    ColorizeSanskritTamil(view);
    // Superscript, subscript and digit markers each give their own colour: டி³ gives 333, பெ⁴
    // gives 444, க² gives 22 and ப4 gives 44. The marker ¹ gives bold without colour, and ஜ₃ after
    // them gives 33.
    EXPECT_EQ(marks(), "333.444.22.44.BB.33.");
}

TEST_F(Colorizer, WithoutAMatchTheStatusRunsThroughAndSaysNothingWasFound) {
    open(u"\u0B95\u0BBE \u0B9A 5 \u0B95\u2085");
    ColorizeSanskritTamil(view);
    // ₅ is outside the marker range and 5 stands alone, so neither half matches, and both the text
    // and its format stay as they were.
    EXPECT_EQ(view.statuses, (std::vector<Text>{Started, u"50%", NothingFound}));
    EXPECT_EQ(marks(), std::string(text().size(), '.'));
    EXPECT_EQ(text(), u"\u0B95\u0BBE \u0B9A 5 \u0B95\u2085\r");
    EXPECT_TRUE(boxes.shown.empty());
}

// With no document open, the run shows only this one box and sets no status.
TEST_F(Colorizer, NoDocumentOnlySaysSo) {
    host.closeDocument();
    ColorizeSanskritTamil(view);
    EXPECT_EQ(messages(), (std::vector<Text>{u"You have not opened any document yet."}));
    EXPECT_EQ(boxes.shown[0].title, u"Kavirel Converter");
    EXPECT_TRUE(view.statuses.empty());
}

// Tracing the cases: a fourth triple is ignored. The key ignores case but not a trailing space,
// and the first line is never taken as the key. A number above 255, a negative number, a word, two
// numbers or two triples makes the file invalid. t2 still holds the first triple whenever that
// triple was read before the fault.
TEST_F(Colorizer, ReadColorSettingsTakesThreeValidTriples) {
    const struct {
        Text file;
        bool valid;
        Text marker2;
    } cases[] = {
        {u"x\r\n`````color\r\n1,2,3 ||||| 4,5,6 ||||| 7,8,9 ||||| bad\r\n", true, u"1,2,3"},
        {u"x\r\n`````COLOR\r\n12.5,2,3,999 ||||| 4,5,6 ||||| 7,8,9\r\n", true, u"12.5,2,3,999"},
        {u"x\r\n`````color \r\n1,2,3 ||||| 4,5,6 ||||| 7,8,9\r\n", false, u""},
        {u"`````color\r\n1,2,3 ||||| 4,5,6 ||||| 7,8,9\r\n", false, u""}, // the first line is no key
        {u"x\r\n`````color\r\n1,2,3 ||||| 4,5,256 ||||| 7,8,9\r\n", false, u"1,2,3"},
        {u"x\r\n`````color\r\n1,2,3 ||||| 4,5,6 ||||| -1,8,9\r\n", false, u"1,2,3"},
        {u"x\r\n`````color\r\nred,2,3 ||||| 4,5,6 ||||| 7,8,9\r\n", false, u""},
        {u"x\r\n`````color\r\n1,2 ||||| 4,5,6 ||||| 7,8,9\r\n", false, u""},
        {u"x\r\n`````color\r\n1,2,3 ||||| 4,5,6\r\n", false, u"1,2,3"},
        {u"x\r\n`````color", false, u""}, // the key line is the last line
    };
    for (const auto& c : cases) {
        writeTextFile(view.folder + ColorizerSettingsName, c.file, EncodingUtf16LeBom);
        Text t2, t3, t4;
        EXPECT_EQ(ReadColorSettings(view.folder, t2, t3, t4), c.valid) << toUtf8(c.file);
        EXPECT_EQ(t2, c.marker2);
    }
    // 12.5 counts as 12, red takes the low byte: 12 + 512 + 196608 = 197132; 255,255,255 gives
    // 0xFFFFFF.
    const MarkerColours c = coloursOfTriples(u"12.5,2,3", u"0,0,0", u"255,255,255");
    EXPECT_EQ(c.of[2], 12 + 256 * 2 + 65536 * 3);
    EXPECT_EQ(c.of[4], 0xFFFFFF);
    EXPECT_TRUE(boxes.shown.empty());
}

// A valid triple 0,0,0 colours marker 2 with colour 0 and shows no box.
TEST_F(Colorizer, ColoursFromTheFileOrAllThreeDefaultsWithAMessage) {
    writeSettings(u"0,0,0 ||||| 0,0,255 ||||| 0,128,128", u"0");
    open(u"\u0B95\u2082");
    ColorizeSanskritTamil(view);
    EXPECT_EQ(host.document()->formatAt(0).color, 0);
    EXPECT_TRUE(boxes.shown.empty());

    // 256 makes the whole file invalid, so all three defaults are used and the marks read "22.".
    writeSettings(u"0,0,0 ||||| 0,0,255 ||||| 0,128,256", u"0");
    open(u"\u0B95\u2082");
    ColorizeSanskritTamil(view);
    EXPECT_EQ(marks(), "22.");
    // Read again by the extended pass, which says so again.
    EXPECT_EQ(messages(), (std::vector<Text>{SettingsMessage, SettingsMessage}));

    // A missing file is reported by the reader, then the same message.
    std::filesystem::remove(dir.path() + "/Settings.txt");
    // With the file removed, the reader's own report naming the path comes first, and the settings
    // message comes last.
    boxes.shown.clear();
    view.req = 0;
    open(u"\u0B95\u2082");
    ColorizeSanskritTamil(view);
    EXPECT_EQ(marks(), "22.");
    EXPECT_EQ(tags(), (std::vector<Text>{u"RFF\r\n(" + view.folder + u"Settings.txt)"}));
    EXPECT_EQ(boxes.shown.back().text, SettingsMessage);
}

// Cut short at a line break before a value: the file is named once with what is wrong, the
// defaults (or no extended pass) taken, and no other message.
TEST_F(Colorizer, ASettingsFileCutShortIsNamedOnce) {
    const struct {
        const char* name;
        Text file;
        Text fault;
    } cases[] = {
        {"before the extended characters", u"Settings\r\n`````Color\r\n" + DefaultColours + u"\r\n",
         u"it is cut short: it lacks \"Extended Characters 1\""},
        {"after the colours' key", u"Settings\r\n`````Color",
         u"it is cut short: \"Color\" on line 2 has no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forgetUnreadableFiles();
        boxes.shown.clear();
        writeTextFile(view.folder + ColorizerSettingsName, c.file, EncodingUtf16LeBom);
        open(u"\u0B95\u2082");
        ColorizeSanskritTamil(view);
        EXPECT_EQ(marks(), "22.");
        ASSERT_EQ(boxes.shown.size(), 1u);
        // The box names the file's full path, then CR LF, then the fault in parentheses.
        EXPECT_NE(boxes.shown[0].text.find(view.folder + u"Settings.txt\r\n(" + c.fault + u")"), Text::npos)
            << toUtf8(boxes.shown[0].text);
    }
}

// A selection triggers one question. Yes colours only the selection, and the marker just past its
// end joins it, giving "222" for the first syllable.
TEST_F(Colorizer, ASelectionIsAskedAboutAndItsFollowingMarkerJoinsIt) {
    // "கா₂ ச₂ கா₂" with "ா" of the first syllable selected, ending before its marker.
    const Text doc = u"\u0B95\u0BBE\u2082 \u0B9A\u2082 \u0B95\u0BBE\u2082";
    open(doc);
    host.select(0, 2);
    boxes.answer(MsgResult::Yes);
    ColorizeSanskritTamil(view);
    EXPECT_EQ(marks(), "222........");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, u"Korvel++");
    EXPECT_EQ(boxes.shown[0].buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_EQ(boxes.shown[0].text.substr(0, 7), u"NOTE:\r\n");

    open(doc);
    host.select(0, 2);
    boxes.answer(MsgResult::No);
    ColorizeSanskritTamil(view);
    // No colours the whole document as if nothing were selected, and Cancel changes nothing.
    EXPECT_EQ(marks(), "222.22.222.");

    open(doc);
    host.select(0, 2);
    boxes.answer(MsgResult::Cancel);
    ColorizeSanskritTamil(view);
    EXPECT_EQ(marks(), std::string(doc.size() + 1, '.'));

    // Without the markers, a selection up to the document's end: nothing follows it.
    open(doc);
    // The selection starts at the second syllable and runs to the end. Only the selected syllables
    // lose their markers, so the first syllable keeps ₂ and stays plain.
    host.select(4, doc.size() + 1);
    boxes.answer(MsgResult::Yes);
    view.without = true;
    ColorizeSanskritTamil(view);
    EXPECT_EQ(text(), u"\u0B95\u0BBE\u2082 \u0B9A \u0B95\u0BBE\r");
    EXPECT_EQ(marks(), "....2.22.");
}

// Percentages count from the selection's start. They rise strictly: 5 to 49 in the first half and
// 50 to 100 in the second. The text before the selection is left plain.
TEST_F(Colorizer, ASelectionsPercentagesRunFromItsOwnStart) {
    Text doc = u"\u0B95\u0BBE\u2082 \u0B95\u0BBE\u2082 "; // before the selection
    const std::size_t from = doc.size();
    for (int i = 0; i < 20; ++i)
        doc += u"\u0B95\u0BBE\u2082 \u0BA4\u2083 ";
    open(doc);
    host.select(from, doc.size());
    boxes.answer(MsgResult::Yes);
    view.req = 0;
    ColorizeSanskritTamil(view);
    // Between the start text and "50%" the first half's percentages, then the second half's.
    const std::vector<Text>& s = view.statuses;
    ASSERT_GE(s.size(), 5u);
    EXPECT_EQ(s.front(), Started);
    EXPECT_EQ(s.back(), u"100% completed. Time taken = 0 seconds");
    const auto half = std::find(s.begin(), s.end(), Text(u"50%"));
    ASSERT_NE(half, s.end());
    long last = 0;
    for (auto it = s.begin() + 1; it != s.end() - 1; ++it) {
        ASSERT_TRUE(endsWith(*it, u"%")) << toUtf8(*it);
        long long p = 0;
        ASSERT_TRUE(parseInt(it->substr(0, it->size() - 1), p));
        EXPECT_GE(p, it < half ? 5 : 50);
        EXPECT_LE(p, it < half ? 49 : 100);
        EXPECT_GT(p, last);
        last = long(p);
    }
    EXPECT_GT(half - s.begin(), 5);
    EXPECT_GT(s.end() - half, 5);
    EXPECT_EQ(marks().substr(0, from), std::string(from, '.'));
}

// The listed characters stand between the vowel sign and the marker, so the first pass finds
// nothing and the extended pass colours the match.
TEST_F(Colorizer, TheExtendedPassFormatsOnlyTheConsonantAndTheMarker) {
    // கா followed by two listed characters and ₂, and a bare ப with one of them and ⁴.
    writeSettings(DefaultColours, u"\u0B82, \u0B83, 1");
    open(u"\u0B95\u0BBE\u0B82\u0B83\u2082 \u0BAA\u0B83\u2074");
    view.onStatus = [&](const Text& s) {
        if (endsWith(s, u"50%")) ++clock.now;
    };
    ColorizeSanskritTamil(view);
    // The vowel sign and the listed characters stay plain: "2...2." for the first syllable, and
    // "4.4." for ப, ஃ, ⁴ and the paragraph mark.
    EXPECT_EQ(marks(), "2...2.4.4.");
    EXPECT_EQ(view.statuses,
              (std::vector<Text>{Started, u"50%", NothingFound, Started, u"Extended Conversion 1: 25%",
                                 u"Extended Conversion 1: 50%", u"Extended Conversion 1: 95%",
                                 u"100% completed. Time taken = 2 seconds"}));

    // Without the markers; a pass on a selection shows no start text.
    view.statuses.clear();
    view.without = true;
    open(u"\u0B95\u0BBE\u0B82\u0B83\u2082 \u0BAA\u0B83\u2074");
    host.select(0, 4);
    boxes.answer(MsgResult::Yes);
    ColorizeSanskritTamil(view);
    // ₂ follows the selection, so it joins the selection and is removed; ⁴ lies outside and stays.
    EXPECT_EQ(text(), u"\u0B95\u0BBE\u0B82\u0B83 \u0BAA\u0B83\u2074\r");
    ASSERT_EQ(view.statuses.size(), 6u);
    EXPECT_EQ(view.statuses[3], u"Extended Conversion 1: 40%");
    EXPECT_EQ(view.statuses[4], u"Extended Conversion 1: 50%");
}

// With requirement 0, the run gives three statuses and no extended-pass status, even with the
// extended line ending in 1.
TEST_F(Colorizer, NoExtendedPassUnlessSwitchedOnAndUnderRequirementTwo) {
    writeSettings(DefaultColours, u"\u0B82, \u0B83, 1");
    open(u"\u0B95\u0BBE\u0B82\u2082");
    view.req = 0;
    ColorizeSanskritTamil(view);
    EXPECT_EQ(marks(), ".....");
    EXPECT_EQ(view.statuses.size(), 3u);

    // A trailing space after the 1 also leaves out the extended pass, so the run ends with
    // NothingFound and shows no box.
    writeSettings(DefaultColours, u"\u0B82, \u0B83, 1 ");
    view.req = 1;
    view.statuses.clear();
    ColorizeSanskritTamil(view);
    EXPECT_EQ(marks(), ".....");
    EXPECT_EQ(view.statuses.back(), NothingFound);
    EXPECT_TRUE(boxes.shown.empty());
}

// The extended value "1" makes a pattern that cannot be used. The main pass's colouring is kept,
// screen updating, turned off before the run, comes back on, and the undo list stays empty.
TEST_F(Colorizer, FailuresReportTheirTagsAndLeaveWordUsable) {
    const struct {
        Text extended; // the extended characters' line; empty: no such key
        bool keyLast;  // the key line ends the file
        std::vector<Text> tags;
    } cases[] = {
        {u"1", false, {u"cccMain Ext1"}}, // "[]" is no pattern
        // (A file without the key, or ending in its key line, is cut short: named, not reported.)
    };
    for (const auto& c : cases) {
        Text file = u"Settings\r\n`````Color\r\n" + DefaultColours + u"\r\n";
        if (c.keyLast)
            file += u"`````Extended Characters 1";
        else if (!c.extended.empty())
            file += u"`````Extended Characters 1\r\n" + c.extended + u"\r\n";
        writeTextFile(view.folder + ColorizerSettingsName, file, EncodingUtf16LeBom);
        boxes.shown.clear();
        open(u"\u0B95\u2082 \u0B95\u0BBE\u2083");
        // Screen updating is switched off before the run, so the check below shows that the run
        // turns it back on.
        host.application()->SetScreenUpdating(false);
        ColorizeSanskritTamil(view);
        EXPECT_EQ(tags(), c.tags) << toUtf8(c.extended);
        EXPECT_EQ(marks(), "22.333.") << toUtf8(c.extended);
        EXPECT_TRUE(host.screenUpdating());
        EXPECT_EQ(host.document()->undoCount(), 0u);
    }

    // Word not running: the run and its clean-up fail, and the failure is reported once.
    word::setRunningWord(nullptr);
    word::WordGlobal() = word::WordGlobalObject();
    boxes.shown.clear();
    ColorizeSanskritTamil(view);
    EXPECT_EQ(tags(), (std::vector<Text>{u"cccMain"}));
}

// Round trip through a file: the formatting is written as w:b, w:bCs and w:color with the value in
// hex RRGGBB. Marker 2's default 192,0,0 therefore appears as "C00000".
TEST_F(Colorizer, ADocxColorizedSavedAndReopenedHoldsTheFormatting) {
    const std::string in = dir.path() + "/sanskrit.docx", out = dir.path() + "/sanskrit-colorized.docx";
    word::writeFileAtomically(
        in, word::test::docxWithBody("<w:p>" + word::test::run(toUtf8(Sample)) + "</w:p>"), false);
    host.open(in);
    view.req = 0;
    ColorizeSanskritTamil(view);
    host.document()->saveAs(out, false);

    const auto again = word::DocxDocument::open(out);
    EXPECT_EQ(again->text(), Sample + u"\r");
    EXPECT_EQ(marksOf(*again), "222.......BB.SS.");
    const std::string xml = word::DocxPackage::fromFile(out).find("word/document.xml")->data;
    for (const char* element : {"<w:b/>", "<w:bCs/>", "<w:color w:val=\"C00000\"/>"})
        EXPECT_NE(xml.find(element), std::string::npos) << element << "\n" << xml;
}

// Each pattern is a consonant class, an optional vowel-sign range and a marker class. The extended
// forms put the given characters, one or more times, just before the marker.
TEST(ColorizerPatterns, PiecesInTheirOrder) {
    EXPECT_EQ(SyllablePattern(), u"[கசடதபஜ]{1}[\u0BBE-\u0BCD]{1}[₁-₄¹²³⁴1-4]{1}");
    EXPECT_EQ(BarePattern(), u"[கசடதபஜ]{1}[₁-₄¹²³⁴1-4]{1}");
    EXPECT_EQ(ExtendedSyllablePattern(u"ஂஃ"), u"[கசடதபஜ]{1}[\u0BBE-\u0BCD]{1}[ஂஃ]{1,}[₁-₄¹²³⁴1-4]{1}");
    EXPECT_EQ(ExtendedBarePattern(u"ஂஃ"), u"[கசடதபஜ]{1}[ஂஃ]{1,}[₁-₄¹²³⁴1-4]{1}");
}

} // namespace
} // namespace kv::wordtools
