// Memory that runs out half-way through a change or a save: each allocation of a conversion's
// replace-alls and of saving is made to fail in turn, and the document is each time either changed
// whole or as it was, and what is saved is one or the other, never half of each. The allocations
// fail in the C library's allocator itself (support/failing_allocation.h), so the XML library's pages
// and zlib's buffers fail as operator new does; left out of the sanitizers' build, whose allocator is
// their own.
#include "base/failure.h"
#include "support/failing_allocation.h"
#include "word/docx/docx_document.h"
#include "word/docx/docx_fixture.h"
#include "word/docx/piece_list.h"
#include "word/hosted_word.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>

#if !defined(__SANITIZE_ADDRESS__)

namespace kv::word {
namespace {

using kv::test::FailingAllocation;

// A document, its text before and after convert(), and the allocations made to fail in turn: every
// one, or those of at least minBytes (a long document's, where the XML library takes its pages and
// the story's pieces are regrouped).
struct Sample {
    const char* name;
    std::string bytes;
    Text before, after;
    std::size_t minBytes;
};

std::vector<Sample> samples() {
    const std::string latha = "<w:rFonts w:cs=\"Latha\"/>";
    Sample small{"two paragraphs", "", u"அம்மா அப்பா\rஅக்கா தம்பி அம்மா\r", u"xம்மா xப்பா\rxக்கா தம்பி xம்மா\r", 0};
    small.bytes =
        test::docxWithBody("<w:p>" + test::run("அம்மா அப்பா", latha) + "</w:p><w:p>" +
                           test::run("அக்கா ", latha) + test::run("தம்பி அம்மா", latha + "<w:b/>") + "</w:p>");
    // Ten changes in each paragraph's one run: the pieces of a block grow from 32 to hundreds.
    Sample many{"200 paragraphs", "", u"", u"", 4096};
    std::string body;
    for (int i = 0; i < 200; ++i) {
        const std::string words = "அவள் அவன் அது அங்கு அன்று அந்த அம்மா அப்பா அண்ணா அக்கா " + std::to_string(i);
        body += "<w:p>" + test::run(words, latha + (i % 3 ? "" : "<w:b/>")) + "</w:p>";
        many.before += fromUtf8(words) + u"\r";
    }
    many.bytes = test::docxWithBody(body);
    many.after = replaceAll(many.before, u"அ", u"x");
    return {small, many};
}

// The converter's replace-alls in one step: "அ" becomes "x" in another font, held and made as one
// change when the text is read.
void convert(HostedWord& word) {
    const RangePtr r = word.application()->ActiveDocument()->Content();
    WordFind& f = r->Find();
    f.SetForward(true);
    f.SetWrap(wdFindContinue);
    f.Font().SetNameBi(u"Latha");
    f.Replacement().Font().SetName(u"TSCu_Paranar");
    f.SetText(u"அ");
    f.Replacement().SetText(u"x");
    f.Execute(wdReplaceAll);
    word.document()->text();
}

// The text of a saved document, and whether every run with a converted letter is in the new font.
Text savedText(const std::string& bytes) {
    const auto doc = DocxDocument::fromBytes(bytes);
    const Text& text = doc->text();
    for (std::size_t at = text.find(u'x'); at != Text::npos; at = text.find(u'x', at + 1))
        EXPECT_EQ(toUtf8(doc->formatAt(at).name), "TSCu_Paranar") << "at " << at;
    return text;
}

TEST(FailingMemory, AChangeCutShortPutsTheDocumentBackAsItWas) {
    for (const Sample& s : samples()) {
        bool reached = true;
        for (long n = 0; reached; ++n) {
            SCOPED_TRACE(std::string(s.name) + ", the allocation that fails: " + std::to_string(n));
            HostedWord word;
            word.adopt(DocxDocument::fromBytes(s.bytes));
            bool failed = false;
            try {
                FailingAllocation failing(n, s.minBytes);
                convert(word);
            } catch (const kv::FailureError& e) {
                EXPECT_EQ(e.failure().number, failure_no::OutOfMemory);
                failed = true;
            } catch (const std::bad_alloc&) {
                failed = true; // refused before anything changed (the copy for undo)
            }
            reached = kv::test::allocationFailed();
            const auto doc = word.document();
            ASSERT_FALSE(doc->closed());
            ASSERT_EQ(toUtf8(doc->text()), toUtf8(failed ? s.before : s.after));
            ASSERT_EQ(toUtf8(savedText(doc->toBytes())), toUtf8(doc->text()));
            ASSERT_LT(n, 100000);
        }
    }
}

// Opening a document with an allocation failing, once or from one on (a shortage that lasts),
// anywhere: in the zip library, in zlib under it, in the XML library or the model. The document
// opens as it does with memory enough, or the failure names memory: never a damaged file.
TEST(FailingMemory, OpeningOutOfMemorySaysMemoryNeverADamagedFile) {
    for (const Sample& s : samples()) {
        for (const bool forGood : {false, true}) {
            bool reached = true;
            for (long n = 0; reached; ++n) {
                SCOPED_TRACE(std::string(s.name) +
                             (forGood ? ", failing for good from " : ", failing once at ") +
                             std::to_string(n));
                std::string said;
                try {
                    if (forGood)
                        kv::test::failAllocationsFrom(n);
                    else
                        kv::test::failAllocationAfter(n);
                    const auto doc = DocxDocument::fromBytes(s.bytes);
                    kv::test::stopFailingAllocations();
                    EXPECT_EQ(toUtf8(doc->text()), toUtf8(s.before));
                } catch (const kv::FailureError& e) {
                    kv::test::stopFailingAllocations();
                    EXPECT_EQ(e.failure().number, failure_no::OutOfMemory) << e.what();
                } catch (const std::bad_alloc&) {
                    kv::test::stopFailingAllocations();
                }
                reached = kv::test::allocationFailed();
                ASSERT_LT(n, 100000);
            }
        }
    }
}

// Settling cuts a block grown long (a whole document converted) into blocks of the usual size. Where
// the parts of a block cannot be made, the block stays whole and the list settles all the same;
// where not even the new list can be, nothing changes and settling throws.
TEST(FailingMemory, ALongBlockWhosePartsCannotBeMadeStaysWholeAndTheListSettles) {
    constexpr std::size_t Pieces = 600;
    bool reached = true;
    int threwAt = 0, settledAt = 0; // failures that made settling throw, and those it settled past
    for (long n = 0; reached; ++n) {
        SCOPED_TRACE("the allocation that fails: " + std::to_string(n));
        PieceList list;
        for (std::size_t i = 0; i < Pieces; ++i) {
            auto piece = std::make_unique<Piece>();
            piece->text = fromUtf8(std::to_string(i % 10)) + u"x";
            list.insert(list.total(), std::move(piece), 0); // all in one block
        }
        bool threw = false;
        try {
            FailingAllocation failing(n);
            list.settle();
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        reached = kv::test::allocationFailed();
        if (reached) ++(threw ? threwAt : settledAt);
        if (threw) list.settle();
        ASSERT_EQ(list.size(), Pieces);
        for (std::size_t i = 0; i < Pieces; ++i) {
            ASSERT_EQ(list[i]->text[0], u'0' + i % 10) << i;
            ASSERT_EQ(list.start(i), 2 * i) << i;
            ASSERT_EQ(list.indexAt(2 * i + 1), i) << i;
        }
        ASSERT_LT(n, 1000);
    }
    // The new list and its indexes (four at most) may throw; the parts of the 19 blocks never do.
    EXPECT_LE(threwAt, 4);
    EXPECT_GE(settledAt, 19);
}

TEST(FailingMemory, ASaveCutShortWritesNothing) {
    for (const Sample& s : samples()) {
        HostedWord word;
        word.adopt(DocxDocument::fromBytes(s.bytes));
        convert(word);
        const auto doc = word.document();
        // The package as saved, made with each of its allocations failing in turn.
        bool reached = true;
        long n = 0;
        for (; reached; ++n) {
            SCOPED_TRACE(std::string(s.name) + ", the allocation that fails: " + std::to_string(n));
            std::string bytes;
            bool failed = false;
            try {
                FailingAllocation failing(n, s.minBytes);
                bytes = doc->toBytes();
            } catch (const std::exception&) {
                failed = true;
            }
            reached = kv::test::allocationFailed();
            if (!failed) {
                ASSERT_EQ(toUtf8(savedText(bytes)), toUtf8(s.after));
            }
            ASSERT_LT(n, 100000);
        }
        // A save that fails leaves no file; the next one writes the whole document.
        test::TempDir dir;
        const std::string path = dir.path() + "/out.docx";
        for (const long failing : {n / 4, n / 2, n - 2}) {
            FailingAllocation failingSave(failing, s.minBytes);
            EXPECT_ANY_THROW(doc->saveAs(path, true));
            EXPECT_FALSE(std::filesystem::exists(path));
        }
        doc->saveAs(path, true);
        EXPECT_EQ(toUtf8(DocxDocument::open(path)->text()), toUtf8(s.after));
    }
}

} // namespace
} // namespace kv::word

#endif
