// Documents written by another program (python-docx) in each charted legacy font (Bamini, Vanavil,
// TAB): paragraphs, bold and italic runs and a table converted to Unicode and back on the Word
// stand-in and through the convert-docx tool, with their formatting kept; and the letters an
// encoding cannot write, left as they are and counted.
#include "core/tamil_composition.h"
#include "legacy_tables.h"
#include "platform/message_box.h"
#include "support/build_paths.h"
#include "support/json_text.h"
#include "support/tamil_word_list.h"
#include "word/docx/docx_fixture.h"
#include "word/hosted_word.h"
#include "word_tools/word_conversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kv::wordtools::test {
namespace {

// A converter view that shows nothing and does not pause: each progress caption replaces the one
// before, so after a conversion `last` holds the final message, which the tests search for counts
// and completion.
class SilentView : public ConverterView {
  public:
    void setProgress(TextView caption) override { last = Text(caption); }
    void yield() override {}
    Text last;
};

// The order matters: writeLegacyDocx, UnicodeText and boldWord all index these words, with
// Words[2] the bold word and Words[3] the italic paragraph.
const std::vector<Text> Words = {u"வணக்கம்", u"தமிழ்", u"கௌரவம்", u"பொங்கல்", u"ஸ்ரீ", u"நூல்", u"ஞாயிறு", u"வெள்ளம்"};

// One legacy encoding: its converter index, the name passed as --from/--to and as the To entry,
// and the font its documents are written in.
struct Charted {
    int index;
    const char16_t* name;
    const char16_t* font;
};

// Converter choices for one direction: toward Unicode reads from e.index into index 0, otherwise
// from index 0 into e.index; nonUniIndex 0 picks the first listed font, "Any Font".
ConverterChoices choices(const Charted& e, bool toUnicode) {
    ConverterChoices c;
    c.fromIndex = toUnicode ? e.index : 0;
    c.toIndex = toUnicode ? 0 : e.index;
    c.toEntry = toUnicode ? u"Unicode" : e.name;
    // In encoding-index order: position 0 is the Unicode font the tests expect on converted Tamil,
    // and positions 3 to 5 match the fonts of BaminiIndex, VanavilIndex and TabIndex.
    c.defaultFonts = {u"Lohit Tamil", u"TSCu_Paranar",     u"TAMu_Kalyani",
                      u"Bamini",      u"VANAVIL-Avvaiyar", u"TAB-ELCOT-Kovai"};
    c.nonUniFonts = {u"Any Font", u"Default Font", e.font};
    c.nonUniIndex = 0;
    c.uniFonts = {u"Any Font", u"Default Font"};
    c.uniIndex = toUnicode ? 1 : 0; // as the TSCII document test: Tamil of any font goes back
    return c;
}

// Any import error goes to /dev/null, leaving the output empty rather than "1\n", so the tests
// skip instead of failing.
bool havePythonDocx() {
    return kv::test::commandOutput("/usr/bin/python3 -c 'import docx; print(1)' 2>/dev/null") == "1\n";
}

// Each font here is written into the python-docx document and expected back on the bold word after
// a round trip.
const Charted ChartedEncodings[] = {{BaminiIndex, u"Bamini", u"Bamini"},
                                    {VanavilIndex, u"Vanavil", u"VANAVIL-Avvaiyar"},
                                    {TabIndex, u"TAB", u"TAB-ELCOT-Kovai"}};

// The words written in the encoding by python-docx: two paragraphs (a bold run, an italic one), a
// table of one row and a last paragraph.
std::filesystem::path writeLegacyDocx(const Charted& e, const std::filesystem::path& dir) {
    // Converts with the plain rule run of the From-Unicode table, then quotes the result as a JSON
    // string for the script.
    auto legacy = [&](const Text& unicode) { return kv::test::jsonString(toLegacy(e.index, unicode)); };
    // The bold run starts with its space, so the first paragraph's two spaces come from different
    // runs; boldWord's +2 counts both.
    const std::string blocks = "[[[" + legacy(Words[0] + u" " + Words[1]) + ",\"\"],[" +
                               legacy(u" " + Words[2]) + ",\"b\"]],[[" + legacy(Words[3]) + ",\"i\"]]," +
                               "{\"cells\":[" + legacy(Words[4]) + "," + legacy(Words[5]) + "]},[[" +
                               legacy(Words[6] + u" " + Words[7]) + ",\"\"]]]";
    // The same path docxOf checks, so a later test finds the document instead of writing it again.
    const auto docx = dir / (toUtf8(e.name) + ".docx");
    { std::ofstream(dir / "blocks.json") << blocks; }
    // The script's output is ignored; callers judge success by whether the .docx exists.
    kv::test::commandOutput(std::string("/usr/bin/python3 '") +
                            (kv::test::sourceDir() / "tests/word_tools/write_legacy_docx.py").string() +
                            "' '" + docx.string() + "' '" + toUtf8(e.font) + "' < '" +
                            (dir / "blocks.json").string() + "'");
    return docx;
}

// The text Content() gives after conversion to Unicode: each paragraph ends in \r, each table cell
// in "\r\a", and the second "\r\a" after the last cell ends the row.
const Text UnicodeText = Words[0] + u" " + Words[1] + u" " + Words[2] + u"\r" + Words[3] + u"\r" + Words[4] +
                         u"\r\a" + Words[5] + u"\r\a\r\a" + Words[6] + u" " + Words[7] + u"\r";

// The bold word's range: the third word of the first paragraph, in Unicode or in a legacy encoding.
word::RangePtr boldWord(word::HostedWord& host, int legacyEncoding = 0) {
    // Offsets count the document's own characters: UTF-16 units for Unicode, or the length of the
    // text after toLegacy. In Unicode, Words[0] has 7 units and Words[1] has 5, so the bold word
    // spans 14 to 20.
    auto length = [&](const Text& w) {
        return long(legacyEncoding ? toLegacy(legacyEncoding, w).size() : w.size());
    };
    // Content() spans the whole document; the start is set first because the end is measured from
    // it.
    auto bold = host.application()->ActiveDocument()->Content();
    bold->SetStart(length(Words[0]) + length(Words[1]) + 2);
    bold->SetEnd(bold->Start() + length(Words[2]));
    return bold;
}

// Each python-docx document is written once, when a test first reads it.
class LegacyDocuments : public ::testing::Test {
  protected:
    // The directory lives for one suite run; removing it at the end discards every cached
    // document, so each run writes them afresh.
    static void SetUpTestSuite() { std::filesystem::create_directories(dir); }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir); }
    // Writes the encoding's document only when it is not already in dir, so both tests that read
    // it share one python-docx run.
    static std::filesystem::path docxOf(const Charted& e) {
        const auto docx = dir / (toUtf8(e.name) + ".docx");
        return std::filesystem::exists(docx) ? docx : writeLegacyDocx(e, dir);
    }

    // The process id in the name keeps concurrent test processes from sharing or deleting each
    // other's files.
    static inline const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kavirel-legacy-docx-" + std::to_string(::getpid()));
};

