// The typing main window and the windows it opens on an X desktop without a window manager: a
// window the user asks for comes to the front and takes the keys, the start-up choices run without
// an activation, and the keys reach what the user opened.
#include "app/program_links.h"
#include "core/app_info.h"
#include "engine/the_engine.h"
#include "lfk/lfk_master_list.h"
#include "lfk/lfk_screen_settings.h"
#include "lfk/ui/finalizer_window.h"
#include "lfk/ui/floater_window.h"
#include "platform/message_box.h"
#include "platform/qt/qt_services.h"
#include "platform/sim/sim_desktop.h"
#include "platform/tray.h"
#include "platform/x11/x_test_desktop.h"
#include "settings/ui/general_settings_window.h"
#include "start_window/ui/start_window.h"
#include "support/build_paths.h"
#include "support/close_typing_windows.h"
#include "support/scoped_environment.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"
#include "translit_tools/ui/auto_transliteration_windows.h"
#include "typing/tool_launcher.h"
#include "typing/typing_state.h"
#include "typing/ui/main_window_commands.h"
#include "typing/ui/notification_window.h"
#include "typing/ui/tray_menu_window.h"
#include "typing/ui/typing_main_window.h"
#include "widgets/flex_grid_delegate.h"
#include "window_manager.h"
#include "winkit/about_window.h"
#include "winkit/forms.h"
#include "word/docx/docx_fixture.h"
#include "word/hosted_word.h"
#include "word/ui/word_document_window.h"
#include "word_tools/ui/colorizer_window.h"
#include "word_tools/ui/fonts_converter_window.h"
#include "x_window_state.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kv::typing {
namespace {

bool waitFor(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 5000);
}

