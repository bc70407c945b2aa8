// Many random edits against a plain string: after every edit the story's text is what the same
// edit makes of the string, every piece still sits in the run it names, and the saved file reads
// back to the same text.
#include "platform/word/hosted_word.h"
#include "word/docx_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace kv::word {
namespace {

// The story's pieces joined, when each one's XML node lies in its run; "" otherwise.
Text piecesInPlace(const DocxDocument& doc) {
    Text joined;
    for (const auto& handle : doc.story().pieces()) {
        const Piece& p = *handle;
        const bool inRun = p.kind == PieceKind::Text || p.kind == PieceKind::RunChar;
        if (inRun && p.node.parent() != p.run) return u"(a piece is out of its run)";
        joined += p.text;
    }
    return joined;
}

TEST(EditConsistency, RandomEditsKeepTheStoryAndTheFileInStep) {
    std::mt19937 rng(2024);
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
    for (int p = 0; p < 6; ++p) {
        body += "<w:p>";
        for (int r = 0; r < 4; ++r) {
            const std::string text = toUtf8(randomText(6));
            const std::string props = r % 2 ? "<w:b/>" : "<w:rFonts w:cs=\"Latha\"/>";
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

    for (int step = 0; step < 300; ++step) {
        const std::size_t len = doc->length();
        // A stretch without paragraph marks: within one paragraph.
        std::size_t a = static_cast<std::size_t>(pick(static_cast<int>(len)));
        while (a > 0 && expected[a - 1] != u'\r' && pick(3))
            --a;
        std::size_t b = a;
        while (b < len && expected[b] != u'\r' && pick(3))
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
            const Text find{letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))]};
            const Text repl = randomText(2);
            const bool formatted = pick(2) == 0;
            if (formatted) f.Replacement().Font().SetName(u"Arial");
            f.SetText(find);
            f.Replacement().SetText(repl);
            f.Execute(wdReplaceAll);
            // An empty replacement with formatting only formats what it finds.
            if (!(formatted && repl.empty())) expected = replaceAll(expected, find, repl);
        }
        ASSERT_EQ(doc->text(), expected) << "step " << step;
        ASSERT_EQ(piecesInPlace(*doc), expected) << "step " << step;
        if (step % 20 == 0) {
            ASSERT_EQ(DocxDocument::fromBytes(doc->toBytes())->text(), expected) << "step " << step;
        }
    }
    EXPECT_EQ(DocxDocument::fromBytes(doc->toBytes())->text(), expected);
}

} // namespace
} // namespace kv::word