TEST_F(LegacyDocuments, WrittenByPythonDocxConvertToUnicodeAndBackWithTheirFormatting) {
    if (!havePythonDocx()) GTEST_SKIP() << "python3-docx is not installed";
    platform::ScriptedMessageBoxes boxes;

    for (const Charted& e : ChartedEncodings) {
        SCOPED_TRACE(toUtf8(e.name));
        const auto docx = docxOf(e);
        ASSERT_TRUE(std::filesystem::exists(docx));

        word::WordGlobal() = word::WordGlobalObject(); // linked afresh to this document's Word
        word::HostedWord host;
        // The hosted Word is made the running one for the conversion calls; the previous one is
        // restored at the end of each iteration.
        word::HostedWord* previous = word::setRunningWord(&host);
        host.adopt(word::DocxDocument::open(docx.string()));
        const auto content = [&] { return host.application()->ActiveDocument()->Content(); };
        // Read before any conversion, so the round trip can be compared with the document's own
        // legacy text.
        const Text legacyText = content()->Text();

        SilentView view;
        NonUni2Uni(shippedTable(towardUnicodeTableId(e.index, false)), choices(e, true), view);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(toUtf8(content()->Text()), toUtf8(UnicodeText));
        // The bold word stays bold and takes the Unicode font; the italic one stays italic.
        const auto bold = boldWord(host);
        EXPECT_EQ(bold->Font().Bold(), word::True);
        EXPECT_EQ(bold->Font().Name(), u"Lohit Tamil");
        auto italic = content();
        // The +1 skips the first paragraph's \r, since Words[3] makes up the second paragraph by
        // itself.
        italic->SetStart(bold->End() + 1);
        italic->SetEnd(italic->Start() + long(Words[3].size()));
        EXPECT_EQ(italic->Text(), Words[3]);
        EXPECT_EQ(italic->Font().Bold(), word::False);

        Text back = shippedTable(fromUnicodeTableId(e.index, true));
        Uni2NonUni(back, choices(e, false), view);
        EXPECT_EQ(toUtf8(content()->Text()), toUtf8(legacyText));
        EXPECT_EQ(bold->Font().Name(), e.font);
        EXPECT_EQ(bold->Font().Bold(), word::True);
        // A caption without this phrase means no letter was left unconverted on the way back.
        EXPECT_EQ(view.last.find(u"could not be written"), Text::npos) << toUtf8(view.last);
        word::setRunningWord(previous);
    }
}

