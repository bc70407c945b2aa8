// A document typed in TSCII (paragraphs, bold and italic runs, a table, a hyperlink) converted to
// Unicode and back through the converter's own conversion on the Word stand-in, and through the
// convert-docx tool.
#include "core/tamil_composition.h"
#include "legacy_tables.h"
#include "platform/message_box.h"
#include "support/build_paths.h"
#include "support/tamil_word_list.h"
#include "word/docx/docx_document.h"
#include "word/docx/docx_fixture.h"
#include "word/hosted_word.h"
#include "word_tools/word_conversions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kv::wordtools::test {
namespace {

class SilentView : public ConverterView {
  public:
    void setProgress(TextView) override {}
    void yield() override {}
};

const std::vector<Text> Words = {u"வணக்கம்", u"தமிழ்", u"கௌரவம்", u"பொங்கல்", u"ஸ்ரீ", u"நூல்", u"ஞாயிறு", u"வெள்ளம்"};

std::string legacyRun(const Text& unicode, const std::string& props) {
    return word::test::run(toUtf8(toLegacy(TsciiIndex, unicode)),
                           "<w:rFonts w:ascii=\"TSCu_Paranar\" w:hAnsi=\"TSCu_Paranar\"/>" + props);
}

std::string para(const std::string& runs) {
    return "<w:p>" + runs + "</w:p>";
}

std::string tsciiBody() {
    return para(legacyRun(Words[0] + u" " + Words[1], "") + legacyRun(u" " + Words[2], "<w:b/>")) +
           para(word::test::run("English stays") + legacyRun(u" " + Words[3], "<w:i/>")) +
           "<w:tbl><w:tr><w:tc>" + para(legacyRun(Words[4], "")) + "</w:tc><w:tc>" +
           para(legacyRun(Words[5], "")) + "</w:tc></w:tr></w:tbl>" +
           para("<w:hyperlink r:id=\"rId9\">" + legacyRun(Words[6], "") + "</w:hyperlink>") +
           para(legacyRun(Words[7], ""));
}

ConverterChoices tsciiChoices(bool toUnicode) {
    ConverterChoices c;
    c.fromIndex = toUnicode ? TsciiIndex : 0;
    c.toIndex = toUnicode ? 0 : TsciiIndex;
    c.toEntry = toUnicode ? u"Unicode" : u"TSCII 1.7";
    c.defaultFonts = {u"Lohit Tamil", u"TSCu_Paranar", u"TAMu_Kalyani"};
    c.nonUniFonts = {u"Any Font", u"Default Font", u"TSCu_Paranar"};
    c.nonUniIndex = 0;
    c.uniFonts = {u"Any Font", u"Default Font"};
    // Toward Unicode the converted text takes the default Unicode font; back, Tamil of any font is
    // converted.
    c.uniIndex = toUnicode ? 1 : 0;
    return c;
}

TEST(TsciiDocument, ConvertsToUnicodeWithItsFormattingAndBack) {
    word::WordGlobal() = word::WordGlobalObject();
    platform::ScriptedMessageBoxes boxes;
    word::HostedWord host;
    word::HostedWord* previous = word::setRunningWord(&host);
    host.adopt(word::DocxDocument::fromBytes(word::test::docxWithBody(tsciiBody())));
    const auto content = [&] { return host.application()->ActiveDocument()->Content(); };
    const Text legacyText = content()->Text();

    // The C library reads the legacy text as the table does.
    std::string bytes;
    for (char16_t c : legacyText)
        bytes.push_back(c == u'\a' ? '\a' : char(unicodeToCp1252(c)));
    Text expected =
        fromUtf8(kv::test::commandOutput("printf '%s' '" + bytes + "' | iconv -f TSCII -t UTF-8"));
    composeTamilVowelSigns(expected);

    SilentView view;
    NonUni2Uni(shippedTable(towardUnicodeTableId(TsciiIndex, false)), tsciiChoices(true), view);
    EXPECT_TRUE(boxes.shown.empty());
    const Text unicode = content()->Text();
    EXPECT_EQ(toUtf8(unicode), toUtf8(expected));
    EXPECT_EQ(unicode, Words[0] + u" " + Words[1] + u" " + Words[2] + u"\rEnglish stays " + Words[3] + u"\r" +
                           Words[4] + u"\r\a" + Words[5] + u"\r\a\r\a" + Words[6] + u"\r" + Words[7] + u"\r");
    // The bold word stays bold and takes the Unicode font; English keeps its font.
    auto bold = content();
    bold->SetStart(long(Words[0].size() + Words[1].size() + 2));
    bold->SetEnd(bold->Start() + long(Words[2].size()));
    EXPECT_EQ(bold->Font().Bold(), word::True);
    EXPECT_EQ(bold->Font().Name(), u"Lohit Tamil");
    EXPECT_EQ(host.document()->undoCount(), 0u);

    Text back = shippedTable(fromUnicodeTableId(TsciiIndex, true));
    Uni2NonUni(back, tsciiChoices(false), view);
    EXPECT_EQ(content()->Text(), legacyText);
    EXPECT_EQ(bold->Font().Name(), u"TSCu_Paranar");
    word::setRunningWord(previous);
}

// How often an element occurs in XML, as <name>, <name/> or <name ...>.
std::size_t elements(const std::string& xml, const std::string& name) {
    std::size_t n = 0;
    for (const std::string& open : {"<" + name + ">", "<" + name + "/>", "<" + name + " "})
        for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1))
            ++n;
    return n;
}

