// What is read is what the model holds, and what is saved is what it holds: parts in other
// encodings, characters XML does not have, an insertion between two objects, unclosed fields.
#include "word/docx/docx_document.h"
#include "word/docx/docx_fixture.h"
#include "word/docx/story_writer.h"
#include "word/docx/word_errors.h"
#include "word/docx/xml_part.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace kv::word {
namespace {

using test::docxWithBody;
using test::failureOf;
using test::run;

std::string withDocument(const std::string& documentXml) {
    return test::fixtureBytes({documentXml, test::fixtureStyles(), test::fixtureTheme(), {}, {}});
}

std::string mainPartOf(const std::string& packageBytes) {
    return DocxPackage::fromBytes(packageBytes).find("word/document.xml")->data;
}

// documentXml(body) declaring encoding instead of UTF-8.
std::string declaring(const std::string& encoding, const std::string& body) {
    std::string xml = test::documentXml(body);
    xml.replace(xml.find("UTF-8"), 5, encoding);
    return xml;
}

std::string utf16le(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii)
        out += std::string{c, '\0'};
    return out;
}

TEST(ReadAndSave, APartInAnotherEncodingIsSavedAndKeptForUndoAsDeclaredUtf8) {
    const std::string latin1Body = "<w:p>" + run("caf\xE9") + "</w:p>";
    // "ca" then U+00E9 and U+0BA4 as UTF-16 units: the rest of the document is ASCII.
    std::string utf16Doc = utf16le(declaring("UTF-16", "<w:p>" + run("ca@") + "</w:p>"));
    const std::size_t at = utf16Doc.find(std::string("@\0", 2));
    utf16Doc.replace(at, 2, std::string("\xE9\x00\xA4\x0B", 4));

    const std::pair<const char*, std::string> cases[] = {
        {"ISO-8859-1", withDocument(declaring("ISO-8859-1", latin1Body))},
        {"UTF-16", withDocument(utf16Doc)},
    };
    const Text expected[] = {u"caf\u00E9\r", u"ca\u00E9\u0BA4\r"};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].first);
        auto doc = DocxDocument::fromBytes(cases[i].second);
        ASSERT_EQ(doc->text(), expected[i]);
        doc->closeUndoBatch();
        doc->setText(0, 1, u"C");
        const std::string saved = mainPartOf(doc->toBytes());
        EXPECT_TRUE(saved.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"")) << saved.substr(0, 60);
        EXPECT_NE(saved.find("\xC3\xA9"), std::string::npos); // U+00E9 in UTF-8
        EXPECT_EQ(DocxDocument::fromBytes(doc->toBytes())->text(), u"C" + expected[i].substr(1));
        // The copy kept for undo reads back as it was.
        ASSERT_TRUE(doc->undo());
        EXPECT_EQ(doc->text(), expected[i]);
        doc->setText(0, 1, u"K");
        EXPECT_EQ(DocxDocument::fromBytes(doc->toBytes())->text(), u"K" + expected[i].substr(1));
    }
}

