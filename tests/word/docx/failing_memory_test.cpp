// Memory that runs out half-way through a change or a save: each allocation of a conversion's
// replace-alls and of saving is made to fail in turn, and the document is each time either changed
// whole or as it was, and what is saved is one or the other, never half of each. The allocations
// fail through this executable's own operator new (left out of the sanitizers' build, whose
// allocator is their own).
#include "base/failure.h"
#include "word/docx/docx_document.h"
#include "word/docx/docx_fixture.h"
#include "word/hosted_word.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <new>

#if !defined(__SANITIZE_ADDRESS__)

namespace {

// Allocations of this thread from now until one fails: -1 none fails.
thread_local long allocationsBeforeFailure = -1;

} // namespace

void* operator new(std::size_t size) {
    if (allocationsBeforeFailure == 0) {
        allocationsBeforeFailure = -1; // one fails; putting back may allocate again
        throw std::bad_alloc();
    }
    if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace kv::word {
namespace {

// Makes the allocation after n more fail (one only), until the scope ends; reached() says whether
// it came.
struct FailingAllocation {
    explicit FailingAllocation(long n) { allocationsBeforeFailure = n; }
    ~FailingAllocation() { allocationsBeforeFailure = -1; }
    static bool reached() { return allocationsBeforeFailure == -1; }
};

const Text Before = u"அம்மா அப்பா\rஅக்கா தம்பி அம்மா\r";
const Text After = u"xம்மா xப்பா\rxக்கா தம்பி xம்மா\r";

std::string twoParagraphs() {
    const std::string latha = "<w:rFonts w:cs=\"Latha\"/>";
    return test::docxWithBody("<w:p>" + test::run("அம்மா அப்பா", latha) + "</w:p><w:p>" +
                              test::run("அக்கா ", latha) + test::run("தம்பி அம்மா", latha + "<w:b/>") +
                              "</w:p>");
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

Text savedText(const std::string& bytes) {
    return DocxDocument::fromBytes(bytes)->text();
}

TEST(FailingMemory, AChangeCutShortPutsTheDocumentBackAsItWas) {
    const std::string bytes = twoParagraphs();
    bool reached = true;
    for (long n = 0; reached; ++n) {
        SCOPED_TRACE("the allocation that fails: " + std::to_string(n));
        HostedWord word;
        word.adopt(DocxDocument::fromBytes(bytes));
        bool failed = false;
        try {
            FailingAllocation failing(n);
            convert(word);
            reached = failing.reached();
        } catch (const kv::FailureError& e) {
            EXPECT_EQ(e.failure().number, failure_no::OutOfMemory);
            failed = true;
        } catch (const std::bad_alloc&) {
            failed = true; // refused before anything changed (the copy for undo)
        }
        const auto doc = word.document();
        ASSERT_FALSE(doc->closed());
        ASSERT_EQ(toUtf8(doc->text()), toUtf8(failed ? Before : After));
        ASSERT_EQ(toUtf8(savedText(doc->toBytes())), toUtf8(doc->text()));
        ASSERT_LT(n, 100000);
    }
}

TEST(FailingMemory, ASaveCutShortWritesNothing) {
    HostedWord word;
    word.adopt(DocxDocument::fromBytes(twoParagraphs()));
    convert(word);
    const auto doc = word.document();
    // The package as saved, made with each of its allocations failing in turn.
    bool reached = true;
    long n = 0;
    for (; reached; ++n) {
        SCOPED_TRACE("the allocation that fails: " + std::to_string(n));
        std::string bytes;
        try {
            FailingAllocation failing(n);
            bytes = doc->toBytes();
            reached = failing.reached();
        } catch (const std::exception&) {
            continue;
        }
        ASSERT_EQ(toUtf8(savedText(bytes)), toUtf8(After));
        ASSERT_LT(n, 100000);
    }
    // A save that fails leaves no file; the next one writes the whole document.
    test::TempDir dir;
    const std::string path = dir.path() + "/out.docx";
    for (const long failing : {n / 4, n / 2, n - 2}) {
        FailingAllocation failingSave(failing);
        EXPECT_ANY_THROW(doc->saveAs(path, true));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    doc->saveAs(path, true);
    EXPECT_EQ(toUtf8(DocxDocument::open(path)->text()), toUtf8(After));
}

} // namespace
} // namespace kv::word

#endif