// Runs the tool twice, legacy to unicode.docx and then back to back.docx; both files are
// overwritten for each encoding.
TEST_F(LegacyDocuments, TheToolConvertsThemToUnicodeAndBack) {
    if (!havePythonDocx()) GTEST_SKIP() << "python3-docx is not installed";
    for (const Charted& e : ChartedEncodings) {
        SCOPED_TRACE(toUtf8(e.name));
        const auto docx = docxOf(e);
        const std::string tool = kv::test::builtProgram("convert-docx").string();
        const std::string name = toUtf8(e.name);
        kv::test::commandOutput("'" + tool + "' --from '" + name + "' --to Unicode '" + docx.string() +
                                "' '" + (dir / "unicode.docx").string() + "' 2>/dev/null");
        kv::test::commandOutput("'" + tool + "' --from Unicode --to '" + name + "' '" +
                                (dir / "unicode.docx").string() + "' '" + (dir / "back.docx").string() +
                                "' 2>/dev/null");
        // texts[0] is the document as written, texts[1] after conversion to Unicode, texts[2]
        // after conversion back.
        Text texts[3];
        const char* files[] = {"unicode.docx", "back.docx"};
        word::HostedWord original;
        original.adopt(word::DocxDocument::open(docx.string()));
        texts[0] = original.application()->ActiveDocument()->Content()->Text();
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(std::filesystem::exists(dir / files[i]));
            word::HostedWord host;
            host.adopt(word::DocxDocument::open((dir / files[i]).string()));
            texts[i + 1] = host.application()->ActiveDocument()->Content()->Text();
            // unicode.docx is measured in Unicode and back.docx in the encoding, because the
            // offsets count the document's own characters.
            const auto bold = boldWord(host, i == 0 ? 0 : e.index);
            EXPECT_EQ(bold->Font().Bold(), word::True);
            EXPECT_EQ(bold->Font().Name(), i == 0 ? Text(u"Lohit Tamil") : Text(e.font));
        }
        EXPECT_EQ(toUtf8(texts[1]), toUtf8(UnicodeText));
        EXPECT_EQ(toUtf8(texts[2]), toUtf8(texts[0]));
    }
}