TEST(ReadAndSave, CharactersXmlDoesNotHaveAreRefusedWithThePartAndTheByte) {
    struct Case {
        const char* what;
        std::string body;   // inside w:body; "@" marks the offending byte's place
        std::string offend; // replaces "@"
        const char* says;
    };
    const Case cases[] = {
        {"invalid UTF-8", "<w:p><w:r><w:t>a@</w:t></w:r></w:p>", "\xC3(", "invalid UTF-8"},
        {"undeclared Latin-1", "<w:p><w:r><w:t>caf@</w:t></w:r></w:p>", "\xE9", "invalid UTF-8"},
        {"overlong UTF-8", "<w:p><w:r><w:t>@</w:t></w:r></w:p>", "\xC0\xAF", "invalid UTF-8"},
        {"encoded surrogate", "<w:p><w:r><w:t>@</w:t></w:r></w:p>", "\xED\xA0\x80", "invalid UTF-8"},
        {"reference to NUL", "<w:p><w:r><w:t>a@</w:t></w:r></w:p>", "&#0;", "reference &#0;"},
        {"reference to a surrogate", "<w:p><w:r><w:t>@</w:t></w:r></w:p>", "&#xD800;", "reference &#xD800;"},
        {"reference past Unicode", "<w:p><w:r><w:t>@</w:t></w:r></w:p>", "&#1114112;",
         "reference &#1114112;"},
        {"reference in an attribute", "<w:p><w:r><w:t w:x=\"a>@\">t</w:t></w:r></w:p>", "&#x1;",
         "reference &#x1;"},
        {"raw control character", "<w:p><w:r><w:t>a@</w:t></w:r></w:p>", "\x01", "U+0001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string xml = test::documentXml(c.body);
        const std::size_t at = xml.find('@');
        xml.replace(at, 1, c.offend);
        try {
            DocxDocument::fromBytes(withDocument(xml));
            ADD_FAILURE() << "opened";
        } catch (const FailureError& e) {
            EXPECT_EQ(e.failure().number, word_error::FileNotOpened);
            const std::string text = e.what();
            EXPECT_NE(text.find(c.says), std::string::npos) << text;
            EXPECT_NE(text.find("\"word/document.xml\""), std::string::npos) << text;
            EXPECT_NE(text.find("at byte " + std::to_string(at) + ")"), std::string::npos) << text;
        }
    }
    // A lone surrogate in a UTF-16 part.
    std::string utf16 = utf16le(test::documentXml("<w:p>" + run("@") + "</w:p>"));
    const std::size_t at = utf16.find(std::string("@\0", 2));
    utf16.replace(at, 2, std::string("\x00\xDC", 2));
    try {
        DocxDocument::fromBytes(withDocument(utf16));
        ADD_FAILURE() << "a lone surrogate was opened";
    } catch (const FailureError& e) {
        EXPECT_NE(std::string(e.what()).find("invalid UTF-16 at byte " + std::to_string(at)),
                  std::string::npos)
            << e.what();
    }

    // Where a reference is only text, or stands for a real character, the part opens.
    const std::string fine = "<w:p><w:r><w:t>&amp;#0; &#9;&#x10FFFF;&#xE9;</w:t></w:r></w:p><!-- &#0; -->"
                             "<w:p><w:r><w:t><![CDATA[&#0;]]></w:t></w:r></w:p>";
    EXPECT_EQ(DocxDocument::fromBytes(docxWithBody(fine))->text(), u"&#0; \t\U0010FFFF\u00E9\r&#0;\r");
}

TEST(ReadAndSave, TextPutBetweenASymbolAndADrawingIsSavedThere) {
    const std::string body = "<w:p><w:r><w:sym w:font=\"Wingdings\" w:char=\"F04A\"/><w:drawing><wp:inline/>"
                             "</w:drawing><w:t>t</w:t></w:r></w:p>";
    const Text expected[] = {u"x\x01\x01t\r", u"\x01x\x01t\r", u"\x01\x01xt\r"};
    for (std::size_t at = 0; at < 3; ++at) {
        SCOPED_TRACE(at);
        auto doc = DocxDocument::fromBytes(docxWithBody(body));
        doc->setText(at, at, u"x");
        EXPECT_EQ(doc->text(), expected[at]);
        EXPECT_EQ(DocxDocument::fromBytes(doc->toBytes())->text(), expected[at]);
    }
}

// The writer writes new texts and tags itself: byte for byte as the XML library writes the same
// element, for every ASCII character and beyond, in text and in an attribute value.
TEST(ReadAndSave, NewTextIsEscapedAsTheXmlLibraryEscapesIt) {
    struct Collect : pugi::xml_writer {
        std::string out;
        void write(const void* data, std::size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    };
    std::vector<std::string> samples = {"a&b<c>d\"e'f \t\r\n", "\xC3\xA9\xE0\xAE\xA4"};
    for (int c = 1; c < 128; ++c)
        samples.push_back(std::string(1, char(c)));
    for (const std::string& s : samples) {
        SCOPED_TRACE(int(static_cast<unsigned char>(s[0])));
        pugi::xml_document doc;
        pugi::xml_node t = doc.append_child("w:t");
        t.append_attribute("w:a").set_value(s.c_str());
        t.append_child(pugi::node_pcdata).set_value(s.c_str());
        Collect library, ours;
        doc.print(library, "", pugi::format_raw | pugi::format_no_declaration);
        writeStartTag(ours, t);
        writeEscaped(ours, s, false);
        ours.write("</w:t>", 6);
        EXPECT_EQ(ours.out, library.out);
    }
}

// Saving writes the pieces' texts without putting them into the XML: a second save, or one after
// another edit, writes what the model holds, and text cut off around a replaced letter gets its
// own w:t, its spaces kept.
TEST(ReadAndSave, SavingWritesThePiecesAndLeavesTheModelAsItWas) {
    auto doc = DocxDocument::fromBytes(docxWithBody("<w:p>" + run("ab x  cd") + run("ef") + "</w:p>"));
    FormatChange bold;
    bold.bold = true;
    doc->applyEdits({Edit{1, 2, u"<&>"}}, bold);
    const std::string first = doc->toBytes();
    EXPECT_EQ(first, doc->toBytes());
    const std::string part = mainPartOf(first);
    EXPECT_NE(part.find("<w:t>&lt;&amp;&gt;</w:t>"), std::string::npos) << part;
    EXPECT_NE(part.find("<w:t xml:space=\"preserve\"> x  cd</w:t>"), std::string::npos) << part;
    EXPECT_EQ(DocxDocument::fromBytes(first)->text(), u"a<&> x  cdef\r");
    doc->setText(0, 1, u"A");
    EXPECT_EQ(DocxDocument::fromBytes(doc->toBytes())->text(), u"A<&> x  cdef\r");
    ASSERT_TRUE(doc->undo());
    EXPECT_EQ(doc->text(), u"ab x  cdef\r");
    EXPECT_EQ(DocxDocument::fromBytes(doc->toBytes())->text(), u"ab x  cdef\r");
}

// A main part written with white space between its elements keeps each stretch where it stood
// through edits of text and of formatting: properties put into a run without them, a run cut where
// a replaced letter takes another font, a space between two converted words written with them,
// text put in front of a run's text, a run's text removed and its w:t used again.
TEST(ReadAndSave, WhiteSpaceBetweenElementsStaysWhereItStoodThroughEdits) {
    const std::string body =
        "\n <w:p>\n  <w:r>\n   <w:t>abc</w:t>\n  </w:r>\n  <w:r>\n   <w:rPr>\n    <w:i/>\n   "
        "</w:rPr>\n   <w:t>def</w:t>\n  </w:r>\n  <w:r>\n   <w:rPr>\n    <w:rFonts "
        "w:ascii=\"TSCu_Paranar\" w:hAnsi=\"TSCu_Paranar\"/>\n   </w:rPr>\n   <w:t "
        "xml:space=\"preserve\">g h</w:t>\n  </w:r>\n </w:p>\n <w:p>\n  <w:r>\n   "
        "<w:t>kl</w:t>\n  </w:r>\n </w:p>\n";
    const std::string original = docxWithBody(body);
    auto doc = DocxDocument::fromBytes(original);
    ASSERT_EQ(doc->text(), u"abcdefg h\rkl\r");
    FormatChange bold, latha;
    bold.bold = true;
    latha.name = u"Latha";
    doc->applyEdits({Edit{0, 3, {}, true}}, bold);
    doc->applyEdits({Edit{4, 5, u"E"}, Edit{6, 7, u"G"}, Edit{8, 9, u"H"}}, latha);
    doc->applyEdits({Edit{10, 10, u"jj"}}, {});
    doc->applyEdits({Edit{12, 14, u""}}, {});
    doc->applyEdits({Edit{0, 0, u"z"}}, {});
    EXPECT_EQ(doc->text(), u"zabcdEfG H\rjj\r");
    const std::string part = mainPartOf(doc->toBytes());
    const std::string expected =
        "<w:body>\n"
        " <w:p>\n"
        "  <w:r><w:rPr><w:b/><w:bCs/></w:rPr>\n"
        "   <w:t>zabc</w:t>\n"
        "  </w:r>\n"
        "  <w:r>\n"
        "   <w:rPr>\n"
        "    <w:i/>\n"
        "   </w:rPr>\n"
        "   <w:t>d</w:t></w:r><w:r><w:rPr>\n"
        "    <w:rFonts w:ascii=\"Latha\" w:hAnsi=\"Latha\" w:cs=\"Latha\"/><w:i/>\n"
        "   </w:rPr><w:t>E</w:t></w:r><w:r><w:rPr>\n"
        "    <w:i/>\n"
        "   </w:rPr><w:t>f</w:t>\n"
        "  </w:r>\n"
        "  <w:r><w:rPr>\n"
        "    <w:rFonts w:ascii=\"Latha\" w:hAnsi=\"Latha\" w:cs=\"Latha\"/>\n"
        "   </w:rPr>\n"
        "   \n"
        "   <w:t>G H</w:t>\n"
        "  </w:r>\n"
        " </w:p>\n"
        " <w:p>\n"
        "  <w:r>\n"
        "   <w:t>jj</w:t>\n"
        "  </w:r>\n"
        " </w:p>\n"
        "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>";
    EXPECT_EQ(part.substr(part.find("<w:body>")), expected);
    ASSERT_TRUE(doc->undo());
    const std::string back = mainPartOf(doc->toBytes()), read = mainPartOf(original);
    EXPECT_EQ(back.substr(back.find("<w:body>")), read.substr(read.find("<w:body>")));
}

// A part written while the package is packed goes in as its bytes would, deflated or stored,
// whatever pieces it comes in and however many chunks it fills, written once; a failure while it
// is written is the packing's failure.
TEST(ReadAndSave, APartWrittenWhilePackedIsPackedAsItsBytesWould) {
    std::string bytes;
    std::uint32_t seed = 7;
    while (bytes.size() < (7u << 19)) {
        seed = seed * 1103515245 + 12345;
        bytes += "<w:t>" + std::to_string(seed >> 20) + "</w:t>";
    }
    int calls = 0;
    bool failing = false;
    const WrittenPart part{
        "word/document.xml", [&](const std::function<void(const char*, std::size_t)>& put) {
            ++calls;
            for (std::size_t at = 0, n = 1; at < bytes.size(); at += n, n = n % 5000 + 977) {
                if (failing && at > (1u << 19)) throwWordError(word_error::FileNotSaved, u"written in part");
                put(bytes.data() + at, std::min(n, bytes.size() - at));
            }
        }};
    DocxPackage package = test::fixturePackage({bytes, {}, {}, "word/after.xml", "<after/>"});
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        package.find("word/document.xml")->data = bytes;
        package.find("word/document.xml")->stored = stored;
        const DocxPackage expected = DocxPackage::fromBytes(package.toBytes());
        std::string().swap(package.find("word/document.xml")->data);
        calls = 0;
        const DocxPackage packed = DocxPackage::fromBytes(package.toBytes(1, &part));
        EXPECT_EQ(calls, 1);
        ASSERT_EQ(packed.entries().size(), expected.entries().size());
        for (std::size_t i = 0; i < packed.entries().size(); ++i) {
            const PackageEntry &a = packed.entries()[i], &b = expected.entries()[i];
            EXPECT_EQ(a.name, b.name);
            EXPECT_TRUE(a.data == b.data) << a.name;
            EXPECT_EQ(a.stored, b.stored) << a.name;
        }
        EXPECT_TRUE(packed.find("word/document.xml")->data == bytes);
    }
    failing = true;
    package.find("word/document.xml")->stored = false;
    EXPECT_EQ(failureOf([&] { package.toBytes(1, &part); }), word_error::FileNotSaved);
}

TEST(ReadAndSave, FieldsLeftOpenHideOnlyTheirCodes) {
    const std::string begin = "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>";
    const std::string code = "<w:r><w:instrText>PAGE</w:instrText></w:r>";
    const std::string separate = "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
    const std::string end = "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    const std::pair<std::string, Text> cases[] = {
        {begin + code + separate + run("7"), u"\x01"
                                             u"7\r"},
        // A field begun inside another's code is part of that code, up to the outer separator.
        {begin + code + begin + run("in") + separate + run("still") + end + separate + run("out"),
         u"\x01out\r"},
        {begin + run("code") + end + run("after") + end + run("more"), u"\x01"
                                                                       u"aftermore\r"},
        // Never separated nor ended, a field hides nothing: what follows it is text.
        {begin + code + run("shown"), u"\x01shown\r"},
        {begin + code + begin + code + separate + run("r") + end + run("after"), u"\x01\x01rafter\r"},
    };
    for (const auto& [inner, text] : cases)
        EXPECT_EQ(DocxDocument::fromBytes(docxWithBody("<w:p>" + inner + "</w:p>"))->text(), text);

    // Many fields never ended: each later element asks whether it is in a code.
    constexpr int Fields = 20000;
    std::string many;
    for (int i = 0; i < Fields; ++i)
        many += begin + code + separate + "<w:r><w:t>7</w:t></w:r>";
    Text expected;
    for (int i = 0; i < Fields; ++i)
        expected += u"\x01"
                    u"7";
    EXPECT_EQ(DocxDocument::fromBytes(docxWithBody("<w:p>" + many + "</w:p>"))->text(), expected + u"\r");
}

