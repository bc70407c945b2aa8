// The colorizer window: its fresh state and caption, a run from its button on the document host
// window, and its License, About, Help and motto links.
// The document model names a member "emit": it comes before Qt's headers.
#include "word/ui/word_document_window.h"

#include "base/text_file.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/shell.h"
#include "support/captions_shown.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"
#include "winkit/about_window.h"
#include "winkit/forms.h"
#include "word/docx/docx_fixture.h"
#include "word_tools/colorizer_settings.h"
#include "word_tools/converter_choices.h"
#include "word_tools/ui/colorizer_window.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace kv::wordtools {
namespace {

using platform::fromQ;

// The clock reads 1000 seconds on every call, so a run's start and end are equal and the colorize
// test can expect "Time taken = 0 seconds".
class FixedClock : public ConversionClock {
  public:
    long long seconds() const override { return 1000; }
};

// Each test gets a temporary program folder holding the colorizer's settings, the fixed clock
// installed for the test's lifetime, message boxes that record what they show, and a shell that
// records the files and addresses it opens.
struct ColorizerWindow : ::testing::Test {
    test::TempProgramFolder program;
    FixedClock clock;
    // Declared after clock, so it is built after the clock and destroyed before it; the installed
    // clock never outlives its object.
    ScopedService<ConversionClock> useClock{setConversionClock, &clock};
    platform::ScriptedMessageBoxes boxes;
    platform::SpyShell shell;