class DesktopWindows : public ::testing::Test {
  protected:
    DesktopWindows() {
        std::filesystem::copy(kv::test::sourceDir() / "data/Rizu", folder.rizu(),
                              std::filesystem::copy_options::recursive);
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
    // Activates a window as the user does and waits until the server gives it the keys (Qt may
    // still count it active from before while a window manager moves the keys elsewhere).
    bool activate(QWidget& window) {
        window.activateWindow();
        return waitFor(
            [&] { return window.isActiveWindow() && xwindows.focused() == std::uintptr_t(window.winId()); });
    }
    // The X server has taken every request Qt made so far (a menu's keyboard grab taken or given
    // up, a focus set), so the key the user presses next goes where Qt now means it to go.
    static void serverHasTakenQtsRequests() { QGuiApplication::sync(); }
    // Alt, then Down, as the user opens the Tools menu: each key waits for what the one before it
    // did (the bar holding the keys with Tools chosen, the menu shown and its grab the server's),
    // not for a time. False when a step did not come.
    bool openToolsByKeys(BelovedMirel& w) {
        const unsigned long Alt = 0xFFE9, Down = 0xFF54;
        QMenuBar* bar = w.menuBar();
        user.tap(Alt);
        if (!waitFor([&] { return bar->hasFocus() && bar->activeAction() == w.mnuTools->menuAction(); }))
            return false;
        serverHasTakenQtsRequests();
        user.tap(Down);
        if (!waitFor([&] { return w.mnuTools->isVisible(); })) return false;
        serverHasTakenQtsRequests();
        return true;
    }
    // Tools > Tamil Fonts Converter by the keys, as the user opens it.
    wordtools::frmConverter* openConverterByKeys(BelovedMirel& w) {
        const unsigned long Return = 0xFF0D;
        if (!openToolsByKeys(w)) {
            ADD_FAILURE() << "Alt and Down opened no Tools menu; active window "
                          << (QApplication::activeWindow()
                                  ? qPrintable(QApplication::activeWindow()->windowTitle())
                                  : "none")
                          << ", bar focus " << w.menuBar()->hasFocus();
            return nullptr;
        }
        user.tap(Return);
        if (!waitFor([&] {
                return forms::isLoaded<wordtools::frmConverter>() &&
                       forms::instance<wordtools::frmConverter>().isVisible() &&
                       word::WordDocumentWindow::current();
            }))
            return nullptr;
        return &forms::instance<wordtools::frmConverter>();
    }
    // The converter is the window in front, and the one with the keys.
    ::testing::AssertionResult converterInFrontWithTheKeys(wordtools::frmConverter& converter) {
        const std::uintptr_t tool = converter.winId();
        const std::uintptr_t document = word::WordDocumentWindow::current()->winId();
        const bool managed = xwindows.windowManagerRuns();
        if (!waitFor([&] {
                return converter.isActiveWindow() &&
                       (managed ? xwindows.activeWindow() : xwindows.focused()) == tool &&
                       xwindows.above(tool, document);
            }))
            return ::testing::AssertionFailure()
                   << "active " << converter.isActiveWindow() << ", the keys' window " << xwindows.focused()
                   << " (converter " << tool << ", document " << document << "), in front "
                   << xwindows.above(tool, document);
        return ::testing::AssertionSuccess();
    }
    static void closeDocumentWindow() {
        if (word::WordDocumentWindow* document = word::WordDocumentWindow::current()) document->close();
        EXPECT_TRUE(QTest::qWaitFor([] { return !word::WordDocumentWindow::current(); }, 5000));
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

// The settings grid opened from the menu bar by the keys, and from the tray menu, comes to the front
// and takes the keys.
TEST_F(DesktopWindows, TheSettingsGridOpenedFromTheMenuOrTheTrayComesToTheFrontWithTheKeys) {
    BelovedMirel& w = shownMainWindow();
    for (const bool fromTheTray : {false, true}) {
        SCOPED_TRACE(fromTheTray ? "the tray menu" : "the menu bar");
        if (forms::isLoaded<koppset>()) forms::instance<koppset>().hide();
        ASSERT_TRUE(activate(w));
        if (fromTheTray)
            forms::instance<frmTm>().mniSettings->trigger();
        else
            w.mnuSettings->trigger();
        ASSERT_TRUE(forms::isLoaded<koppset>());
        koppset& settings = forms::instance<koppset>();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
        EXPECT_TRUE(waitFor([&] { return xwindows.above(settings.winId(), w.winId()); }));
        EXPECT_TRUE(waitFor([&] { return xwindows.focused() == std::uintptr_t(settings.winId()); }));
    }
}

// The converter opened by the keys from the Tools menu, with the document window it opens beneath
// it, and closed by Escape: the keys go back to the main window, which comes in front of the
// document window rather than taking them hidden beneath it.
TEST_F(DesktopWindows, TheWindowGivenTheKeysBackComesToTheFront) {
    BelovedMirel& w = shownMainWindow();
    ASSERT_TRUE(activate(w));
    wordtools::frmConverter* converter = openConverterByKeys(w);
    ASSERT_NE(converter, nullptr);
    ASSERT_TRUE(converterInFrontWithTheKeys(*converter));
    const std::uintptr_t document = word::WordDocumentWindow::current()->winId();
    user.tap(0xFF1B); // Escape
    ASSERT_TRUE(waitFor([] { return !forms::isLoaded<wordtools::frmConverter>(); }));
    EXPECT_TRUE(waitFor([&] { return xwindows.focused() == std::uintptr_t(w.winId()); }))
        << "the keys' window " << xwindows.focused();
    EXPECT_TRUE(waitFor([&] { return xwindows.above(w.winId(), document); }));
    closeDocumentWindow();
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

TEST_F(DesktopWindows, MoveToMovesOnlyToANumberPicked) {
    shownMainWindow();
    lfk::koAllXmls& fin = forms::instance<lfk::koAllXmls>();
    fin.show();
    fin.raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fin));
    widgets::FlexGrid& grid = *fin.flx1;
    const Text fifth = fin.lfkOfRow(5);
    // The user points at row 5's Move To cell, then at its drop-down button, and clicks it.
    const QRect cell = grid.visualRect(grid.model()->index(4, lfk::MoveToColumn));
    const QPoint button = grid.viewport()->mapToGlobal(widgets::FlexGridDelegate::cueRect(cell).center());
    QComboBox* list = nullptr;
    auto openList = [&] {
        for (int dx : {-30, -20, -10, 0}) {
            xwindows.pointTo(button.x() + dx, button.y());
            QTest::qWait(50);
        }
        if (!waitFor([&] { return grid.CellComboCueAt(5, lfk::MoveToColumn) == 1; })) return false;
        user.click();
        return waitFor([&] {
            list = qobject_cast<QComboBox*>(grid.activeEditor());
            return list && list->view()->isVisible();
        });
    };
    ASSERT_TRUE(openList());
    // A second click on the button closes the list without a pick.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    user.click();
    ASSERT_TRUE(waitFor([&] { return !grid.activeEditor(); }));
    QTest::qWait(300);
    EXPECT_EQ(fin.lfkOfRow(5), fifth);
    EXPECT_EQ(grid.TextMatrix(5, lfk::MoveToColumn), u"");

    // A number picked moves the row there.
    ASSERT_TRUE(openList());
    const QModelIndex second = list->view()->model()->index(list->findText(QStringLiteral("2")), 0);
    const QRect item = list->view()->visualRect(second);
    const QPoint two = list->view()->viewport()->mapToGlobal(QPoint(item.left() + 8, item.center().y()));
    // A person reads the list before picking (a release right after it opens is no pick).
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    xwindows.pointTo(two.x(), two.y());
    ASSERT_TRUE(waitFor([&] { return list->view()->currentIndex() == second; }));
    user.click();
    EXPECT_TRUE(waitFor([&] { return fin.lfkOfRow(2) == fifth; })) << toUtf8(fin.lfkOfRow(2));
}

// Another client shrinks the finalizer below its smallest size (no window manager keeps it): the
// window grows back to it.
TEST_F(DesktopWindows, TheFinalizerKeepsItsSmallestSizeWhateverAsks) {
    shownMainWindow();
    lfk::koAllXmls& fin = forms::instance<lfk::koAllXmls>();
    fin.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fin));
    const QSize smallest(lfk::FinalizerMinWidthPx, lfk::FinalizerMinHeightPx);
    xwindows.resize(fin.winId(), 400, 200);
    // The resize comes through, and is undone.
    EXPECT_TRUE(waitFor([&] {
        const auto [width, height] = xwindows.sizeOf(fin.winId());
        return width >= smallest.width() && height >= smallest.height();
    }));
    EXPECT_TRUE(waitFor([&] { return fin.width() >= smallest.width() && fin.height() >= smallest.height(); }))
        << fin.width() << "x" << fin.height();
    // The same size again at once is what governs the window (a window manager that tiles it): it
    // stays, with no endless fight over it.
    xwindows.resize(fin.winId(), 400, 200);
    EXPECT_TRUE(waitFor([&] { return fin.size() == QSize(400, 200); })) << fin.width() << "x" << fin.height();
    QTest::qWait(300);
    EXPECT_EQ(fin.size(), QSize(400, 200));
}

