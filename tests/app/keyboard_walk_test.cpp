// Every window by keyboard alone: Tab walks each window's controls and comes back to where it
// started (no box or grid holds it), the controls of the window's main job are on the way, an
// option pair is one stop on its chosen option, and Escape closes the tool windows. The windows are
// the real ones, wired as the program wires them, over the installed fonts.
#include "app/program_links.h"
#include "app/program_style.h"
#include "lfk/ui/finalizer_window.h"
#include "lfk/ui/floater_window.h"
#include "platform/fontconfig/fontconfig_fonts.h"
#include "platform/message_box.h"
#include "settings/ui/general_settings_window.h"
#include "settings/ui/legacy_settings_window.h"
#include "settings/ui/more_preferences_window.h"
#include "start_window/ui/start_window.h"
#include "support/build_paths.h"
#include "support/temp_program_folder.h"
#include "translit_tools/ui/auto_transliteration_windows.h"
#include "translit_tools/ui/dual_screen_window.h"
#include "translit_tools/ui/neo_transliterator_window.h"
#include "translit_tools/ui/reverse_transliteration_window.h"
#include "translit_tools/ui/url_normalizer_window.h"
#include "viewers/ui/all_unicode_window.h"
#include "viewers/ui/font_viewer_window.h"
#include "viewers/ui/fonts_and_styles_window.h"
#include "viewers/ui/turbo_font_viewer_window.h"
#include "viewers/ui/unicode_fonts_lister_window.h"
#include "viewers/ui/win1252_table_window.h"
#include "winkit/forms.h"
#include "word_tools/ui/colorizer_window.h"
#include "word_tools/ui/fonts_converter_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusFrame>
#include <QImage>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