    ColorizerWindow() {
        // Resets the Word global, so the colorize test's first click meets no Word bound by an
        // earlier test.
        word::WordGlobal() = word::WordGlobalObject();
        // Written in the constructor, before any test makes the window through forms::instance.
        program.writeBytes("Sanskrit Tamil Colorizer/Settings.txt",
                           "Settings\r\n`````Color\r\n192,0,0 ||||| 0,0,255 ||||| 0,128,128\r\n"
                           "`````Extended Characters 1\r\n0\r\n");
    }
    ~ColorizerWindow() override {
        // Unloading the form makes the next test's forms::instance build a fresh window; any host
        // window a test showed is deleted too.
        forms::unload<frmColorizer>();
        if (word::WordDocumentWindow* w = word::WordDocumentWindow::current()) delete w;
    }
    // The About window closes itself once shown; what had been opened by then is noted.
    void closeAboutWhenShown(std::size_t& addressesWhileShown) {
        // A zero-delay timer fires only once an event loop runs, here the About window's own while
        // it is shown; the count then tells whether a page opened before or after that window
        // closed. The captured reference must outlive that moment, which it does, as the click
        // returns only after it.
        QTimer::singleShot(0, [&] {
            addressesWhileShown = shell.addresses.size();
            if (forms::isLoaded<frmAbout>()) forms::instance<frmAbout>().close();
        });
    }
};

TEST_F(ColorizerWindow, AFreshWindowAsDesigned) {
    frmColorizer& w = forms::instance<frmColorizer>();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Korvel's Sanskrit Tamil Colorizer | 5.0.0, March 2024"));
    EXPECT_TRUE(w.cmode[1]->isChecked());
    EXPECT_FALSE(w.cmode[0]->isChecked());
    ASSERT_EQ(w.lbxRequire->count(), 2);
    EXPECT_EQ(w.lbxRequire->item(0)->text(), QStringLiteral("User Requirement 1"));
    EXPECT_EQ(w.lbxRequire->currentRow(), 1);
    EXPECT_EQ(w.lblwPerc->text(), QStringLiteral("100%"));
    EXPECT_EQ(w.cmdColorize->caption(), QStringLiteral("Colorize Sanskrit Tamil"));
    EXPECT_EQ(w.baseFolder, program.rizuPath("Sanskrit Tamil Colorizer/"));
    EXPECT_EQ(w.linksFolder, program.rizuPath(""));
    EXPECT_EQ(w.size(), QSize(409, 221));
    EXPECT_FALSE(w.imgColorizer->pixmap().isNull());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(ColorizerWindow, TabFollowsTheScreenTopToBottom) {
    frmColorizer& w = forms::instance<frmColorizer>();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.cmdColorize->setFocus();
    std::vector<QWidget*> visited;
    // Four Tabs from the Colorize button; the expected order below is the screen's, not the
    // controls' index order.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
        visited.push_back(w.focusWidget());
    }
    // About, License, the mode pair on its chosen option, then the requirement list.
    EXPECT_EQ(visited,
              (std::vector<QWidget*>{w.cmdAboutHelp[1], w.cmdAboutHelp[0], w.cmode[1], w.lbxRequire}));
    // Shift+Tab from the list lands on the checked option: the two-option mode group is a single
    // tab stop.
    QTest::keyClick(w.lbxRequire, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(w.focusWidget(), w.cmode[1]);
    // The arrows choose within the pair, and the new choice is the pair's stop.
    QTest::keyClick(w.cmode[1], Qt::Key_Left);
    EXPECT_TRUE(w.cmode[0]->isChecked());
    w.cmdAboutHelp[0]->setFocus();
    QTest::keyClick(w.cmdAboutHelp[0], Qt::Key_Tab);
    // After Left checked option 0, the group's stop moved with it: Tab from License now lands on
    // cmode[0], not cmode[1].
    EXPECT_EQ(w.focusWidget(), w.cmode[0]);
}

TEST_F(ColorizerWindow, EveryCaptionShowsWhole) {
    frmColorizer& w = forms::instance<frmColorizer>();
    w.show();
    EXPECT_EQ(test::captionsCut(&w), std::vector<std::string>{});
}

TEST_F(ColorizerWindow, ColorizeRunsOnTheOpenDocumentWithTheWindowsChoices) {
    word::test::TempDir dir;
    const std::string path = dir.path() + "/sanskrit.docx";
    std::ofstream(path, std::ios::binary) << word::test::docxWithBody(
        "<w:p>" + word::test::run("\u0B95\u0BBE\u2082 \u0B9A\u2082 \u0B9C\u2083") + "</w:p>");
    frmColorizer& w = forms::instance<frmColorizer>();
    w.show();
    // No Word yet: the run fails and says where.
    w.cmdColorize_Click();
    EXPECT_EQ(test::reportedTags(boxes), (std::vector<Text>{u"cccMain"}));

    word::WordGlobal() = word::WordGlobalObject();
    word::WordDocumentWindow& host = word::WordDocumentWindow::showHost();
    ASSERT_TRUE(host.openFile(QString::fromStdString(path)));
    w.cmode[0]->setChecked(true);
    w.lbxRequire->setCurrentRow(0);
    w.cmdColorize_Click();
    const auto doc = host.host().document();
    // Markers gone: index 0 is க, 3 is ச and 5 is ஜ, the positions the format checks below use.
    EXPECT_EQ(doc->text(), u"\u0B95\u0BBE \u0B9A \u0B9C\r");
    EXPECT_TRUE(doc->formatAt(0).bold);
    EXPECT_TRUE(doc->formatAt(3).boldBi); // ச with marker 2 under User Requirement 1
    EXPECT_FALSE(doc->formatAt(5).bold);  // ஜ under User Requirement 1
    // The elapsed time is 0 because the fixed clock answers 1000 at both ends of the run.
    EXPECT_EQ(fromQ(w.lblwPerc->text()), u"100% completed. Time taken = 0 seconds");
    EXPECT_FALSE(w.running());
}

TEST_F(ColorizerWindow, ClosingDuringARunWaitsForItsEnd) {
    word::test::TempDir dir;
    const std::string path = dir.path() + "/sanskrit.docx";
    std::ofstream(path, std::ios::binary)
        << word::test::docxWithBody("<w:p>" + word::test::run("\u0B95\u0BBE\u2082") + "</w:p>");
    word::WordDocumentWindow& host = word::WordDocumentWindow::showHost();
    ASSERT_TRUE(host.openFile(QString::fromStdString(path)));
    frmColorizer& w = forms::instance<frmColorizer>();
    w.show();
    bool closedDuringRun = true;
    // The timer fires from inside the run's own event processing, so the close and the second
    // click both happen mid-run.
    QTimer::singleShot(0, &w, [&] {
        w.close();
        w.cmdColorize_Click(); // refused while the first run goes on
        // Checked inside the timer: the close must not unload the window while its run is still
        // going.
        closedDuringRun = !forms::isLoaded<frmColorizer>();
    });
    w.cmdColorize_Click();
    // The window's deletion was deferred until the run ended; delivering deferred deletes finishes
    // the unload.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closedDuringRun);
    EXPECT_FALSE(forms::isLoaded<frmColorizer>());
    EXPECT_EQ(host.host().document()->text(), u"\u0B95\u0BBE\u2082\r");
    EXPECT_TRUE(host.host().document()->formatAt(0).bold);
}

TEST_F(ColorizerWindow, LicenseAboutAndHelpOpenTheirPagesAfterTheAboutWindow) {
    frmColorizer& w = forms::instance<frmColorizer>();
    w.show();
    w.cmdAboutHelp_Click(0);
    EXPECT_EQ(shell.files, (std::vector<Text>{program.rizuPath("License/License.txt")}));

    // A sentinel of 99, so a timer that never fired cannot pass as 0 or 1.
    std::size_t whileShown = 99;
    closeAboutWhenShown(whileShown);
    w.cmdAboutHelp_Click(1);
    EXPECT_EQ(whileShown, 0u);
    EXPECT_EQ(shell.addresses, (std::vector<Text>{u"https://kavirel.example/contacts"}));

    closeAboutWhenShown(whileShown);
    w.cmdAboutHelp_Click(2);
    // The count includes the contacts page opened earlier: 1 means neither of Help's two pages had
    // opened while About was shown.
    EXPECT_EQ(whileShown, 1u);
    EXPECT_EQ(shell.addresses,
              (std::vector<Text>{u"https://kavirel.example/contacts", u"https://kavirel.example/join-group",
                                 u"https://groups.kavirel.example/users"}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ColorizerWindow, MottosOpenTheirPageAndShowTheHandWhileHovered) {
    frmColorizer& w = forms::instance<frmColorizer>();
    w.show();
    // Labels 1 and 2 are checked; each opens the same motto page, hence two equal addresses below.
    for (int i = 1; i <= 2; ++i) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(w.lblLove[std::size_t(i)], &enter);
        EXPECT_EQ(w.lblLove[std::size_t(i)]->cursor().shape(), Qt::PointingHandCursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w.lblLove[std::size_t(i)], &leave);
        EXPECT_EQ(w.lblLove[std::size_t(i)]->cursor().shape(), Qt::ArrowCursor);
        emit w.lblLove[std::size_t(i)]->clicked();
    }
    EXPECT_EQ(shell.addresses, (std::vector<Text>(2, u"https://kavirel.example/motto#love-all-serve-all")));
}

TEST_F(ColorizerWindow, AFailingShellReportsItselfNotTheButton) {
    // With no shell service installed, each request is reported twice: first the missing service,
    // then the tag of the place that asked.
    ScopedService<platform::ShellService> noShell{platform::setShellService, nullptr};
    frmColorizer& w = forms::instance<frmColorizer>();
    w.cmdAboutHelp_Click(0);
    emit w.lblLove[1]->clicked();
    EXPECT_EQ(test::reportedTags(boxes),
              (std::vector<Text>{u"Missing service", u"DD1", u"Missing service", u"b-Hj"}));
    // Two services met, one for the License button and one for the motto label.
    EXPECT_EQ(takeMissingServicesMet().size(), 2u);
}

} // namespace
} // namespace kv::wordtools