TEST_F(DesktopWindows, ArrowKeysWalkTheMenuBarPastToolsToSettingsAndOn) {
    BelovedMirel& w = shownMainWindow();
    xwindows.focus(w.winId());
    QMenuBar* bar = w.menuBar();
    const QPoint tools = bar->mapToGlobal(bar->actionGeometry(w.mnuTools->menuAction()).center());
    xwindows.pointTo(tools.x(), tools.y());
    user.click();
    ASSERT_TRUE(waitFor([&] { return w.mnuTools->isVisible(); }));
    auto active = [&] { return bar->activeAction() ? bar->activeAction()->text() : QString(); };
    const unsigned long Right = 0xFF53, Left = 0xFF51, Return = 0xFF0D;
    user.tap(Right);
    EXPECT_TRUE(waitFor([&] { return active() == QStringLiteral("Settings"); })) << active().toStdString();
    user.tap(Right);
    EXPECT_TRUE(waitFor([&] { return w.mnuMaps->isVisible(); })) << active().toStdString();
    user.tap(Left);
    EXPECT_TRUE(waitFor([&] { return active() == QStringLiteral("Settings") && !w.mnuMaps->isVisible(); }));
    user.tap(Return);
    EXPECT_TRUE(
        waitFor([&] { return forms::isLoaded<koppset>() && forms::instance<koppset>().isVisible(); }));
}

