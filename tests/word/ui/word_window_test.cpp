// The document host window: it is the running Word while open, shows the document's characters
// one view position per document position, repaints only with screen updating on, and saves to a
// new name by default.
#include "platform/message_box.h"
#include "support/failing_allocation.h"
#include "word/docx/docx_fixture.h"
#include "word/docx/word_errors.h"
#include "word/ui/word_document_window.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <fstream>

namespace kv::word {
namespace {

struct WindowFixture : ::testing::Test {
    test::TempDir dir;
    QString path;
    WindowFixture() {
        const std::string body = "<w:p>" + test::run("அம்மா ") + test::run("bold", "<w:b/>") +
                                 "<w:r><w:drawing/></w:r></w:p><w:tbl><w:tr><w:tc><w:p>" + test::run("a") +
                                 "</w:p></w:tc><w:tc><w:p>" + test::run("b") +
                                 "</w:p></w:tc></w:tr></w:tbl><w:p/>";
        path = QString::fromStdString(dir.path() + "/tamil.docx");
        std::ofstream(path.toStdString(), std::ios::binary) << test::docxWithBody(body);
    }
    ~WindowFixture() override {
        if (WordDocumentWindow* w = WordDocumentWindow::current()) delete w;
    }
};

TEST_F(WindowFixture, WhileOpenItIsTheRunningWordAndReopeningMakesTheGlobalStale) {
    EXPECT_EQ(test::failureOf([] { GetRunningWordApplication(); }), word_error::NotRunning);
    WordGlobalObject global;
    {
        WordDocumentWindow& w = WordDocumentWindow::showHost();
        ASSERT_TRUE(w.openFile(path));
        EXPECT_EQ(GetRunningWordApplication()->Documents()->Count(), 1);
        EXPECT_EQ(global.ActiveDocument()->Content()->Text().substr(0, 5), u"அம்மா");
        EXPECT_EQ(w.windowTitle(), QStringLiteral("tamil.docx - Word"));
        w.close(); // deletes itself
    }
    QApplication::processEvents();
    EXPECT_EQ(WordDocumentWindow::current(), nullptr);
    EXPECT_EQ(test::failureOf([] { GetRunningWordApplication(); }), word_error::NotRunning);
    WordDocumentWindow::showHost().openFile(path);
    EXPECT_EQ(GetRunningWordApplication()->Documents()->Count(), 1);
    EXPECT_EQ(test::failureOf([&] { global.ActiveWindow()->Selection()->Range(); }),
              word_error::Disconnected);
}

// Whether the view draws anything: an empty view is one colour.
bool drawsSomething(QTextEdit* view) {
    const QImage image = view->viewport()->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return true;
    return false;
}

TEST_F(WindowFixture, AnEmptyWindowSaysHowToOpenADocumentAndTakesNoCaret) {
    WordDocumentWindow& w = WordDocumentWindow::showHost();
    QTextEdit* view = w.textView();
    EXPECT_TRUE(view->placeholderText().contains(QStringLiteral("File > Open")));
    EXPECT_TRUE(drawsSomething(view));
    EXPECT_FALSE(view->textInteractionFlags() & (Qt::TextSelectableByKeyboard | Qt::TextEditable));
    ASSERT_TRUE(w.openFile(path));
    EXPECT_TRUE(view->textInteractionFlags() & Qt::TextSelectableByKeyboard); // Word's selection
}

TEST_F(WindowFixture, TheViewShowsMarksAndItsSelectionIsWordsSelection) {
    WordDocumentWindow& w = WordDocumentWindow::showHost();
    ASSERT_TRUE(w.openFile(path));
    const QString shown = w.textView()->toPlainText();
    const Text text = w.host().document()->text();
    EXPECT_EQ(shown.size(), static_cast<qsizetype>(text.size())); // one view position per character
    EXPECT_TRUE(shown.contains(QStringLiteral("a\u00a4\nb\u00a4")));
    EXPECT_TRUE(shown.contains(QChar(0x25A1)));
    QTextCursor c = w.textView()->textCursor();
    c.setPosition(6);
    c.setPosition(10, QTextCursor::KeepAnchor);
    w.textView()->setTextCursor(c);
    auto app = GetRunningWordApplication();
    EXPECT_EQ(app->ActiveWindow()->Selection()->Range()->Text(), u"bold");
    EXPECT_TRUE(w.textView()->currentCharFormat().fontWeight() >= QFont::Bold);
}

TEST_F(WindowFixture, RepaintsOnlyWithScreenUpdatingOnAndUndoClearEmptiesTheUndoList) {
    WordDocumentWindow& w = WordDocumentWindow::showHost();
    ASSERT_TRUE(w.openFile(path));
    auto app = GetRunningWordApplication();
    app->SetScreenUpdating(false);
    auto r = app->ActiveDocument()->Content();
    r->SetEnd(5);
    r->SetText(u"அப்பா");
    QApplication::processEvents();
    EXPECT_TRUE(w.textView()->toPlainText().startsWith(QStringLiteral("அம்மா")));
    app->SetScreenUpdating(true);
    QApplication::processEvents();
    EXPECT_TRUE(w.textView()->toPlainText().startsWith(QStringLiteral("அப்பா")));
    EXPECT_EQ(w.host().document()->undoCount(), 1u);
    app->ActiveDocument()->UndoClear();
    EXPECT_EQ(w.host().document()->undoCount(), 0u);
}

// A tool's changes made with screen updating off are a step of their own: a run of them that fails
// half-way is put back alone, and the window shows the document as it was before the run, with
// the change made before it kept.
TEST_F(WindowFixture, ARunOfChangesPutBackLeavesTheChangesBeforeItAndIsShown) {
    WordDocumentWindow& w = WordDocumentWindow::showHost();
    ASSERT_TRUE(w.openFile(path));
    auto app = GetRunningWordApplication();
    auto r = app->ActiveDocument()->Content();
    r->SetEnd(5);
    r->SetText(u"அப்பா"); // with no event between it and the run
    app->SetScreenUpdating(false);
    auto run = app->ActiveDocument()->Content();
    run->SetEnd(5);
    run->SetText(u"தம்பி");
    EXPECT_TRUE(w.host().document()->putBackOpenChange());
    app->SetScreenUpdating(true);
    QApplication::processEvents();
    EXPECT_TRUE(w.textView()->toPlainText().startsWith(QStringLiteral("அப்பா")))
        << w.textView()->toPlainText().toStdString();
    EXPECT_EQ(w.host().document()->undoCount(), 1u);
}

// A long document is laid out a step at a time after a repaint; the view still stays where it was.
TEST_F(WindowFixture, ARepaintKeepsTheViewWhereItWasInALongDocument) {
    std::string body;
    for (int p = 0; p < 400; ++p)
        body += "<w:p>" + test::run("பத்தி " + std::to_string(p) + " அம்மா அப்பா தமிழ் text") + "</w:p>";
    const QString longPath = QString::fromStdString(dir.path() + "/long.docx");
    std::ofstream(longPath.toStdString(), std::ios::binary) << test::docxWithBody(body);
    WordDocumentWindow& w = WordDocumentWindow::showHost();
    w.resize(600, 400);
    ASSERT_TRUE(w.openFile(longPath));
    for (int i = 0; i < 100; ++i)
        QApplication::processEvents();
    QTextEdit* view = w.textView();
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    view->setTextCursor(view->cursorForPosition(QPoint(20, 40)));
    const int scroll = bar->value();
    const int top = view->cursorForPosition(QPoint(0, 0)).position();
    ASSERT_GT(top, 1000);
    const QPointer<QTextDocument> shownBefore = view->document();
    auto r = GetRunningWordApplication()->ActiveDocument()->Content();
    r->SetEnd(5);
    r->SetText(u"வணக்கம்");
    QApplication::processEvents();
    EXPECT_TRUE(view->toPlainText().startsWith(QStringLiteral("வணக்கம்")));
    EXPECT_TRUE(shownBefore.isNull()); // the view's text is built afresh, the old one goes
    EXPECT_EQ(bar->value(), scroll);
    // The same line at the top: the new text is two characters longer than the old.
    EXPECT_EQ(view->cursorForPosition(QPoint(0, 0)).position(), top + 2);
}

TEST_F(WindowFixture, SavesToANewNameAndReportsARefusedFile) {
    WordDocumentWindow& w = WordDocumentWindow::showHost();
    ASSERT_TRUE(w.openFile(path));
    EXPECT_EQ(QFileInfo(w.proposedSaveName()).fileName(), QStringLiteral("tamil-converted.docx"));
    platform::ScriptedMessageBoxes boxes;
    EXPECT_FALSE(w.saveAs(path, false)); // never over the opened file unasked
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(w.saveAs(w.proposedSaveName(), false));
    const QString broken = QString::fromStdString(dir.path() + "/broken.docx");
    std::ofstream(broken.toStdString(), std::ios::binary) << "PK\3\4";
    EXPECT_FALSE(w.openFile(broken));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_NE(toUtf8(boxes.shown[1].text).find("no complete zip package"), std::string::npos);
    EXPECT_EQ(w.host().document()->text().substr(0, 5), u"அம்மா");
}

#if !defined(__SANITIZE_ADDRESS__) // the sanitizers' allocator cannot be taken over
// Memory that runs out at a point of the save of a changed document, once or for good (every
// allocation from it on fails, until the save returns): the window says so in a box (for good,
// without the memory for one, on the standard error) and keeps the document as it was, changes
// and all, unsaved; or the save is made whole. Never a crash, never a file half written.
TEST_F(WindowFixture, MemoryThatRunsOutDuringTheSaveKeepsTheDocumentUnsaved) {
    WordDocumentWindow& w = WordDocumentWindow::showHost();
    ASSERT_TRUE(w.openFile(path));
    w.host().document()->setText(0, 1, u"X");
    const Text changed = w.host().document()->text();
    const QString target = QString::fromStdString(dir.path() + "/saved.docx");
    for (const bool forGood : {false, true}) {
        platform::ScriptedMessageBoxes boxes;
        bool reached = true;
        for (long n = 0; reached; n += 1 + n / 16) {
            SCOPED_TRACE("allocation " + std::to_string(n) + (forGood ? " on fails" : " fails"));
            forGood ? kv::test::failAllocationsFrom(n) : kv::test::failAllocationAfter(n);
            const bool saved = w.saveAs(target, false);
            kv::test::stopFailingAllocations();
            reached = kv::test::allocationFailed();
            ASSERT_EQ(w.host().document()->text(), changed);
            EXPECT_EQ(w.hasUnsavedChanges(), !saved);
            if (!saved) {
                EXPECT_TRUE(reached);
                EXPECT_FALSE(QFileInfo::exists(target));
                continue;
            }
            EXPECT_EQ(DocxDocument::open(target.toStdString())->text(), changed);
            ASSERT_TRUE(QFile::remove(target));
            w.host().document()->setText(0, 1, u"X"); // changed again: a save to make
        }
        EXPECT_EQ(boxes.shown.empty(), forGood);
        for (const auto& box : boxes.shown)
            EXPECT_NE(toUtf8(box.text).find("memory"), std::string::npos) << toUtf8(box.text);
    }
}
#endif

} // namespace
} // namespace kv::word