TEST(TsciiDocument, ConvertedWordsAndTheSpacesBetweenThemAreOneRunAndOneTextElement) {
    // Each word is converted a few letters at a time by several rules; the spaces between the
    // words stay in the legacy font, as Word's own replace leaves them, but are saved with the
    // words around them: a space draws alike in either font.
    word::WordGlobal() = word::WordGlobalObject();
    platform::ScriptedMessageBoxes boxes;
    word::HostedWord host;
    word::HostedWord* previous = word::setRunningWord(&host);
    const Text plain = Words[0] + u" " + Words[1] + u" " + Words[2] + u"  " + Words[3];
    const Text bold = u" " + Words[5] + u" " + Words[7];
    host.adopt(word::DocxDocument::fromBytes(
        word::test::docxWithBody(para(legacyRun(plain, "") + legacyRun(bold, "<w:b/>")))));
    SilentView view;
    NonUni2Uni(shippedTable(towardUnicodeTableId(TsciiIndex, false)), tsciiChoices(true), view);
    EXPECT_EQ(host.application()->ActiveDocument()->Content()->Text(), plain + bold + u"\r");

    const std::string xml =
        word::DocxPackage::fromBytes(host.document()->toBytes()).find("word/document.xml")->data;
    // The plain run's four words with their spaces, then the bold run's first space (no word
    // before it) and its two words with the space between them.
    EXPECT_EQ(elements(xml, "w:r"), 3u) << xml;
    EXPECT_EQ(elements(xml, "w:t"), 3u) << xml;
    EXPECT_EQ(elements(xml, "w:b"), 2u);
    word::setRunningWord(previous);
}

TEST(TsciiDocument, TheToolConvertsAFileAndWritesANewOne) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kavirel-convert-docx-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "in.docx", std::ios::binary) << word::test::docxWithBody(tsciiBody()); }
    const std::string tool = kv::test::builtProgram("convert-docx").string();
    kv::test::commandOutput("'" + tool + "' --from 'TSCII 1.7' --to Unicode '" + (dir / "in.docx").string() +
                            "' '" + (dir / "out.docx").string() + "' 2>/dev/null");
    ASSERT_TRUE(std::filesystem::exists(dir / "out.docx"));
    const auto converted = word::DocxDocument::open((dir / "out.docx").string());
    word::HostedWord host;
    host.adopt(converted);
    EXPECT_EQ(host.application()->ActiveDocument()->Content()->Text().substr(0, Words[0].size()), Words[0]);
    std::filesystem::remove_all(dir);
}