// Every Alt opens the bar: after a menu closed by Escape, and after a window opened from the
// menu closed by Escape, the next Alt and Down open Tools.
TEST_F(DesktopWindows, EveryAltOpensTheMenuBarAfterEscape) {
    BelovedMirel& w = shownMainWindow();
    xwindows.focus(w.winId());
    ASSERT_TRUE(waitFor([&] { return w.isActiveWindow(); }));
    w.chbHotkey[1]->setFocus();
    const unsigned long Down = 0xFF54, Escape = 0xFF1B, Return = 0xFF0D;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(openToolsByKeys(w)) << "round " << round;
        user.tap(Escape);
        // The menu closed and the bar holds the keys again; its grab given up, the next Escape
        // reaches the bar, not the closed menu.
        ASSERT_TRUE(waitFor([&] { return !w.mnuTools->isVisible() && w.menuBar()->hasFocus(); }))
            << "round " << round;
        serverHasTakenQtsRequests();
        user.tap(Escape);
        ASSERT_TRUE(waitFor([&] { return w.chbHotkey[1]->hasFocus(); })) << "round " << round;
    }
    // Tools > Sanskrit Tamil Colorizer, closed by Escape.
    ASSERT_TRUE(openToolsByKeys(w));
    QAction* const first = w.mnuTools->activeAction();
    user.tap(Down);
    ASSERT_TRUE(waitFor([&] { return w.mnuTools->activeAction() && w.mnuTools->activeAction() != first; }));
    user.tap(Return);
    ASSERT_TRUE(waitFor([&] { return forms::isLoaded<wordtools::frmColorizer>(); }));
    wordtools::frmColorizer& colorizer = forms::instance<wordtools::frmColorizer>();
    ASSERT_TRUE(waitFor([&] { return colorizer.isVisible(); }));
    xwindows.focus(colorizer.winId());
    ASSERT_TRUE(waitFor([&] { return colorizer.isActiveWindow(); }));
    user.tap(Escape);
    ASSERT_TRUE(
        waitFor([&] { return !forms::isLoaded<wordtools::frmColorizer>() || !colorizer.isVisible(); }));
    xwindows.focus(w.winId());
    ASSERT_TRUE(waitFor([&] { return w.isActiveWindow(); }));
    EXPECT_TRUE(openToolsByKeys(w));
    user.tap(Escape);
    EXPECT_TRUE(waitFor([&] { return !w.mnuTools->isVisible() && w.menuBar()->hasFocus(); }));
    serverHasTakenQtsRequests();
    user.tap(Escape);
    EXPECT_TRUE(waitFor([&] { return !w.menuBar()->hasFocus(); }));
}

// With no window manager, the window that has the keys closing gives them back, as a window manager
// would: a tool closed by Escape to the window that had them before it, a message box answered by
// Enter to its owner. The pointer stands over no window, where keys left to no window would go.
TEST_F(DesktopWindows, AWindowThatHadTheKeysClosingGivesThemBack) {
    BelovedMirel& w = shownMainWindow();
    ASSERT_TRUE(activate(w));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_FALSE(w.frameGeometry().contains(screen.bottomRight()));
    xwindows.pointTo(screen.right(), screen.bottom());
    const auto mainWindowHasTheKeys = [&] {
        return waitFor([&] { return w.isActiveWindow() && xwindows.focused() == std::uintptr_t(w.winId()); });
    };
    const unsigned long Escape = 0xFF1B, Return = 0xFF0D;

    wordtools::frmColorizer& colorizer = forms::instance<wordtools::frmColorizer>();
    colorizer.show();
    colorizer.raise();
    ASSERT_TRUE(activate(colorizer));
    user.tap(Escape);
    ASSERT_TRUE(waitFor([] { return !forms::isLoaded<wordtools::frmColorizer>(); }));
    EXPECT_TRUE(mainWindowHasTheKeys()) << "after the tool, the keys' window " << xwindows.focused();

    ASSERT_TRUE(activate(w));
    QMessageBox box(QMessageBox::Information, QStringLiteral("Kavirel Converter"), QStringLiteral("Done."),
                    QMessageBox::Ok, &w);
    QTimer::singleShot(0, &box, [&] {
        if (waitFor([&] { return box.isVisible() && xwindows.focused() == std::uintptr_t(box.winId()); }))
            user.tap(Return);
        else
            box.reject();
    });
    EXPECT_EQ(box.exec(), QMessageBox::Ok);
    EXPECT_TRUE(mainWindowHasTheKeys()) << "after the box, the keys' window " << xwindows.focused();
}

