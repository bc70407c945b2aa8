/*
 * Tests the about form, which forms::instance builds and loads on first use without showing it.
 * The tests check the texts and size set at load, that clicks open pages through a SpyShell, and
 * that it shows modeless or modal. TearDown unloads the form after each test.
 */
#include "core/app_info.h"
#include "platform/qt/qt_text.h"
#include "platform/shell.h"
#include "winkit/about_window.h"
#include "winkit/forms.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;

namespace {
struct About : ::testing::Test {
    // The form is unloaded after each test, so the next call to forms::instance builds it again.
    void TearDown() override { forms::unload<frmAbout>(); }
};
} // namespace

TEST_F(About, LoadStepSetsTheTexts) {
    frmAbout& a = forms::instance<frmAbout>();
    EXPECT_EQ(a.windowTitle(), QStringLiteral("About Korvel"));
    EXPECT_EQ(platform::fromQ(a.pic1->toolTip()),
              u"Korvel - A MultiLingual, MultiFont, MultiKeyboard Typing App - An ExtraOrdinary Tamil Fonts "
              u"Converter - AND, much much more.....");
    EXPECT_EQ(a.lblAbout->caption(),
              u" Korvel - A MultiLingual, MultiFont, MultiKeyboard \r\n"
              u"Typing App - An ExtraOrdinary Tamil Fonts Converter - AND, much much more.....\r\n"
              u"\r\n"
              u"Visit https://kavirel.example/, motto, testimonials, spread, story, contribute, etc.,\r\n"
              u"to get to know more about Korvel, it's history, what it actually stands for, etc.");
    const Text free = a.lblFree->caption();
    EXPECT_EQ(free.substr(0, 10), u"\r\n\r\nVisit ");
    EXPECT_NE(free.find(u" - to get to know more about my 24*7 support.\r\n\r\nHumbly Yours - "), Text::npos);
    EXPECT_EQ(a.lblwGodIsGreat->caption().substr(0, 41), u"https://kavirel.example/author#GodIsGreat");
    // The caption and the shown text are kept apart: this label's caption is empty while its
    // widget text is set.
    EXPECT_EQ(a.lblwSince2K->caption(), u"");
    EXPECT_EQ(a.lblwSince2K->text(), QStringLiteral("Since 2000"));
    EXPECT_EQ(a.size(), QSize(288, 460));
    EXPECT_FALSE(a.pic1->pixmap().isNull());
}

TEST_F(About, ClicksOpenTheSitePages) {
    // The spy collects, in order, each address the three clicks open.
    platform::SpyShell shell;
    frmAbout& a = forms::instance<frmAbout>();
    emit a.pic1->clicked();
    emit a.lblwGodIsGreat->clicked();
    emit a.lblwSince2K->clicked();
    EXPECT_EQ(shell.addresses,
              (std::vector<Text>{u"https://kavirel.example/", u"https://kavirel.example/author#GodIsGreat",
                                 u"https://kavirel.example/story#since2k"}));
}

TEST_F(About, ShownLaterWithItsTextsAlreadySet) {
    frmAbout& a = forms::instance<frmAbout>();
    EXPECT_FALSE(a.isVisible());
    a.showModeless();
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(a.lblAbout->caption(), aboutText());
}

TEST_F(About, ShownModalTheOwnerWaitsUntilItCloses) {
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    bool modalWhileShown = false;
    // The zero-delay timer fires inside the modal loop that showModalOver starts. It records
    // whether the form is the active modal widget and then closes it, without which showModalOver
    // would not return.
    QTimer::singleShot(0, [&] {
        frmAbout& a = forms::instance<frmAbout>();
        modalWhileShown = a.isVisible() && a.isModal() && QApplication::activeModalWidget() == &a;
        a.close();
    });
    forms::instance<frmAbout>().showModalOver(&owner);
    EXPECT_TRUE(modalWhileShown);
    // Running deferred deletes destroys the closed form, after which forms::isLoaded reports it
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::isLoaded<frmAbout>()); // closing destroyed it
}