// TSCII as the C library writes it (a grantha letter before its prefix vowel sign: ஜோ as ஜ, ே,
// ா) is read alike by convert-text and convert-docx, and convert-docx reads it in either form a
// document stores its bytes 0x80 to 0x9F in: the Windows-1252 characters, or the code points
// U+0080 to U+009F (both drawn by the TSCu fonts).
TEST(TsciiDocument, TheToolsReadTheCLibrarysTsciiInEitherForm) {
    // ஜபே, கஜோ and ஜேஜோ: a sign before a letter is that letter's, after a grantha letter too.
    const std::string sentence = "ஜோதிடரிடம் ஸ்ரீ ஷேக் ஸோமன் ஹோ, க்ஷொ ஜௌ ஜே. ஜபே கஜோ ஜேஜோ ௬௭௮௯ "
                                 "“மேற்கோள்” ‘ஒன்று’";
    // Read with the window's first choice, normal quotes.
    const std::string read = "ஜோதிடரிடம் ஸ்ரீ ஷேக் ஸோமன் ஹோ, க்ஷொ ஜௌ ஜே. ஜபே கஜோ ஜேஜோ ௬௭௮௯ "
                             "\"மேற்கோள்\" 'ஒன்று'";
    const word::test::TempDir dir;
    const std::filesystem::path utf8 = std::filesystem::path(dir.path()) / "sentence.txt";
    const std::filesystem::path tscii = std::filesystem::path(dir.path()) / "sentence.tscii";
    std::ofstream(utf8, std::ios::binary) << sentence;
    kv::test::commandOutput("iconv -f UTF-8 -t TSCII '" + utf8.string() + "' > '" + tscii.string() + "'");
    std::string bytes;
    std::getline(std::ifstream(tscii, std::ios::binary), bytes);
    ASSERT_NE(bytes.find("\x83\xA7\xA1"), std::string::npos) << "the C library's ஜோ";

    EXPECT_EQ(kv::test::commandOutput("'" + kv::test::builtProgram("convert-text").string() +
                                      "' from-legacy 'TSCII 1.7' '" + tscii.string() + "'"),
              read);
    Text latin1;
    for (const char b : bytes)
        latin1 += char16_t(static_cast<unsigned char>(b));
    for (const Text& stored : {legacyBytesToText(bytes), latin1}) {
        const std::filesystem::path in = std::filesystem::path(dir.path()) / "in.docx";
        const std::filesystem::path out = std::filesystem::path(dir.path()) / "out.docx";
        std::ofstream(in, std::ios::binary) << word::test::docxWithBody(para(word::test::run(
            toUtf8(stored), "<w:rFonts w:ascii=\"TSCu_Paranar\" w:hAnsi=\"TSCu_Paranar\"/>")));
        const std::string said = kv::test::commandOutput(
            "'" + kv::test::builtProgram("convert-docx").string() + "' --from 'TSCII 1.7' --to Unicode '" +
            in.string() + "' '" + out.string() + "' 2>&1; echo \"exit $?\"");
        ASSERT_TRUE(said.ends_with("exit 0\n")) << said;
        EXPECT_EQ(toUtf8(word::DocxDocument::open(out.string())->text()), read + "\r");
    }
}

TEST(TsciiDocument, TheToolRefusesASelectionThatIsNoPairOfPositionsAsAUsageError) {
    const std::string tool = kv::test::builtProgram("convert-docx").string();
    for (const char* selection : {"a b", "1 b", "-1 3", "3x 4", "5"}) {
        SCOPED_TRACE(selection);
        const std::string said =
            kv::test::commandOutput("'" + tool + "' --from 'TSCII 1.7' --to Unicode --selection " +
                                    selection + " in.docx out.docx 2>&1; echo \"exit $?\"");
        EXPECT_NE(said.find("usage: convert-docx"), std::string::npos) << said;
        EXPECT_NE(said.find("exit 2"), std::string::npos) << said;
    }
}

} // namespace
} // namespace kv::wordtools::test