// The main window's last bar item takes turns between the motto and the version every ten seconds:
// a turn while the keyboard is on the bar, or while one of its menus is open, leaves the keyboard's
// choice where it was, so Down opens Tools and Right moves on to Settings.
TEST_F(DesktopWindows, ABarCaptionChangingUnderTheKeyboardKeepsItsChoice) {
    BelovedMirel& w = shownMainWindow();
    xwindows.focus(w.winId());
    ASSERT_TRUE(waitFor([&] { return w.isActiveWindow(); }));
    w.chbHotkey[1]->setFocus();
    QMenuBar* bar = w.menuBar();
    const unsigned long Alt = 0xFFE9, Down = 0xFF54, Right = 0xFF53, Escape = 0xFF1B;
    for (int turn = 0; turn < 2; ++turn) {
        user.tap(Alt);
        ASSERT_TRUE(
            waitFor([&] { return bar->hasFocus() && bar->activeAction() == w.mnuTools->menuAction(); }));
        w.Timer2_Timer();
        serverHasTakenQtsRequests();
        user.tap(Down);
        EXPECT_TRUE(waitFor([&] { return w.mnuTools->isVisible(); })) << "turn " << turn;
        w.Timer2_Timer();
        serverHasTakenQtsRequests();
        user.tap(Right);
        EXPECT_TRUE(waitFor([&] {
            return bar->activeAction() && bar->activeAction()->text() == QStringLiteral("Settings");
        })) << "turn "
            << turn;
        serverHasTakenQtsRequests();
        user.tap(Escape);
        ASSERT_TRUE(waitFor([&] { return !QApplication::activePopupWidget(); }));
        serverHasTakenQtsRequests();
        user.tap(Escape);
        ASSERT_TRUE(waitFor([&] { return w.chbHotkey[1]->hasFocus(); }));
    }
}

// A Word tool opened from the Tools menu opens the document window with it; with no window manager
// to place and focus them, the tool is in front of the document window with the keys: Tab moves
// within it and Escape closes it.
TEST_F(DesktopWindows, AWordToolOpensInFrontOfTheDocumentWindowWithTheKeys) {
    BelovedMirel& w = shownMainWindow();
    xwindows.focus(w.winId());
    ASSERT_TRUE(waitFor([&] { return w.isActiveWindow(); }));
    wordtools::frmConverter* converter = openConverterByKeys(w);
    ASSERT_TRUE(converter);
    EXPECT_TRUE(converterInFrontWithTheKeys(*converter));
    QWidget* first = QApplication::focusWidget();
    user.tap(0xFF09); // Tab
    EXPECT_TRUE(waitFor([&] {
        QWidget* now = QApplication::focusWidget();
        return now && now != first && now->window() == converter;
    }));
    user.tap(0xFF1B); // Escape
    EXPECT_TRUE(waitFor([] { return !forms::isLoaded<wordtools::frmConverter>(); }));
    closeDocumentWindow();
}

// Under a window manager too, every time: the document window's own activation never comes after
// the tool's.
TEST_F(DesktopWindows, UnderAWindowManagerTheWordToolOpenedLastIsInFrontWithTheKeys) {
    test::x11::WindowManager openbox;
    if (!openbox.running()) GTEST_SKIP() << "openbox is not installed";
    BelovedMirel& w = shownMainWindow();
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(activate(w)) << "round " << round;
        wordtools::frmConverter* converter = openConverterByKeys(w);
        ASSERT_TRUE(converter) << "round " << round;
        EXPECT_TRUE(converterInFrontWithTheKeys(*converter)) << "round " << round;
        forms::unload<wordtools::frmConverter>();
        closeDocumentWindow();
    }
}