namespace kv {
namespace {

using Controls = std::vector<QWidget*>;

// A window of the table: how to open it, the controls its main job needs (each a Tab stop), the
// options that are no stop while another of their pair is chosen, whether Escape closes it, and
// whether Tab meets the main controls in the order given (the screen's, where that was mended).
struct WindowCase {
    const char* name;
    std::function<QWidget*()> open;
    std::function<Controls(QWidget*)> stops;
    std::function<Controls(QWidget*)> noStops;
    bool escapeCloses;
    std::function<void()> unload;
    bool inOrder;
};

template <class T>
WindowCase windowCase(const char* name, std::function<Controls(T&)> stops,
                      std::function<Controls(T&)> noStops, bool escapeCloses, bool inOrder = false) {
    return {name,
            [] { return static_cast<QWidget*>(&forms::instance<T>()); },
            [stops](QWidget* w) { return stops(*static_cast<T*>(w)); },
            [noStops](QWidget* w) { return noStops ? noStops(*static_cast<T*>(w)) : Controls{}; },
            escapeCloses,
            [] { forms::unload<T>(); },
            inOrder};
}

// Of an option pair, the one chosen and the other.
QWidget* chosen(QRadioButton* a, QRadioButton* b) {
    return a->isChecked() ? a : b;
}
QWidget* other(QRadioButton* a, QRadioButton* b) {
    return a->isChecked() ? b : a;
}

// Tab, or Ctrl+Tab in a text box that types tabs.
void pressTab(QWidget* focus, bool forward) {
    const auto* plain = qobject_cast<QPlainTextEdit*>(focus);
    const auto* rich = qobject_cast<QTextEdit*>(focus);
    const bool typesTabs = (plain && !plain->tabChangesFocus()) || (rich && !rich->tabChangesFocus());
    Qt::KeyboardModifiers modifiers = typesTabs ? Qt::ControlModifier : Qt::NoModifier;
    if (!forward) modifiers |= Qt::ShiftModifier;
    QTest::keyClick(focus, forward ? Qt::Key_Tab : Qt::Key_Backtab, modifiers);
}

// The stops from the focused control round to it again; empty when the walk never came back.
Controls walk(bool forward) {
    QWidget* const start = QApplication::focusWidget();
    Controls seen{start};
    for (int i = 0; i < 60; ++i) {
        pressTab(QApplication::focusWidget(), forward);
        QWidget* now = QApplication::focusWidget();
        if (now == start) return seen;
        seen.push_back(now);
    }
    return {};
}

class EveryWindowByKeyboard : public ::testing::Test {
  protected:
    EveryWindowByKeyboard() {
        std::filesystem::copy(kv::test::sourceDir() / "data/Rizu", folder.rizu(),
                              std::filesystem::copy_options::recursive);
    }
    static QWidget* showActive(const WindowCase& c) {
        QWidget* w = c.open();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << c.name;
        return w;
    }

    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    platform::FontconfigFontSystem fonts;
    ScopedService<platform::FontSystem> useFonts{platform::setFontSystem, &fonts};
    ProgramLinks links;
};

std::vector<WindowCase> windows() {
    using namespace viewers;
    using namespace translit;
    using namespace wordtools;
    return {
        windowCase<frmConverter>(
            "Fonts Converter",
            [](frmConverter& w) -> Controls {
                return {w.lbxFrom,
                        w.lbxTo,
                        w.lbxUniFonts,
                        w.lbxNonUniFonts,
                        w.cmdSwap,
                        w.cmdConvert,
                        chosen(w.optNormalQ, w.optDecorQ),
                        w.cmbFromQuote,
                        w.cmbToQuote,
                        w.cmdConvertQuotes,
                        w.chbConvertAsPlainText};
            },
            [](frmConverter& w) -> Controls { return {other(w.optNormalQ, w.optDecorQ)}; }, true),
        windowCase<frmColorizer>(
            "Colorizer",
            [](frmColorizer& w) -> Controls {
                return {w.cmdColorize, chosen(w.cmode[0], w.cmode[1]), w.lbxRequire};
            },
            [](frmColorizer& w) -> Controls { return {other(w.cmode[0], w.cmode[1])}; }, true),
        windowCase<koufl>(
            "Unicode Fonts Lister",
            [](koufl& w) -> Controls {
                return {w.lLang, w.lFonts, w.flxFonts, w.lwFonts2};
            },
            {}, true),
        windowCase<allUnicode>(
            "All Unicode",
            [](allUnicode& w) -> Controls {
                return {w.flx1, w.cmdCopy, w.tUnival, w.rtbUniChar, w.rtbUniCharHas, w.lFont, w.lSize};
            },
            {}, true),
        windowCase<zireruWin1252>(
            "Win1252 Table", [](zireruWin1252& w) -> Controls { return {w.flx1}; }, {}, true),
        windowCase<kopviewer>(
            "Font Viewer",
            [](kopviewer& w) -> Controls {
                return {w.chbVertical,  w.tsize,  w.tCount, w.cmbFonts,
                        w.cmbFontsList, w.tChars, w.Text1,  w.tDisp};
            },
            {}, true, true),
        windowCase<kotv>(
            "Turbo Font Viewer",
            [](kotv& w) -> Controls {
                return {w.flx1,
                        w.chkEnglish,
                        w.tFont,
                        w.flxFonts,
                        w.bwSrch[1],
                        w.tUnival,
                        chosen(w.optDisplay[1], w.optDisplay[2]),
                        chosen(w.optDisplay[3], w.optDisplay[4]),
                        w.tHex,
                        w.bCopy,
                        w.lSize};
            },
            [](kotv& w) -> Controls {
                return {other(w.optDisplay[1], w.optDisplay[2]), other(w.optDisplay[3], w.optDisplay[4])};
            },
            true),
        windowCase<kostylish>(
            "Fonts and Styles Info",
            [](kostylish& w) -> Controls {
                return {w.flxStylesGroup, w.panels[4]};
            },
            {}, true),
        windowCase<koprt>(
            "Reverse Transliterator",
            [](koprt& w) -> Controls {
                return {w.ttam, w.teng, w.bRT, w.txtPerc, w.bSearch[1], w.bReplace, w.chkNumerals};
            },
            {}, true),
        windowCase<kopat>(
            "Auto Transliterator",
            [](kopat& w) -> Controls {
                return {w.teng, w.ttam, w.bAT, w.txtPerc, w.chkBQ};
            },
            {}, true),
        windowCase<kopdst>(
            "Dual Screen",
            [](kopdst& w) -> Controls {
                return {w.rtbeng, w.rtbtam};
            },
            {}, true),
        // Escape is a key the transliterator types with.
        windowCase<kobest>(
            "Neo Transliterator", [](kobest& w) -> Controls { return {w.rtbnw}; }, {}, false),
        windowCase<koUrlNormal>(
            "URL Normalizer",
            [](koUrlNormal& w) -> Controls {
                return {w.rtbPerc, w.cmdNormalize, w.rtbUni};
            },
            {}, true),
        windowCase<koppset>(
            "Settings grid", [](koppset& w) -> Controls { return {w.flx1}; }, {}, true),
        // Dialogs: Escape is their Cancel.
        windowCase<koset>(
            "Settings pages",
            [](koset& w) -> Controls {
                return {w.lcat, w.chbTekoGeneral[1]};
            },
            {}, true),
        windowCase<koset2>(
            "More Preferences",
            [](koset2& w) -> Controls {
                return {w.lset2, w.bhelp};
            },
            {}, true),
        windowCase<lfk::BelovedMirelGrace>(
            "LFKs Floater",
            [](lfk::BelovedMirelGrace& w) -> Controls {
                return {w.flx1, w.lbxOptions};
            },
            {}, true),
        windowCase<lfk::koAllXmls>(
            "Finalizer",
            [](lfk::koAllXmls& w) -> Controls {
                return {w.cbxFilters[1], w.cbxFinders[1], w.cbxUpto, w.cmdFinalize, w.flx1};
            },
            {}, true),
        // The start window is the program's main window: Escape leaves it open.
        windowCase<BelovedMirelCosmic>(
            "Start window",
            [](BelovedMirelCosmic& w) -> Controls {
                return {w.rtb1, w.btnConvert};
            },
            {}, false),
    };
}

TEST_F(EveryWindowByKeyboard, TabGoesRoundEveryWindowThroughItsMainControlsAndShiftTabBack) {
    for (const WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        QWidget* w = showActive(c);
        const Controls forward = walk(true);
        ASSERT_FALSE(forward.empty()) << "Tab was held";
        std::vector<std::ptrdiff_t> places;
        for (QWidget* control : c.stops(w)) {
            const auto at = std::find(forward.begin(), forward.end(), control);
            EXPECT_NE(at, forward.end())
                << qPrintable(control->metaObject()->className()) << " " << qPrintable(control->objectName());
            places.push_back(at - forward.begin());
        }
        if (c.inOrder) {
            // The walk is a round: it may start anywhere, so the order wraps once at most.
            std::size_t wraps = 0;
            for (std::size_t i = 0; i < places.size(); ++i)
                wraps += places[(i + 1) % places.size()] < places[i] ? 1 : 0;
            EXPECT_LE(wraps, 1u) << "the main controls are out of the screen's order";
        }
        for (QWidget* control : c.noStops(w))
            EXPECT_EQ(std::find(forward.begin(), forward.end(), control), forward.end())
                << qPrintable(control->objectName());
        // Shift+Tab visits the same stops the other way round.
        Controls back = walk(false);
        ASSERT_FALSE(back.empty()) << "Shift+Tab was held";
        std::reverse(back.begin() + 1, back.end());
        EXPECT_EQ(back, forward);
        c.unload();
    }
}

TEST_F(EveryWindowByKeyboard, EscapeClosesEveryWindowWhereItHasNoOtherUse) {
    for (const WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        QPointer<QWidget> w = showActive(c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(w && w->isVisible(), !c.escapeCloses);
        c.unload();
    }
}

// The arrows move the choice within a pair, and the pair's one stop moves with it.
TEST_F(EveryWindowByKeyboard, AnOptionPairStaysOneStopOnTheOptionTheArrowsChose) {
    auto& w = forms::instance<wordtools::frmConverter>();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.optNormalQ->setChecked(true);
    w.optNormalQ->setFocus();
    QTest::keyClick(w.optNormalQ, Qt::Key_Down);
    ASSERT_TRUE(w.optDecorQ->isChecked());
    ASSERT_TRUE(w.optDecorQ->hasFocus());
    const Controls stops = walk(true);
    EXPECT_NE(std::find(stops.begin(), stops.end(), w.optDecorQ), stops.end());
    EXPECT_EQ(std::find(stops.begin(), stops.end(), w.optNormalQ), stops.end());
    forms::unload<wordtools::frmConverter>();
}

// Escape after Alt leaves the menu bar and keeps the window; the next Escape closes it.
TEST_F(EveryWindowByKeyboard, EscapeLeavesTheMenuBarBeforeItClosesTheWindow) {
    const QString desktopStyle = QApplication::style()->name();
    QApplication::setStyle(new ProgramStyle);
    auto& w = forms::instance<viewers::kopviewer>();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QWidget* box = QApplication::focusWidget();
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Alt);
    ASSERT_TRUE(w.menuBar()->hasFocus());
    QTest::keyClick(w.menuBar(), Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.menuBar()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    forms::unload<viewers::kopviewer>();
    QApplication::setStyle(desktopStyle);
}

// The program's ring marks the focus on boxes drawn with a style sheet or a faint frame of their
// own: the reverse window's percent box, the converter's encoding lists, the font viewer's size box.
TEST_F(EveryWindowByKeyboard, TheRingMarksTheFocusOnBoxesWithFramesOfTheirOwn) {
    const QString desktopStyle = QApplication::style()->name();
    auto* style = new ProgramStyle;
    QApplication::setStyle(style);
    const auto check = [&](QWidget& w, QWidget* control) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(style->focusRing());
        EXPECT_EQ(style->focusRing()->widget(), control) << qPrintable(control->objectName());
        EXPECT_TRUE(style->focusRing()->isVisible());
        const QPoint at = control->mapTo(&w, QPoint(0, 0));
        const QImage shot = w.grab(QRect(at, control->size()).adjusted(-5, -5, 5, 5)).toImage();
        EXPECT_EQ(shot.pixelColor(3, shot.height() / 2),
                  w.palette().color(QPalette::Active, QPalette::Highlight))
            << qPrintable(control->objectName());
    };
    auto& reverse = forms::instance<translit::koprt>();
    check(reverse, reverse.txtPerc);
    forms::unload<translit::koprt>();
    auto& converter = forms::instance<wordtools::frmConverter>();
    check(converter, converter.lbxFrom);
    check(converter, converter.lbxTo);
    forms::unload<wordtools::frmConverter>();
    auto& viewer = forms::instance<viewers::kopviewer>();
    check(viewer, viewer.tsize);
    forms::unload<viewers::kopviewer>();
    QApplication::setStyle(desktopStyle);
}

// Alt with a letter that no caption marks as an access key types nothing into a box.
TEST_F(EveryWindowByKeyboard, AltWithALetterTypesNothingIntoTheStartWindowsBox) {
    const QString desktopStyle = QApplication::style()->name();
    QApplication::setStyle(new ProgramStyle);
    auto& w = forms::instance<BelovedMirelCosmic>();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.rtb1->setFocus();
    w.rtb1->setText(u"amma");
    w.rtb1->moveCursor(QTextCursor::End);
    for (Qt::Key letter : {Qt::Key_A, Qt::Key_K, Qt::Key_Z})
        QTest::keyClick(w.rtb1, letter, Qt::AltModifier);
    EXPECT_EQ(w.rtb1->text(), u"amma");
    QTest::keyClick(w.rtb1, Qt::Key_K);
    EXPECT_EQ(w.rtb1->text(), u"ammak");
    forms::unload<BelovedMirelCosmic>();
    QApplication::setStyle(desktopStyle);
}

} // namespace
} // namespace kv