// The words of a document as iconv reads its TSCII text (vowel signs in one character).
std::vector<Text> wordsAsIconvReadsThem(const Text& tscii) {
    // Each character becomes its Windows-1252 byte and each paragraph mark a space, so iconv can
    // decode the file as TSCII bytes with the words still apart.
    std::string bytes;
    for (char16_t c : tscii)
        bytes.push_back(c == u'\r' ? ' ' : char(unicodeToCp1252(c)));
    const auto file =
        std::filesystem::temp_directory_path() / ("kavirel-tscii-" + std::to_string(::getpid()));
    { std::ofstream(file, std::ios::binary) << bytes; }
    // Only iconv's standard output is read; if it fails, the text and so the word list are empty,
    // and the share computed from them is 0.
    Text unicode = fromUtf8(kv::test::commandOutput("iconv -f TSCII -t UTF-8 '" + file.string() + "'"));
    std::filesystem::remove(file);
    composeTamilVowelSigns(unicode);
    std::vector<Text> words;
    // Runs of spaces leave empty pieces, which are dropped so positions line up with the expected
    // words.
    for (Text& w : split(unicode, u" "))
        if (!w.empty()) words.push_back(std::move(w));
    return words;
}

// The fraction of expected words matched at the same position, counted up to the shorter list and
// divided by the expected count; 595 of 600 gives about 0.992. One missing word shifts every later
// position out of step.
double shareAlike(const std::vector<Text>& got, const std::vector<Text>& expected) {
    std::size_t same = 0;
    for (std::size_t i = 0; i < std::min(got.size(), expected.size()); ++i)
        same += got[i] == expected[i];
    return double(same) / double(expected.size());
}

TEST_F(LegacyDocuments, UnicodeTamilInAFontSetForLatinTextConvertsToTsciiAndBackAsIconvReadsIt) {
    // python-docx's font.name sets the Latin fonts alone; Word finds the Tamil in the font the theme
    // gives it (Latha in python-docx's template), the font chosen in the converter.
    if (!havePythonDocx()) GTEST_SKIP() << "python3-docx is not installed";
    const std::vector<Text> all = kv::test::aspellTamilWords();
    if (all.empty()) GTEST_SKIP() << "the aspell Tamil word list is not installed";
    std::vector<Text> words;
    // The step keeps at least about 600 evenly spread words: 100000 words give a step of 166 and
    // 603 words, and fewer than 1200 give a step of 1 and every word.
    for (std::size_t i = 0; i < all.size(); i += std::max<std::size_t>(1, all.size() / 600))
        words.push_back(all[i]);
    // Paragraphs of twelve words in three runs: plain, bold, italic.
    std::string blocks = "[";
    // Twelve words per paragraph, four per run; near the end a run may be short or empty.
    for (std::size_t i = 0; i < words.size(); i += 12) {
        blocks += std::string(i ? "," : "") + "[";
        for (std::size_t r = 0; r < 3; ++r) {
            Text text;
            // Each word takes a trailing space, so neighbouring runs join with a space between.
            for (std::size_t k = i + r * 4; k < std::min(i + r * 4 + 4, words.size()); ++k)
                text += words[k] + u" ";
            const char* marks[] = {"", "b", "i"};
            blocks += std::string(r ? "," : "") + "[" + kv::test::jsonString(text) + ",\"" + marks[r] + "\"]";
        }
        blocks += "]";
    }
    blocks += "]";
    const auto docx = dir / "unicode-latha.docx";
    { std::ofstream(dir / "unicode.json") << blocks; }
    kv::test::commandOutput(std::string("/usr/bin/python3 '") +
                            (kv::test::sourceDir() / "tests/word_tools/write_legacy_docx.py").string() +
                            "' '" + docx.string() + "' Latha < '" + (dir / "unicode.json").string() + "'");
    ASSERT_TRUE(std::filesystem::exists(docx));

    platform::ScriptedMessageBoxes boxes;
    word::WordGlobal() = word::WordGlobalObject();
    word::HostedWord host;
    word::HostedWord* previous = word::setRunningWord(&host);
    host.adopt(word::DocxDocument::open(docx.string()));
    const auto content = [&] { return host.application()->ActiveDocument()->Content(); };
    const Charted tscii{TsciiIndex, u"TSCII 1.7", u"TSCu_Paranar"};
    ConverterChoices c = choices(tscii, false);
    // Latha, at index 2, is the Unicode font the Tamil is sought in.
    c.uniFonts = {u"Any Font", u"Default Font", u"Latha"};
    c.uniIndex = 2;
    SilentView view;
    Text table = shippedTable(fromUnicodeTableId(TsciiIndex, true));
    Uni2NonUni(table, c, view);
    // find must return 0: the last caption must begin with the completion text, not merely contain
    // it.
    EXPECT_EQ(view.last.find(u"100% Completed"), 0u) << toUtf8(view.last);
    EXPECT_GE(shareAlike(wordsAsIconvReadsThem(content()->Text()), words), 0.99);
    // python-docx's bold (w:b alone) did not show on the Tamil, and does not show on its TSCII.
    auto bold = content();
    // The second run, the bold one, begins after four words and their spaces, measured in TSCII
    // characters.
    bold->SetStart(long(
        toLegacy(TsciiIndex, words[0] + u" " + words[1] + u" " + words[2] + u" " + words[3] + u" ").size()));
    bold->SetEnd(bold->Start() + 1);
    EXPECT_EQ(bold->Font().Bold(), word::False);

    // Back toward Unicode with the default Unicode font (uniIndex 1).
    c = choices(tscii, true);
    NonUni2Uni(shippedTable(towardUnicodeTableId(TsciiIndex, false)), c, view);
    std::vector<Text> back;
    // Paragraph marks become spaces so words from different paragraphs split apart.
    for (Text& w : split(replaceAll(content()->Text(), u"\r", u" "), u" "))
        if (!w.empty()) back.push_back(std::move(w));
    EXPECT_GE(shareAlike(back, words), 0.99);
    EXPECT_TRUE(boxes.shown.empty());
    word::setRunningWord(previous);
}