// Ticking "Always on Top" by Space leaves the floater with the keys.
TEST_F(DesktopWindows, AlwaysOnTopTickedBySpaceKeepsTheFloaterActive) {
    BelovedMirel& w = shownMainWindow();
    lfk::BelovedMirelGrace& floater = forms::instance<lfk::BelovedMirelGrace>();
    floater.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&floater));
    xwindows.focus(floater.winId());
    ASSERT_TRUE(waitFor([&] { return floater.isActiveWindow(); }));
    QListWidget* options = floater.lbxOptions;
    const auto onTop = options->findItems(QStringLiteral("Always on Top"), Qt::MatchExactly);
    ASSERT_EQ(onTop.size(), 1);
    options->setFocus();
    options->setCurrentItem(onTop[0]);
    const bool ticked = onTop[0]->checkState() == Qt::Checked;
    user.tap(0x20); // Space
    ASSERT_TRUE(waitFor([&] { return (onTop[0]->checkState() == Qt::Checked) != ticked; }));
    QTest::qWait(300);
    EXPECT_TRUE(waitFor([&] { return floater.isActiveWindow() && options->hasFocus(); }));
    EXPECT_FALSE(w.isActiveWindow());
    EXPECT_TRUE(waitFor([&] { return xwindows.focused() == std::uintptr_t(floater.winId()); }));
    // The next key reaches the floater's list.
    const int row = options->currentRow();
    user.tap(0xFF54); // Down
    EXPECT_TRUE(waitFor([&] { return options->currentRow() == row + 1; }));
}

// Ctrl+V in the start window's box pastes what a Tk program copied. Once that program has ended the
// clipboard and the selection have no owner and offer nothing: Ctrl+V, Shift+Insert and the middle
// button then paste nothing, and the program goes on with the box as it was.
TEST_F(DesktopWindows, PastesFromATkClipboardAndNothingOnceItsOwnerHasEnded) {
    const std::filesystem::path script = folder.root() / "copy.tcl";
    {
        std::ofstream out(script);
        out << "wm withdraw .\n"
               "clipboard clear\n"
               "clipboard append enakku\n"
               "proc copied {offset most} { return [string range enakku $offset [expr {$offset + $most - "
               "1}]] }\n"
               "selection handle . copied\n"
               "selection own .\n"
               "puts ready\n"
               "flush stdout\n"
               "fileevent stdin readable exit\n"
               "vwait forever\n";
    }
    QProcess tk;
    tk.start(QStringLiteral("wish"), {QString::fromStdString(script.string())});
    if (!tk.waitForStarted(5000)) GTEST_SKIP() << "Tk (wish) is not installed";
    ASSERT_TRUE(tk.waitForReadyRead(10000));
    ASSERT_EQ(tk.readLine().trimmed(), QByteArray("ready"));

    BelovedMirelCosmic& w = forms::instance<BelovedMirelCosmic>();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    xwindows.focus(w.winId());
    ASSERT_TRUE(waitFor([&] { return w.isActiveWindow(); }));
    w.rtb1->setFocus();
    w.rtb1->setText(u"amma ");
    w.rtb1->moveCursor(QTextCursor::End);
    const unsigned long Control = 0xFFE3, Shift = 0xFFE1, Insert = 0xFF63, V = 0x76;
    const auto chord = [&](unsigned long modifier, unsigned long key) {
        user.press(modifier);
        user.tap(key);
        user.release(modifier);
    };
    chord(Control, V);
    ASSERT_TRUE(waitFor([&] { return w.rtb1->text() == u"amma enakku"; })) << toUtf8(w.rtb1->text());

    tk.write("\n");
    ASSERT_TRUE(tk.waitForFinished(10000));
    ASSERT_TRUE(waitFor([] { return QGuiApplication::clipboard()->mimeData()->formats().isEmpty(); }));
    chord(Control, V);
    chord(Shift, Insert);
    const QPoint inside = w.rtb1->viewport()->mapToGlobal(w.rtb1->viewport()->rect().center());
    xwindows.pointTo(inside.x(), inside.y());
    xwindows.middleClick();
    QTest::qWait(500);
    EXPECT_EQ(w.rtb1->text(), u"amma enakku");
    forms::unload<BelovedMirelCosmic>();
}