// What the model shows after a field is what a save writes where it reads back as text; where no
// text could show (the end of a paragraph inside a code that goes on), an edit is refused.
TEST(ReadAndSave, TextPutAfterAFieldIsReadBackAfterASave) {
    const std::string begin = "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>";
    const std::string code = "<w:r><w:instrText>PAGE</w:instrText></w:r>";
    const std::string separate = "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
    const std::string end = "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    const struct {
        std::string body;
        std::size_t at;
        Text after;
    } cases[] = {
        {"<w:p>" + begin + code + "</w:p><w:p/>", 1, u"\x01x\r\r"},
        {"<w:p>" + begin + code + "</w:p><w:p/>", 2, u"\x01\rx\r"},
        {"<w:p>" + begin + code + separate + "</w:p>", 1, u"\x01x\r"},
        {"<w:p>" + begin + code + separate + run("7") + end + "</w:p>", 1, u"\x01x7\r"},
        {"<w:p>" + begin + code + end + "</w:p>", 1, u"\x01x\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto doc = DocxDocument::fromBytes(docxWithBody(c.body));
        doc->setText(c.at, c.at, u"x");
        ASSERT_EQ(doc->text(), c.after);
        EXPECT_EQ(DocxDocument::fromBytes(doc->toBytes())->text(), c.after);
    }
    // A code that goes on into the next paragraph.
    const auto doc = DocxDocument::fromBytes(
        docxWithBody("<w:p>" + begin + code + "</w:p><w:p>" + code + separate + run("7") + end + "</w:p>"));
    ASSERT_EQ(doc->text(), u"\x01\r7\r");
    EXPECT_EQ(failureOf([&] { doc->setText(1, 1, u"x"); }), word_error::NotAvailable);
    EXPECT_EQ(doc->text(), u"\x01\r7\r");
    doc->setText(2, 2, u"x");
    EXPECT_EQ(DocxDocument::fromBytes(doc->toBytes())->text(), u"\x01\rx7\r");
}

} // namespace
} // namespace kv::word
