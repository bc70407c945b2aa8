// The document model: which characters the XML gives, round trips, fonts, and edits as surgery.
#include "word/docx/docx_document.h"
#include "word/docx/docx_fixture.h"
#include "word/docx/word_errors.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace kv::word {
namespace {

using test::docxWithBody;
using test::failureOf;
using test::run;

// Each body gets the fixture styles, theme and rId9 relationship, so font defaults and hyperlinks
// resolve.
std::shared_ptr<DocxDocument> openBody(const std::string& body) {
    return DocxDocument::fromBytes(docxWithBody(body));
}

// para("") gives an empty paragraph, whose text is only its mark "\r".
std::string para(const std::string& inner) {
    return "<w:p>" + inner + "</w:p>";
}

// Each case maps body XML to text(). Paragraph ends are \r, tabs \t, breaks \v, and a cell end is
// \x07 after its paragraph's \r. A row adds \r\x07. In the 2-cell case that gives "a\r\x07" +
// "b\r\x07" + "\r\x07", then the trailing empty paragraph's "\r".
TEST(DocxModel, CharacterStreamOfTheMainStory) {
    struct Case {
        const char* what;
        std::string body;
        Text text;
    };
    // A complex field in full: begin, instruction, separate, a result run "7", end. Only the begin
    // mark and the result appear in the text.
    const std::string field = "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE "
                              "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
                              run("7") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    const Case cases[] = {
        {"runs, tab and break", para("<w:r><w:t>ab</w:t><w:tab/><w:t>c</w:t><w:br/></w:r>" + run("d")),
         u"ab\tc\vd\r"},
        {"hyperlink and bookmark",
         para("<w:bookmarkStart w:id=\"0\" w:name=\"m\"/><w:hyperlink r:id=\"rId9\">" + run("link") +
              "</w:hyperlink><w:bookmarkEnd w:id=\"0\"/>"),
         u"link\r"},
        {"a field is one object, its code has no width", para(run("p") + field),
         u"p\x01"
         u"7\r"},
        {"a drawing and a symbol",
         para("<w:r><w:drawing><wp:inline/></w:drawing></w:r><w:r><w:sym w:char=\"F04A\"/></w:r>"),
         u"\x01\x01\r"},
        {"deleted text has no width, inserted text counts",
         para("<w:del w:id=\"1\"><w:r><w:delText>gone</w:delText></w:r></w:del><w:ins w:id=\"2\">" +
              run("new") + "</w:ins>"),
         u"new\r"},
        {"content control", "<w:sdt><w:sdtContent>" + para(run("in")) + "</w:sdtContent></w:sdt>", u"in\r"},
        {"a space-only text", para(run(" ")), u" \r"},
        {"a 2-cell table",
         "<w:tbl><w:tr><w:tc>" + para(run("a")) + "</w:tc><w:tc>" + para(run("b")) +
             "</w:tc></w:tr></w:tbl>" + para(""),
         u"a\r\x07"
         u"b\r\x07\r\x07\r"},
        {"two paragraphs in a cell",
         "<w:tbl><w:tr><w:tc>" + para(run("a")) + para(run("b")) + "</w:tc></w:tr></w:tbl>" + para(""),
         u"a\rb\r\x07\r\x07\r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openBody(c.body)->text(), c.text) << c.what;
}

// The test checks two things. An unedited open-and-save must reproduce every entry's name and
// bytes in order. After an edit, only word/document.xml may change, and it must equal the source
// with the edit applied.
TEST(DocxModel, OpenAndSaveKeepsEveryOtherPartByteForByte) {
    // The image data is built with an explicit length of 11 so the embedded zero byte and the
    // bytes after it are kept. The body is a two-code-unit Tamil run, a tab run and a space-only
    // run.
    test::FixtureParts parts{test::documentXml(para(run("கா") + "<w:r><w:tab/></w:r>" + run(" "))),
                             test::fixtureStyles(), test::fixtureTheme(), "word/media/image1.png",
                             std::string("\x89PNG\r\n\x1a\n\0\1\2", 11)};
    const DocxPackage original = test::fixturePackage(parts);
    auto doc = DocxDocument::fromBytes(original.toBytes());
    const DocxPackage untouched = DocxPackage::fromBytes(doc->toBytes());
    ASSERT_EQ(untouched.entries().size(), original.entries().size());
    for (std::size_t i = 0; i < original.entries().size(); ++i) {
        EXPECT_EQ(untouched.entries()[i].name, original.entries()[i].name);
        EXPECT_EQ(untouched.entries()[i].data, original.entries()[i].data) << original.entries()[i].name;
    }

    // "கா" occupies positions 0 and 1, one UTF-16 unit each, so [0,2) replaces both with the
    // first.
    doc->setText(0, 2, u"க");
    const DocxPackage edited = DocxPackage::fromBytes(doc->toBytes());
    for (std::size_t i = 0; i < original.entries().size(); ++i) {
        if (original.entries()[i].name == "word/document.xml") continue;
        EXPECT_EQ(edited.entries()[i].data, original.entries()[i].data) << original.entries()[i].name;
    }
    std::string expected = parts.document;
    // The expected XML is the source with the same replacement made on the UTF-8 text. It is
    // compared canonically, so attribute order and similar details do not count.
    expected.replace(expected.find("கா"), std::string("கா").size(), "க");
    EXPECT_EQ(test::canonicalXml(edited.find("word/document.xml")->data), test::canonicalXml(expected));
    // The space-only text is still there after the round trip.
    EXPECT_EQ(DocxDocument::fromBytes(doc->toBytes())->text(), u"க\t \r");
}

// Every paragraph is one letter plus "\r", so a, b, c and d sit at positions 0, 2, 4 and 6.
TEST(DocxModel, FontsResolveThroughStylesDefaultsAndTheme) {
    auto doc = openBody(para(run("a")) + para(run("b", "<w:rStyle w:val=\"Strong\"/>")) +
                        "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr>" + run("c") + "</w:p>" +
                        para(run("d", "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Lohit Tamil\"/>"
                                      "<w:bCs/><w:color w:val=\"FF0000\"/><w:lang w:val=\"ta-IN\"/>")));
    const CharacterFormat a = doc->formatAt(0);
    EXPECT_EQ(a.name, u"Calibri");
    EXPECT_EQ(a.nameBi, u"Latha");
    EXPECT_FALSE(a.bold);
    EXPECT_EQ(a.language, u"en-GB");
    const CharacterFormat b = doc->formatAt(2);
    EXPECT_TRUE(b.bold);
    EXPECT_TRUE(b.boldBi);
    const CharacterFormat c = doc->formatAt(4);
    EXPECT_EQ(c.name, u"Cambria");
    EXPECT_TRUE(c.bold);
    // The colour is packed with the first hex pair in the low byte. The same packing gives 255 for
    // "FF0000" below and 256 * 255 for "00FF00" in the next test.
    EXPECT_EQ(c.color, 0x2F + 256 * 0x54 + 65536 * 0x96);
    const CharacterFormat d = doc->formatAt(6);
    EXPECT_EQ(d.name, u"Arial");
    EXPECT_EQ(d.nameBi, u"Lohit Tamil");
    // w:bCs without w:b sets only the complex-script bold.
    EXPECT_FALSE(d.bold);
    EXPECT_TRUE(d.boldBi);
    EXPECT_EQ(d.color, 255);
    EXPECT_EQ(d.language, u"ta-IN");
}

TEST(DocxModel, EditedTextKeepsItsRunPropertiesThroughARoundTrip) {
    const std::string props = "<w:rFonts w:ascii=\"Bamini\" w:hAnsi=\"Bamini\" w:cs=\"Latha\"/><w:b/><w:bCs/>"
                              "<w:color w:val=\"00FF00\"/><w:lang w:val=\"ta-IN\"/>";
    auto doc = openBody(para(run("abc", props) + run("xyz")));
    // Replaces "b" inside the formatted run. Position 2, the second Q, must keep every property of
    // that run after saving. Position 5 ('y') stays in the plain run and still resolves to the
    // default Calibri.
    doc->setText(1, 2, u"QQ");
    auto reopened = DocxDocument::fromBytes(doc->toBytes());
    EXPECT_EQ(reopened->text(), u"aQQcxyz\r");
    const CharacterFormat f = reopened->formatAt(2);
    EXPECT_EQ(f.name, u"Bamini");
    EXPECT_EQ(f.nameBi, u"Latha");
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.boldBi);
    EXPECT_EQ(f.color, 256 * 255);
    EXPECT_EQ(f.language, u"ta-IN");
    EXPECT_EQ(reopened->formatAt(5).name, u"Calibri");
}

TEST(DocxModel, ReplacedTextTakesTheFirstCharactersFormatAndEmptiedRunsGo) {
    auto doc = openBody(para(run("ab", "<w:b/>") + "<w:hyperlink r:id=\"rId9\">" + run("cd") +
                             "</w:hyperlink>" + run("ef", "<w:i/>")));
    // Positions: a0 b1 c2 d3 e4 f5. [1,5) removes b through e, giving "aXYf\r".
    doc->setText(1, 5, u"XY"); // from the bold run, over the whole link, into the italic run
    EXPECT_EQ(doc->text(), u"aXYf\r");
    EXPECT_TRUE(doc->formatAt(1).bold);
    EXPECT_TRUE(doc->formatAt(2).bold);
    EXPECT_FALSE(doc->formatAt(3).bold);
    pugi::xml_document xml;
    xml.load_string(DocxPackage::fromBytes(doc->toBytes()).find("word/document.xml")->data.c_str());
    const pugi::xml_node p = xml.document_element().child("w:body").child("w:p");
    // The link's run went; the link itself stays, empty.
    EXPECT_TRUE(p.child("w:hyperlink"));
    EXPECT_FALSE(p.child("w:hyperlink").child("w:r"));
    // Two w:r remain directly in the paragraph: the bold one holding "aXY" and the italic one
    // holding "f".
    EXPECT_EQ(std::distance(p.children("w:r").begin(), p.children("w:r").end()), 2);
}

// An edit or a format whose edge falls between the two halves of a surrogate pair takes the whole
// character (an insertion goes before it): no half is ever left alone, to be saved as U+FFFD. An
// edit of one half that goes on with the half it leaves makes the character it asks for, and so do
// two edits, one on each half.
TEST(DocxModel, AnEdgeInsideASurrogatePairTakesTheWholeCharacter) {
    // In "a" + smile + "b", the high half sits at position 1, the low half at 2 and "b" at 3.
    const Text smile = u"\U0001F600"; // D83D DE00
    struct Case {
        const char* what;
        std::vector<Edit> edits; // none: bold applied to [start, end) instead
        Text after;
        std::size_t start = 0, end = 0;
    };
    const Case cases[] = {
        {"a start inside", {{2, 3, u"x"}}, u"axb\r"},
        {"an end inside", {{1, 2, u"x"}}, u"axb\r"},
        {"an insertion inside", {{2, 2, u"x"}}, u"ax" + smile + u"b\r"},
        {"the same low half put back", {{2, 3, u"\xDE00"}}, u"a" + smile + u"b\r"},
        {"the same high half put back", {{1, 2, u"\xD83D"}}, u"a" + smile + u"b\r"},
        {"another low half", {{2, 3, u"\xDE01"}}, u"a\U0001F601b\r"},
        {"another high half", {{1, 2, u"x\xD83C"}}, u"ax\U0001F200b\r"},
        {"one edit on each half", {{2, 3, u"\xDE01"}, {1, 2, u"\xD83C"}}, u"a\U0001F201b\r"},
        {"the halves put back apart", {{1, 2, u"\xD83D"}, {2, 3, u"\xDE00"}}, u"a" + smile + u"b\r"},
        {"bold from inside", {}, u"a" + smile + u"b\r", 2, 4},
        {"bold to inside", {}, u"a" + smile + u"b\r", 0, 2},
    };
    // Every case starts from a fresh document. Its result is checked both in the model and after a
    // save and reopen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = openBody(para(run(toUtf8(u"a" + smile + u"b"))));
        if (c.edits.empty()) {
            FormatChange bold;
            bold.bold = true;
            // [2,4) starts inside the pair and [0,2) ends inside it. Either way both halves must
            // come out bold.
            doc->applyFormat(c.start, c.end, bold);
            EXPECT_TRUE(doc->formatAt(1).bold);
            EXPECT_TRUE(doc->formatAt(2).bold);
        } else if (c.edits.size() == 1) {
            const Edit& e = c.edits[0];
            // An edge at 2 is widened to the whole pair. For example, {2,3,"x"} replaces positions
            // 1 to 3 and gives "axb". An insertion at 2 moves to 1, so "x" ends at 2.
            const std::size_t end = doc->setText(e.start, e.end, e.text);
            // The new text's end: before "b", or (an insertion) before the character it went before.
            EXPECT_EQ(end, e.start == e.end ? 2u : c.after.find(u'b'));
        } else {
            // Edits are given last first, as the batch order requires; the second argument is left
            // empty.
            doc->applyEdits(c.edits, {});
        }
        EXPECT_EQ(toUtf8(doc->text()), toUtf8(c.after));
        EXPECT_EQ(toUtf8(DocxDocument::fromBytes(doc->toBytes())->text()), toUtf8(c.after));
    }
}

// setText(2,4) swaps "ll" for four letters, a net gain of 2. The span at [6,11) moves to [8,13)
// and the containing span's end grows from 11 to 13. A span ending exactly at the edit's start
// keeps its end of 2.
TEST(DocxModel, SetTextShiftsLaterSpansAndResizesAContainingOne) {
    auto doc = openBody(para(run("hello world")));
    auto later = doc->track(6, 11);
    auto containing = doc->track(0, 11);
    auto before = doc->track(0, 2);
    doc->setText(2, 4, u"LLLL"); // "heLLLLo world"
    EXPECT_EQ(later->start, 8u);
    EXPECT_EQ(later->end, 13u);
    EXPECT_EQ(containing->start, 0u);
    EXPECT_EQ(containing->end, 13u);
    EXPECT_EQ(before->end, 2u);
    EXPECT_EQ(doc->text().substr(later->start, 5), u"world");
}

// Text is "ab\rcd\r" and then the table, with the cell's content starting at position 6.
TEST(DocxModel, TextOverStructureIsRefusedUnlessTheStructureStays) {
    auto doc = openBody(para(run("ab")) + para(run("cd")) + "<w:tbl><w:tr><w:tc>" + para(run("x")) +
                        "</w:tc></w:tr></w:tbl>" + para(""));
    const Text before = doc->text();
    // [1,4) would delete the paragraph mark at 2 with nothing to replace it, so it is refused. The
    // refused calls must leave the text unchanged.
    EXPECT_EQ(failureOf([&] { doc->setText(1, 4, u"Z"); }), word_error::NotAvailable);
    EXPECT_EQ(failureOf([&] { doc->setText(6, 8, u"y"); }), word_error::NotAvailable); // a cell mark
    EXPECT_EQ(doc->text(), before);
    // The same range is accepted when the replacement puts a "\r" back, giving "aB\rCd\r".
    doc->setText(1, 4, u"B\rC"); // the paragraph mark kept
    EXPECT_EQ(doc->text().substr(0, 6), u"aB\rCd\r");
    EXPECT_EQ(failureOf([&] { doc->setText(0, 1, u"\x02"); }), word_error::BadValue);
}

TEST(DocxModel, TextGoesIntoAnEmptyParagraphAsANewRun) {
    auto doc =
        openBody(para(run("a")) +
                 "<w:p><w:pPr><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/></w:rPr></w:pPr></w:p>");
    // Position 2 is the empty paragraph. The new run takes that paragraph's mark properties, which
    // is why 'e' at 3 resolves to Arial.
    doc->setText(2, 2, u"new\ttext");
    EXPECT_EQ(doc->text(), u"a\rnew\ttext\r");
    EXPECT_EQ(doc->formatAt(3).name, u"Arial");
    EXPECT_EQ(DocxDocument::fromBytes(doc->toBytes())->text(), u"a\rnew\ttext\r");
}

TEST(DocxModel, FormatAppliesToExactlyTheRangeAndUndoRestores) {
    auto doc = openBody(para(run("abcdef")));
    // Closing the batch first keeps the opening state out of the undo entry, so the format alone
    // counts as one entry.
    doc->closeUndoBatch();
    // Members left out of the designated initializer keep their defaults. The range is half-open:
    // positions 1 and 4 stay unchanged.
    doc->applyFormat(2, 4, FormatChange{.bold = true, .color = 255});
    EXPECT_FALSE(doc->formatAt(1).bold);
    EXPECT_TRUE(doc->formatAt(2).bold);
    EXPECT_TRUE(doc->formatAt(3).bold);
    EXPECT_FALSE(doc->formatAt(4).bold);
    EXPECT_EQ(doc->formatAt(3).color, 255);
    EXPECT_EQ(doc->text(), u"abcdef\r");
    EXPECT_EQ(doc->undoCount(), 1u);
    EXPECT_TRUE(doc->undo());
    EXPECT_FALSE(doc->formatAt(2).bold);
    doc->applyFormat(0, 1, FormatChange{.bold = true});
    // After clearUndo nothing is left, so undo returns false even though a format was just
    // applied.
    doc->clearUndo();
    EXPECT_FALSE(doc->undo());
}

} // namespace
} // namespace kv::word