// Every window shows whole inside the screen: the document window placed past the screen's corner,
// and the notice at the bottom right.
TEST_F(DesktopWindows, WindowsOpenWholeInsideTheScreen) {
    shownMainWindow();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    word::WordDocumentWindow document;
    document.move(area.right() - 200, area.bottom() - 100);
    document.show();
    EXPECT_TRUE(waitFor([&] { return area.contains(document.frameGeometry()); }))
        << document.frameGeometry().x() << "," << document.frameGeometry().y();
    PlaceNotificationWindow();
    BelovedMirelSays& notice = forms::instance<BelovedMirelSays>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&notice));
    EXPECT_TRUE(waitFor([&] { return area.contains(notice.frameGeometry()); }));
    EXPECT_TRUE(notice.rect().contains(notice.cmdOptions->geometry()));
    EXPECT_TRUE(area.contains(notice.cmdOptions->geometry().translated(notice.mapToGlobal(QPoint(0, 0)))));
    forms::unload<BelovedMirelSays>();
}

// The tray's Exit with a document changed and not saved: "Save changes to NAME?" comes before any
// window closes; Cancel leaves every window as it was, and Don't Save then ends them all.
TEST_F(DesktopWindows, ExitAsksAboutAChangedDocumentBeforeAnythingCloses) {
    BelovedMirel& w = shownMainWindow();
    const std::filesystem::path file = folder.root() / "tamil.docx";
    test::writeFileBytes(file, word::test::docxWithBody("<w:p>" + word::test::run("அம்மா text") + "</w:p>"));
    word::WordDocumentWindow& document = word::WordDocumentWindow::showHost();
    ASSERT_TRUE(document.openFile(QString::fromStdString(file.string())));
    auto content = word::GetRunningWordApplication()->ActiveDocument()->Content();
    content->SetEnd(5);
    content->SetText(u"அப்பா");
    ASSERT_TRUE(document.hasUnsavedChanges());
    lfk::BelovedMirelGrace& floater = forms::instance<lfk::BelovedMirelGrace>();
    floater.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&floater));
    const std::vector<QWidget*> before = forms::loadedWindows();

    boxes.answer(platform::MsgResult::Yes); // "Exit?"
    boxes.answer(platform::MsgResult::Cancel);
    forms::instance<frmTm>().mniExit_Click();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(toUtf8(boxes.shown[1].text), "Save changes to tamil.docx?");
    QTest::qWait(100);
    EXPECT_EQ(forms::loadedWindows(), before);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(floater.isVisible());
    ASSERT_EQ(word::WordDocumentWindow::current(), &document);
    EXPECT_TRUE(document.isVisible());
    EXPECT_FALSE(w.closingProcessStarted);

    boxes.answer(platform::MsgResult::Yes);
    boxes.answer(platform::MsgResult::No);
    forms::instance<frmTm>().mniExit_Click();
    EXPECT_EQ(boxes.shown.size(), 4u);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::isLoaded<BelovedMirel>());
    EXPECT_FALSE(forms::isLoaded<lfk::BelovedMirelGrace>());
    EXPECT_EQ(word::WordDocumentWindow::current(), nullptr);
}

