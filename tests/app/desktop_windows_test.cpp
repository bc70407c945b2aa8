// The typing main window and the windows it opens on an X desktop without a window manager: a
// window the user asks for comes to the front and takes the keys, the start-up choices run without
// an activation, and the keys reach what the user opened.
#include "app/program_links.h"
#include "engine/the_engine.h"
#include "lfk/ui/floater_window.h"
#include "platform/message_box.h"
#include "platform/sim/sim_desktop.h"
#include "platform/tray.h"
#include "platform/x11/x_test_desktop.h"
#include "support/close_typing_windows.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"
#include "typing/typing_state.h"
#include "typing/ui/typing_main_window.h"
#include "winkit/about_window.h"
#include "winkit/forms.h"
#include "x_window_state.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace kv::typing {
namespace {

bool waitFor(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 5000);
}

class DesktopWindows : public ::testing::Test {
  protected:
    DesktopWindows() {
        std::filesystem::copy(KAVIREL_SOURCE_RIZU, folder.rizu(), std::filesystem::copy_options::recursive);
        desk.addApplication(u"Edit", u"Notes - Editor");
    }
    ~DesktopWindows() override { test::closeTypingWindows(); }

    // The shipped typing settings with some values changed, by key.
    void writeSettingsWith(const std::vector<std::pair<Text, Text>>& values) {
        const std::filesystem::path path = folder.rizu() / "Dored Edivuv Edori/Settings.txt";
        std::vector<Text> lines = splitLines(test::textOfUtf16leBytes(test::readFileBytes(path)));
        for (const auto& [key, value] : values)
            for (std::size_t i = 0; i + 1 < lines.size(); ++i)
                if (lines[i] == u"`````" + key) lines[i + 1] = value;
        test::writeFileBytes(path, test::utf16leBytes(join(lines, u"\r\n")));
    }
    BelovedMirel& shownMainWindow() {
        BelovedMirel& w = forms::instance<BelovedMirel>();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }

    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    platform::sim::SimDesktop desk;
    platform::FakeTray tray;
    TypingState state;
    ScopedService<TypingState> useState{setTypingState, &state};
    engine::TransliterationEngine freshEngine;
    ScopedService<engine::TransliterationEngine> useEngine{engine::setTheEngine, &freshEngine};
    ProgramLinks links;
    test::x11::XUser user{std::getenv("DISPLAY")};
    test::x11::XWindowState xwindows;
};

TEST_F(DesktopWindows, TheFloaterOpenedFromItsLabelComesToTheFrontAndTakesTheKeys) {
    BelovedMirel& w = shownMainWindow();
    xwindows.focus(w.winId());
    lfk::BelovedMirelGrace& floater = forms::instance<lfk::BelovedMirelGrace>();
    w.Rovash1->setCurrentIndex(0);
    QTest::mouseClick(w.labwLfksShifter, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return floater.isVisible(); }));
    EXPECT_TRUE(waitFor([&] { return xwindows.above(floater.winId(), w.winId()); }));
    EXPECT_TRUE(waitFor([&] { return xwindows.focused() == std::uintptr_t(floater.winId()); }));
}

TEST_F(DesktopWindows, TheAboutWindowTakesTheKeysAndEscapeClosesIt) {
    BelovedMirel& w = shownMainWindow();
    xwindows.focus(w.winId());
    w.mnuHelp->actions().last()->trigger(); // "About Korvel"
    ASSERT_TRUE(forms::isLoaded<frmAbout>());
    frmAbout& about = forms::instance<frmAbout>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    ASSERT_TRUE(waitFor([&] { return xwindows.focused() == std::uintptr_t(about.winId()); }));
    user.tap(0xFF1B); // Escape
    EXPECT_TRUE(waitFor([&] { return !forms::isLoaded<frmAbout>() || !about.isVisible(); }));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(DesktopWindows, StartUpChoicesRunWithoutAnActivation) {
    writeSettingsWith({{u"StartUp Action", u"0"}});
    BelovedMirel& w = shownMainWindow();
    ASSERT_FALSE(w.isActiveWindow());
    EXPECT_TRUE(waitFor([&] { return !w.isVisible(); }));
}

} // namespace
} // namespace kv::typing
