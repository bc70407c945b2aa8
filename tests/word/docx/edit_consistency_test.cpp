// Many random edits against a plain string: after every edit the story's text is what the same
// edit makes of the string, every piece still sits in the run it names, and the saved file reads
// back to the same text with every character formatted as before. An edit batch keeps the story
// whole when it is handed an edit out of turn.
#include "word/docx/docx_fixture.h"
#include "word/docx/edit_batch.h"
#include "word/hosted_word.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

namespace kv::word {
namespace {

// The story's pieces joined, when each one's XML node lies in its run and each starts where the
// ones before it end, and the position of every character finds its piece; a note otherwise.
Text piecesInPlace(const DocxStory& story) {
    Text joined;
    for (std::size_t i = 0; i < story.pieces().size(); ++i) {
        const Piece& p = *story.pieces()[i];
        const bool inRun = p.kind == PieceKind::Text || p.kind == PieceKind::RunChar;
        // Text waiting for its w:t stands after a piece of its own run.
        // A piece's run is its node's parent: one still in the document.
        const bool placed =
            p.node() ? std::string(p.run().name()) == "w:r" && p.run().parent()
                     : p.kind == PieceKind::Text && i > 0 && story.pieces()[i - 1]->run() == p.run();
        if (inRun && !placed) return u"(a piece is out of its run)";
        if (story.startOf(i) != joined.size()) return u"(a piece starts elsewhere)";
        for (std::size_t k = 0; k < p.text.size(); ++k)
            if (story.pieceIndexAt(joined.size() + k) != i) return u"(a position finds another piece)";
        joined += p.text;
    }
    return joined;
}

std::vector<CharacterFormat> formats(DocxDocument& doc) {
    std::vector<CharacterFormat> out;
    for (std::size_t pos = 0; pos < doc.length(); ++pos)
        out.push_back(doc.formatAt(pos));
    return out;
}

// Saving writes the formats the model shows, and leaves them as they were.
void expectSavedAsShown(DocxDocument& doc, const Text& expected, int step) {
    const std::vector<CharacterFormat> shown = formats(doc);
    const auto saved = DocxDocument::fromBytes(doc.toBytes());
    ASSERT_EQ(saved->text(), expected) << "step " << step;
    ASSERT_TRUE(formats(*saved) == shown) << "step " << step;
    ASSERT_TRUE(formats(doc) == shown) << "step " << step;
}

struct RandomEditCase {
    unsigned seed;
    int paragraphs;
    int runsPerParagraph;
    int steps;
    bool fields = false; // a field in each paragraph: ended, never separated nor ended, never ended, simple
};

// Small documents keep every piece in reach of every edit; larger ones spread the pieces over many
// of the story's blocks, so edits and replace-alls cross and reshape them.
class EditConsistency : public testing::TestWithParam<RandomEditCase> {};

INSTANTIATE_TEST_SUITE_P(Sizes, EditConsistency,
                         testing::Values(RandomEditCase{2024, 6, 4, 300}, RandomEditCase{7, 40, 8, 250},
                                         RandomEditCase{99, 120, 6, 120}, RandomEditCase{5, 8, 4, 300, true},
                                         RandomEditCase{31, 30, 5, 250, true}));

// The field of a paragraph: its kind by the paragraph's number, its result (when it shows one) text.
std::string field(int paragraph, const std::string& result) {
    const std::string begin = "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>";
    const std::string code = "<w:r><w:instrText> PAGE </w:instrText></w:r>";
    const std::string separate = "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
    const std::string end = "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    switch (paragraph % 4) {
    case 0:
        return begin + code + separate + result + end;
    case 1:
        return begin + code; // never closed: it hides nothing
    case 2:
        return begin + code + separate + result;
    default:
        return "<w:fldSimple w:instr=\" PAGE \">" + result + "</w:fldSimple>";
    }
}

TEST_P(EditConsistency, RandomEditsKeepTheStoryAndTheFileInStep) {
    const RandomEditCase c = GetParam();
    std::mt19937 rng(c.seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const Text letters = u"abcகாத்";
    auto randomText = [&](int maxLen) {
        Text t;
        for (int i = pick(maxLen + 1); i > 0; --i)
            t += pick(8) == 0 ? u'\t'
                              : letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))];
        return t;
    };
    std::string body;
    for (int p = 0; p < c.paragraphs; ++p) {
        body += "<w:p>";
        for (int r = 0; r < c.runsPerParagraph; ++r) {
            const std::string text = toUtf8(randomText(6));
            const std::string props = r % 2 ? "<w:b/>" : "<w:rFonts w:cs=\"Latha\"/>";
            if (c.fields && r == 1)
                body += field(p, test::run(text, props));
            else
                body += r == 2 ? "<w:hyperlink r:id=\"rId9\">" + test::run(text, props) + "</w:hyperlink>"
                               : test::run(text, props);
        }
        body += "</w:p>";
    }
    HostedWord word;
    word.adopt(DocxDocument::fromBytes(test::docxWithBody(body)));
    auto doc = word.document();
    Text expected = doc->text();
    auto app = word.application();

    for (int step = 0; step < c.steps; ++step) {
        const std::size_t len = doc->length();
        // A stretch without paragraph marks: within one paragraph.
        std::size_t a = static_cast<std::size_t>(pick(static_cast<int>(len)));
        while (a > 0 && expected[a - 1] != u'\r' && pick(3))
            --a;
        std::size_t b = a;
        // Objects stay: a stretch ends before one.
        while (b < len && expected[b] != u'\r' && expected[b] != ObjectMark && pick(3))
            ++b;
        const int kind = pick(3);
        if (kind == 0) {
            const Text t = randomText(4);
            doc->setText(a, b, t);
            expected.replace(a, b - a, t);
        } else if (kind == 1) {
            doc->applyFormat(a, b, FormatChange{.bold = pick(2) == 0, .color = pick(2) ? 255L : 0L});
        } else {
            auto r = app->ActiveDocument()->Content();
            WordFind& f = r->Find();
            f.SetWrap(wdFindContinue);
            f.SetMatchCase(true);
            Text find{letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))]};
            // Two letters may span pieces and runs.
            if (pick(3) == 0)
                find += letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))];
            const Text repl = randomText(2);
            const bool formatted = pick(2) == 0;
            if (formatted) f.Replacement().Font().SetName(pick(2) ? u"Arial" : u"Latha");
            f.SetText(find);
            f.Replacement().SetText(repl);
            f.Execute(wdReplaceAll);
            // An empty replacement with formatting only formats what it finds.
            if (!(formatted && repl.empty())) expected = replaceAll(expected, find, repl);
        }
        ASSERT_EQ(doc->text(), expected) << "step " << step;
        ASSERT_EQ(piecesInPlace(doc->story()), expected) << "step " << step;
        if (step % 20 == 0) expectSavedAsShown(*doc, expected, step);
        if (testing::Test::HasFatalFailure()) return;
    }
    expectSavedAsShown(*doc, expected, c.steps);
}

// Edits go from the last to the first, so that each is given positions from before the change. One
// that ends after the start of the edit before it is refused before it changes anything, and a
// batch left without finish(), as when an edit throws, still settles the edits it made.
TEST(EditBatchOrder, AnEditOutOfTurnIsRefusedAndTheBatchStillFinishes) {
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(test::documentXml("<w:p>" + test::run("abcdef") + "</w:p>").c_str()));
    const WordNames names(xml.document_element());
    DocxStory story;
    story.build(xml.document_element().child("w:body"), names, nullptr);
    {
        EditBatch batch(story, 3);
        batch.replace(4, 5, u"X", {});
        EXPECT_THROW(batch.replace(3, 5, u"Y", {}), std::logic_error);
        EXPECT_THROW(batch.format(2, 6, FormatChange{.bold = true}), std::logic_error);
        batch.replace(1, 2, u"YZ", {});
    }
    EXPECT_EQ(story.text(), u"aYZcdXf\r");
    EXPECT_EQ(piecesInPlace(story), story.text());
}

} // namespace
} // namespace kv::word