// The desktop's opener is there but finds no browser (no desktop, no BROWSER, nothing on the path
// that opens a page): it ends with a failure a while after the menu entry, and the user is told
// then, with the address. The program goes on meanwhile.
TEST_F(DesktopWindows, AWebPageEntrySaysSoWhenTheOpenerFindsNoBrowser) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        GTEST_SKIP() << "xdg-open is not installed";
    // Folders without a space in their names, as the opener's usual folder is.
    const QTemporaryDir bin(QDir::tempPath() + QStringLiteral("/opener-XXXXXX"));
    const QTemporaryDir empty(QDir::tempPath() + QStringLiteral("/settings-XXXXXX"));
    for (const char* tool : {"xdg-open", "xdg-mime", "grep", "egrep", "sed", "which", "cut", "tr", "head",
                             "cat", "basename", "dirname", "readlink", "awk"}) {
        const QString file = QStandardPaths::findExecutable(QString::fromLatin1(tool));
        if (!file.isEmpty()) {
            ASSERT_TRUE(QFile::link(file, bin.filePath(QString::fromLatin1(tool))));
        }
    }
    test::ScopedEnvironment environment;
    environment.set("PATH", bin.path().toLocal8Bit());
    for (const char* where : {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
        environment.set(where, empty.path().toLocal8Bit());
    for (const char* desktop :
         {"BROWSER", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
          "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG", "DESKTOP"})
        environment.unset(desktop);
    platform::QtShell opener;
    const ScopedService<platform::ShellService> useOpener(platform::setShellService, &opener);
    BelovedMirel& w = shownMainWindow();
    const auto said = [&](TextView page) {
        EXPECT_TRUE(boxes.shown.empty()); // the opener is still looking
        if (!QTest::qWaitFor([&] { return !boxes.shown.empty(); }, 30000)) {
            ADD_FAILURE() << "nothing was said of " << toUtf8(page);
            return Text();
        }
        const Text text = boxes.shown[0].text;
        boxes.shown.clear();
        EXPECT_EQ(text, u"The page could not be opened: no program on this desktop is set up to open "
                        u"it.\r\n\r\n" +
                            Text(SiteAddress) + Text(page));
        return text;
    };
    // A Mappings menu entry, and a link on the Help page clicked.
    w.mnuMaps->actions().at(0)->trigger();
    said(u"xmls/all/index.php");
    for (int i = 0; i < w.Rovash1->count(); ++i)
        if (w.Rovash1->tabText(i) == "Help") w.Rovash1->setCurrentIndex(i);
    QTextEdit* help = w.rtbEditorHelpEtc[3];
    const int at = int(help->toPlainText().indexOf(QStringLiteral("https://kavirel.example/kopp.php")));
    ASSERT_GE(at, 0);
    rtbEditorHelpEtc_LinkEvent(platform::hook_message::LeftButtonUp, help, at, at + 32);
    said(u"kopp.php");
}

// A tool window opens in front of the typing main window with the keys, with no window manager to
// order them: from the Tools menu by the keys, and as a window that had the keys closes (the keys
// given back to the main window raise it while the tool is on its way to the screen).
TEST_F(DesktopWindows, AToolOpensInFrontOfTheMainWindowWithTheKeys) {
    BelovedMirel& w = shownMainWindow();
    const auto toolInFrontWithTheKeys = [&] {
        QWidget& tool = forms::instance<translit::kopat>();
        if (waitFor([&] {
                return tool.isVisible() && xwindows.focused() == std::uintptr_t(tool.winId()) &&
                       xwindows.above(tool.winId(), w.winId());
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the keys' window " << xwindows.focused() << " (tool " << tool.winId() << ", main "
               << w.winId() << "), in front " << xwindows.above(tool.winId(), w.winId());
    };
    const auto closeTool = [] {
        forms::instance<translit::kopat>().close();
        return waitFor([] {
            return !forms::isLoaded<translit::kopat>() || !forms::instance<translit::kopat>().isVisible();
        });
    };
    const unsigned long Down = 0xFF54, Return = 0xFF0D;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("the Tools menu, round " + std::to_string(round));
        ASSERT_TRUE(activate(w));
        ASSERT_TRUE(openToolsByKeys(w));
        for (int item = 1; item < 4; ++item) // past the Word tools and the separator
            user.tap(Down);
        ASSERT_TRUE(waitFor([&] { return w.mnuTools->activeAction() == w.mniTools[5]; }));
        user.tap(Return);
        EXPECT_TRUE(toolInFrontWithTheKeys());
        ASSERT_TRUE(closeTool());
    }
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("as the About window closes, round " + std::to_string(round));
        ASSERT_TRUE(activate(w));
        w.mnuHelp->actions().last()->trigger(); // "About Korvel"
        frmAbout& about = forms::instance<frmAbout>();
        ASSERT_TRUE(waitFor([&] { return xwindows.focused() == std::uintptr_t(about.winId()); }));
        about.close();
        toolWindows()->showTool(long(ToolNumber::AutoTransliterator));
        EXPECT_TRUE(toolInFrontWithTheKeys());
        ASSERT_TRUE(closeTool());
    }
}

} // namespace
} // namespace kv::typing
