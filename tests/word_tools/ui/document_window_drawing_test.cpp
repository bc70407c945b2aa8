// The document window after the Word tools have run on a document written by python-docx: bold
// Tamil words still drawn bold after a conversion, each glyph of a bold italic word drawn bold and
// italic after a conversion to TSCII, and the colorizer's bold syllables drawn bold in
// a font that has them, though the document names a font this machine lacks.
// The document model names a member "emit": it comes before Qt's headers.
#include "word/ui/word_document_window.h"

#include "platform/message_box.h"
#include "support/build_paths.h"
#include "support/tamil_word_list.h"
#include "support/temp_program_folder.h"
#include "winkit/forms.h"
#include "word/docx/docx_fixture.h"
#include "word_tools/legacy_tables.h"
#include "word_tools/ui/colorizer_window.h"
#include "word_tools/word_conversions.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kv::wordtools {
namespace {

bool havePythonDocx() {
    return kv::test::commandOutput("/usr/bin/python3 -c 'import docx; print(1)' 2>/dev/null") == "1\n";
}

// A .docx python-docx writes: one paragraph of runs (JSON [text, marks]) in font.
std::string writeWithPythonDocx(const std::string& dir, const std::string& runs, const std::string& font) {
    const std::string json = dir + "/runs.json", docx = dir + "/written.docx";
    { std::ofstream(json) << "[" + runs + "]"; }
    kv::test::commandOutput(std::string("/usr/bin/python3 '") +
                            (kv::test::sourceDir() / "tests/word_tools/write_legacy_docx.py").string() +
                            "' '" + docx + "' '" + font + "' < '" + json + "'");
    return docx;
}

// How the window draws the character at pos: bold, in a font that has Tamil, italic.
struct Drawn {
    bool bold;
    bool tamilFont;
    bool italic;
};
Drawn drawnAt(word::WordDocumentWindow& w, int pos) {
    QTextCursor c(w.textView()->document());
    c.setPosition(pos + 1);
    const QTextCharFormat f = c.charFormat();
    const QString family = QFontInfo(f.font()).family();
    return {f.fontWeight() >= QFont::Bold,
            QFontDatabase::writingSystems(family).contains(QFontDatabase::Tamil), f.fontItalic()};
}

class SilentView : public ConverterView {
  public:
    void setProgress(TextView) override {}
    void yield() override {}
};

// The converter's choices between TSCII in TSCu_Paranar and Unicode: Tamil of any font goes to
// TSCII, TSCII comes to the default Unicode font.
ConverterChoices tsciiChoices(bool toUnicode) {
    ConverterChoices c;
    c.fromIndex = toUnicode ? test::TsciiIndex : 0;
    c.toIndex = toUnicode ? 0 : test::TsciiIndex;
    c.toEntry = toUnicode ? u"Unicode" : u"TSCII 1.7";
    c.defaultFonts = {u"Lohit Tamil", u"TSCu_Paranar"};
    c.nonUniFonts = {u"Any Font", u"Default Font", u"TSCu_Paranar"};
    c.nonUniIndex = 2;
    c.uniFonts = {u"Any Font", u"Default Font"};
    c.uniIndex = toUnicode ? 1 : 0;
    return c;
}

struct DocumentWindowDrawing : ::testing::Test {
    word::test::TempDir dir;
    platform::ScriptedMessageBoxes boxes;
    DocumentWindowDrawing() { word::WordGlobal() = word::WordGlobalObject(); }
    ~DocumentWindowDrawing() override {
        if (word::WordDocumentWindow* w = word::WordDocumentWindow::current()) delete w;
    }
};

TEST_F(DocumentWindowDrawing, BoldTamilWordsStayBoldAfterAConversionFromTscii) {
    if (!havePythonDocx()) GTEST_SKIP() << "python3-docx is not installed";
    // தமிழ் and, bold (w:b alone, as python-docx writes it), கௌரவம், in TSCII.
    const std::string path = writeWithPythonDocx(dir.path(),
                                                 "[[\"\\u00be\\u00c1\\u00a2\\u00fa \", \"\"], "
                                                 "[\"\\u00a6\\u00b8\\u00aa\\u00c3\\u00c5\\u00f5\", \"b\"]]",
                                                 "TSCu_Paranar");
    word::WordDocumentWindow& w = word::WordDocumentWindow::showHost();
    ASSERT_TRUE(w.openFile(QString::fromStdString(path)));
    EXPECT_TRUE(drawnAt(w, 6).bold);

    SilentView view;
    NonUni2Uni(test::shippedTable(towardUnicodeTableId(test::TsciiIndex, false)), tsciiChoices(true), view);
    QApplication::processEvents();
    ASSERT_EQ(w.textView()->toPlainText().trimmed(), QStringLiteral("தமிழ் கௌரவம்"));
    for (int pos : {6, 8, 11}) {
        const Drawn d = drawnAt(w, pos);
        EXPECT_TRUE(d.bold) << pos;
        EXPECT_TRUE(d.tamilFont) << pos;
    }
    EXPECT_FALSE(drawnAt(w, 1).bold);
}

TEST_F(DocumentWindowDrawing, EveryGlyphOfAWordStaysBoldAndItalicAfterAConversionToTscii) {
    if (!havePythonDocx()) GTEST_SKIP() << "python3-docx is not installed";
    // தமிழ், bold and italic for the complex script alone (w:bCs, w:iCs): its TSCII glyphs include
    // ¾ and ¢, signs of U+007B to U+00BF.
    const std::string json = dir.path() + "/runs.json", path = dir.path() + "/unicode.docx";
    {
        std::ofstream(json) << "[[{\"text\":\"\\u0ba4\\u0bae\\u0bbf\\u0bb4\\u0bcd\",\"font\":\"Lohit Tamil\","
                               "\"cs\":\"Lohit Tamil\",\"bCs\":true,\"iCs\":true}]]";
    }
    kv::test::commandOutput(std::string("/usr/bin/python3 '") +
                            (kv::test::sourceDir() / "tests/word_tools/docx_runs.py").string() + "' write '" +
                            path + "' < '" + json + "'");
    word::WordDocumentWindow& w = word::WordDocumentWindow::showHost();
    ASSERT_TRUE(w.openFile(QString::fromStdString(path)));

    SilentView view;
    Text table = test::shippedTable(fromUnicodeTableId(test::TsciiIndex, true));
    Uni2NonUni(table, tsciiChoices(false), view);
    QApplication::processEvents();
    ASSERT_EQ(w.textView()->toPlainText().trimmed(), QStringLiteral("\u00be\u00c1\u00a2\u00fa"));
    for (int pos = 0; pos < 4; ++pos) {
        const Drawn d = drawnAt(w, pos);
        EXPECT_TRUE(d.bold) << pos;
        EXPECT_TRUE(d.italic) << pos;
    }
}

TEST_F(DocumentWindowDrawing, TheColorizersBoldSyllablesAreDrawnBoldInAFontThatHasThem) {
    if (!havePythonDocx()) GTEST_SKIP() << "python3-docx is not installed";
    kv::test::TempProgramFolder program;
    program.writeBytes("Sanskrit Tamil Colorizer/Settings.txt",
                       "Settings\r\n`````Color\r\n192,0,0 ||||| 0,0,255 ||||| 0,128,128\r\n"
                       "`````Extended Characters 1\r\n0\r\n");
    // Latha, as python-docx names it (for Latin text), is not installed here.
    const Text text = u"கா₂ பா₄ டோ₂ தி₂ க₃ சொல்";
    const std::string path = writeWithPythonDocx(dir.path(), "[[\"" + toUtf8(text) + "\", \"\"]]", "Latha");
    word::WordDocumentWindow& host = word::WordDocumentWindow::showHost();
    ASSERT_TRUE(host.openFile(QString::fromStdString(path)));
    frmColorizer& w = forms::instance<frmColorizer>();
    w.show();
    w.cmdColorize_Click();
    QApplication::processEvents();
    ASSERT_EQ(host.textView()->toPlainText().trimmed(), QString::fromStdU16String(text));
    for (int pos : {0, 4, 8, 13, 17}) {
        const Drawn d = drawnAt(host, pos);
        EXPECT_TRUE(d.bold) << pos;
        EXPECT_TRUE(d.tamilFont) << pos;
    }
    EXPECT_FALSE(drawnAt(host, 20).bold);
    EXPECT_TRUE(drawnAt(host, 20).tamilFont);
    forms::unload<frmColorizer>();
}

} // namespace
} // namespace kv::wordtools