// A document with only English: both directions find nothing in the From encoding, print the
// message, exit with status 1 and write no file.
TEST_F(LegacyDocuments, TheToolFailsWithTheMessageWhenThereIsNothingToConvert) {
    if (!havePythonDocx()) GTEST_SKIP() << "python3-docx is not installed";
    const auto docx = dir / "english.docx";
    { std::ofstream(dir / "english.json") << "[[[\"Only English here\",\"\"]]]"; }
    kv::test::commandOutput(std::string("/usr/bin/python3 '") +
                            (kv::test::sourceDir() / "tests/word_tools/write_legacy_docx.py").string() +
                            "' '" + docx.string() + "' Arial < '" + (dir / "english.json").string() + "'");
    ASSERT_TRUE(std::filesystem::exists(docx));
    const struct {
        const char *from, *to, *message;
    } cases[] = {
        {"Unicode", "TSCII 1.7", "convert-docx: No text in the chosen encoding (Unicode) was found\n"},
        {"TSCII 1.7", "Unicode",
         "convert-docx: No text in the chosen encoding (TSCII 1.7) was found: its font TSCu_Paranar was "
         "searched\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        const auto out = dir / "nothing.docx";
        const std::string said = kv::test::commandOutput(
            std::string("'") + kv::test::builtProgram("convert-docx").string() + "' --from '" + c.from +
            "' --to '" + c.to + "' '" + docx.string() + "' '" + out.string() + "' 2>&1; echo $?");
        EXPECT_EQ(said, std::string(c.message) + "1\n");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST_F(LegacyDocuments, LettersTheEncodingCannotWriteAreLeftAndCountedInTheMessage) {
    // Bamini has no SHA and no Om. Formatted, on a selection and on the whole document, and as plain text.
    struct Run {
        bool plain;
        bool selection;
    };
    for (const Run r : {Run{false, false}, Run{false, true}, Run{true, false}}) {
        // The trace value is 0 for formatted on the whole document, 1 for formatted on a selection
        // and 2 for plain text.
        SCOPED_TRACE(int(r.plain) * 2 + int(r.selection));
        platform::ScriptedMessageBoxes boxes;
        word::WordGlobal() = word::WordGlobalObject();
        word::HostedWord host;
        word::HostedWord* previous = word::setRunningWord(&host);
        host.adopt(word::DocxDocument::fromBytes(
            word::test::docxWithBody("<w:p>" + word::test::run("ஶ தமிழ் ௐ") + "</w:p>")));
        if (r.selection) {
            // 9 characters cover the whole paragraph without its \r: one letter, a space, five for
            // the word, a space, one letter.
            host.select(0, 9);
            boxes.answer(platform::MsgResult::Yes); // the selection alone
        }
        if (r.plain) boxes.answer(platform::MsgResult::Yes); // formatting goes: go ahead
        ConverterChoices c = choices(ChartedEncodings[0], false);
        c.convertAsPlainText = r.plain;
        SilentView view;
        Text table = shippedTable(fromUnicodeTableId(BaminiIndex, true));
        Uni2NonUni(table, c, view);
        // Only the middle word is converted; the two unwritable letters and the spaces stay in
        // place.
        EXPECT_EQ(host.application()->ActiveDocument()->Content()->Text(), u"ஶ jkpo; ௐ\r");
        EXPECT_NE(
            view.last.find(u". 2 characters could not be written in Bamini and were left as they were: ஶ, ௐ"),
            Text::npos)
            << toUtf8(view.last);
        word::setRunningWord(previous);
    }
}

// Bamini as typists write it (RA with a pulli as the AA glyph and the pulli, yuu as A+, a fill-in
// blank, O and LLA with a pulli), with a stray UU tail after MA: the formatted run, with the vowel
// signs converted, reads it as the plain run does, in the stand-in and through the tool.
TEST_F(LegacyDocuments, TypedBaminiReadsAlikeInTheFormattedRunAndTheTool) {
    const std::string legacy = "ngah; : ______ Njh;T A+fk; k_";
    const Text unicode = u"பெயர் : ______ தேர்வு யூகம் மூ ஒள்ளிய\r";
    const std::string bamini = "<w:rFonts w:ascii=\"Bamini\" w:hAnsi=\"Bamini\"/>";
    const std::string bytes =
        word::test::docxWithBody("<w:p>" + word::test::run(legacy + " ", bamini) +
                                 word::test::run("xs;spa", bamini + "<w:b/>") + "</w:p>");
    EXPECT_EQ(toUtf8(fromLegacy(BaminiIndex, fromUtf8(legacy + " xs;spa\r"))), toUtf8(unicode));

    for (const bool selection : {false, true}) {
        SCOPED_TRACE(selection);
        platform::ScriptedMessageBoxes boxes;
        word::WordGlobal() = word::WordGlobalObject();
        word::HostedWord host;
        word::HostedWord* previous = word::setRunningWord(&host);
        host.adopt(word::DocxDocument::fromBytes(bytes));
        if (selection) {
            // The typed text, its trailing space and the six characters of the bold run: the whole
            // paragraph without its \r.
            host.select(0, long(legacy.size()) + 7);
            boxes.answer(platform::MsgResult::Yes); // the selection alone
        }
        ConverterChoices c = choices(ChartedEncodings[0], true);
        // The same vowel-sign handling the tool gets from --vowel-signs below.
        c.convertVowelSigns = true;
        SilentView view;
        NonUni2Uni(shippedTable(towardUnicodeTableId(BaminiIndex, false)), c, view);
        EXPECT_EQ(toUtf8(host.application()->ActiveDocument()->Content()->Text()), toUtf8(unicode));
        word::setRunningWord(previous);
    }

    const auto in = dir / "typed.docx", out = dir / "typed-unicode.docx";
    { std::ofstream(in, std::ios::binary) << bytes; }
    kv::test::commandOutput(std::string("'") + kv::test::builtProgram("convert-docx").string() +
                            "' --from Bamini --to Unicode --vowel-signs '" + in.string() + "' '" +
                            out.string() + "' 2>/dev/null");
    ASSERT_TRUE(std::filesystem::exists(out));
    word::HostedWord converted;
    converted.adopt(word::DocxDocument::open(out.string()));
    EXPECT_EQ(toUtf8(converted.application()->ActiveDocument()->Content()->Text()), toUtf8(unicode));
}

} // namespace
} // namespace kv::wordtools::test
