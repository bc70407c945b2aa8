// The automation objects: ranges and their independence, text units, the two ways in to Word and
// what happens when the host closes or reopens.
#include "word/docx/docx_fixture.h"
#include "word/docx/word_errors.h"
#include "word/hosted_word.h"

#include <gtest/gtest.h>

namespace kv::word {
namespace {

using test::failureOf;

// Builds a docx whose body is one paragraph holding text in a single run, then opens it from those
// bytes.
std::shared_ptr<DocxDocument> documentWith(const std::string& text) {
    return DocxDocument::fromBytes(test::docxWithBody("<w:p>" + test::run(text) + "</w:p>"));
}

// Installs a host as the running Word for the test's lifetime.
struct RunningHost {
    HostedWord word;
    HostedWord* previous;
    // setRunningWord returns the host it replaces. The destructor puts that host back, so hosts
    // nest and later tests again see the earlier one.
    explicit RunningHost(const std::string& text) : previous(setRunningWord(&word)) {
        word.adopt(documentWith(text));
    }
    ~RunningHost() { setRunningWord(previous); }
};

// Duplicate copies a range's bounds and its Find state, so changing the copy leaves the original
// alone. Replacing the five characters of "alpha" with one moves beta's start from 6 to 2, and the
// whole range shrinks with the text.
TEST(Automation, DuplicatesAreIndependentAndSetTextMovesOtherRanges) {
    HostedWord word;
    word.adopt(documentWith("alpha beta gamma"));
    auto doc = word.application()->ActiveDocument();
    auto whole = doc->Content();
    auto beta = doc->Content();
    beta->SetStart(6);
    beta->SetEnd(10);
    auto dup = beta->Duplicate();
    dup->SetEnd(8);
    EXPECT_EQ(beta->Text(), u"beta");
    EXPECT_EQ(dup->Text(), u"be");
    dup->Find().SetText(u"x");
    EXPECT_EQ(beta->Find().Text(), u"");

    auto alpha = doc->Content();
    alpha->SetEnd(5);
    alpha->SetText(u"A"); // shorter: later ranges move back, the whole one shrinks
    EXPECT_EQ(alpha->Text(), u"A");
    EXPECT_EQ(beta->Text(), u"beta");
    EXPECT_EQ(beta->Start(), 2);
    EXPECT_EQ(whole->Text(), u"A beta gamma\r");
}

// Character moves treat a consonant with its virama as one character, and the letter outside the
// basic plane as one though it takes two UTF-16 units. One word back from 13 lands on 5, and a
// selection at 0 has no previous character. Item past Count fails with BadValue.
TEST(Automation, TextUnitsMoveByCharactersWordsAndClusters) {
    HostedWord word;
    word.adopt(documentWith("நான் வந்தேன் 𝔸"));
    auto app = word.application();
    auto r = app->ActiveDocument()->Content();
    r->SetStart(13); // the caret after "வந்தேன் "
    r->Collapse(wdCollapseStart);
    word.select(12, 12); // after "வந்தேன்"
    RangePtr before = app->ActiveWindow()->Selection()->Previous(wdCharacter, 1);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->Text(), u"ன்"); // a consonant with its virama is one character here
    EXPECT_EQ(r->MoveStart(wdWord, -1), -1);
    EXPECT_EQ(r->Start(), 5);
    word.select(0, 0);
    EXPECT_FALSE(app->ActiveWindow()->Selection()->Previous(wdCharacter, 1));
    auto all = app->ActiveDocument()->Range();
    all->SetStart(13);
    EXPECT_EQ(all->Characters().Count(), 2); // the surrogate pair and the paragraph mark
    EXPECT_EQ(all->Characters().Item(1)->Text(), u"𝔸");
    EXPECT_EQ(failureOf([&] { all->Characters().Item(3); }), word_error::BadValue);
    EXPECT_EQ(all->MoveStart(wdCharacter, -3), -3);
    EXPECT_EQ(all->Text(), u"ன் 𝔸\r");
}

// A font property reads a value only when it is the same over the whole range, else Undefined.
// Colour 0000FF reads as 65536 * 255, with blue in the high byte. Setting BoldBi alone leaves Bold
// undefined.
TEST(Automation, RangeFontReadsUniformOrUndefined) {
    HostedWord word;
    word.adopt(DocxDocument::fromBytes(test::docxWithBody(
        "<w:p>" + test::run("ab", "<w:b/><w:color w:val=\"0000FF\"/>") + test::run("cd") + "</w:p>")));
    auto r = word.application()->ActiveDocument()->Content();
    r->SetEnd(2);
    EXPECT_EQ(r->Font().Bold(), True);
    EXPECT_EQ(r->Font().Color(), 65536 * 255);
    EXPECT_EQ(r->Font().Name(), u"Calibri");
    r->SetEnd(4);
    EXPECT_EQ(r->Font().Bold(), Undefined);
    EXPECT_EQ(r->Font().Color(), Undefined);
    r->Font().SetBoldBi(true);
    EXPECT_EQ(r->Font().BoldBi(), True);
    EXPECT_EQ(r->Font().Bold(), Undefined); // complex-script bold alone
}

// SetBold sets both Latin and complex-script bold over the mixed run, and clearing it clears both.
TEST(Automation, BoldIsLatinAndComplexScriptBoldAsWordsBoldCommand) {
    HostedWord word;
    word.adopt(DocxDocument::fromBytes(test::docxWithBody("<w:p>" +
                                                          test::run("\xE0\xAE\x95"
                                                                    "a") +
                                                          "</w:p>")));
    auto r = word.application()->ActiveDocument()->Content();
    r->Font().SetBold(true);
    EXPECT_EQ(r->Font().Bold(), True);
    EXPECT_EQ(r->Font().BoldBi(), True); // what shows Tamil text bold
    r->Font().SetBold(false);
    EXPECT_EQ(r->Font().Bold(), False);
    EXPECT_EQ(r->Font().BoldBi(), False);
}

// With no running host, GetRunningWordApplication and the global object both fail with NotRunning.
// An installed empty host has zero documents, and its ActiveDocument fails with NoDocument.
TEST(Automation, WithoutARunningWordBothWaysInFail) {
    ASSERT_EQ(runningWord(), nullptr);
    EXPECT_EQ(failureOf([] { GetRunningWordApplication(); }), word_error::NotRunning);
    WordGlobalObject global;
    EXPECT_EQ(failureOf([&] { global.Application(); }), word_error::NotRunning);
    HostedWord empty;
    HostedWord* previous = setRunningWord(&empty);
    EXPECT_EQ(GetRunningWordApplication()->Documents()->Count(), 0);
    EXPECT_EQ(failureOf([] { GetRunningWordApplication()->ActiveDocument(); }), word_error::NoDocument);
    setRunningWord(previous);
}

// The global object stays with the first host it reached. Once that host is gone, the global and
// any range taken through it fail with Disconnected, while a fresh GetRunningWordApplication finds
// the new host.
TEST(Automation, TheEarlyBoundGlobalGoesStaleWhenWordReopens) {
    WordGlobalObject global;
    RangePtr kept;
    {
        RunningHost first("first");
        EXPECT_EQ(global.Application()->ActiveWindow()->Selection()->Range()->Text(), u"");
        kept = global.ActiveDocument()->Content();
    }
    RunningHost second("second");
    // The fresh lookup reaches the new Word; the global stays with the closed one.
    EXPECT_EQ(GetRunningWordApplication()->ActiveDocument()->Content()->Text(), u"second\r");
    EXPECT_EQ(failureOf([&] { global.Application()->ActiveWindow()->Selection()->Range(); }),
              word_error::Disconnected);
    EXPECT_EQ(failureOf([&] { kept->Text(); }), word_error::Disconnected);
}

// Adopting a new document closes the old one, so a range into the old one fails with
// ObjectDeleted.
TEST(Automation, ARangeOfAClosedDocumentFails) {
    HostedWord word;
    word.adopt(documentWith("one"));
    auto r = word.application()->ActiveDocument()->Content();
    word.adopt(documentWith("two"));
    EXPECT_EQ(failureOf([&] { r->Text(); }), word_error::ObjectDeleted);
}

// Late-bound Get matches member names ignoring case, as the lowercase activedocument shows. A name
// the object lacks, such as Selection on the application or Save on a document, fails with
// NoSuchMember. Put on ScreenUpdating reaches the host itself.
TEST(Automation, LateBoundMembersByName) {
    RunningHost host("late bound");
    host.word.select(5, 10);
    LateBoundObject app = GetRunningWordObject();
    EXPECT_EQ(app.Get(u"Documents").GetNumber(u"Count"), 1);
    EXPECT_EQ(app.Get(u"ActiveWindow").Get(u"Selection").Get(u"Range").range()->Text(), u"bound");
    EXPECT_EQ(app.Get(u"ActiveDocument").Get(u"Content").range()->Text(), u"late bound\r");
    app.Get(u"Application").Put(u"ScreenUpdating", false);
    EXPECT_FALSE(host.word.screenUpdating());
    app.Get(u"activedocument").Call(u"UndoClear");
    EXPECT_EQ(failureOf([&] { app.Get(u"Selection"); }), word_error::NoSuchMember);
    EXPECT_EQ(failureOf([&] { app.Get(u"ActiveDocument").Call(u"Save"); }), word_error::NoSuchMember);
}

// One SetText adds one undo entry, and UndoClear removes it.
TEST(Automation, UndoClearEmptiesTheUndoList) {
    HostedWord word;
    word.adopt(documentWith("abc"));
    auto doc = word.application()->ActiveDocument();
    auto r = doc->Content();
    r->SetEnd(1);
    r->SetText(u"X");
    EXPECT_EQ(word.document()->undoCount(), 1u);
    doc->UndoClear();
    EXPECT_EQ(word.document()->undoCount(), 0u);
}

} // namespace
} // namespace kv::word
