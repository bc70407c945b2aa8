// Every window on a 1024 x 768 screen (the test server's), opened as the program opens it: each
// control it shows lies whole inside its parent and the window whole inside the screen, so nothing
// is cut at an edge.
#include "app/program_links.h"
#include "lfk/ui/finalizer_window.h"
#include "lfk/ui/floater_window.h"
#include "platform/fontconfig/fontconfig_fonts.h"
#include "program_on_data_copy.h"
#include "settings/ui/general_settings_window.h"
#include "settings/ui/legacy_settings_window.h"
#include "settings/ui/more_preferences_window.h"
#include "start_window/ui/start_window.h"
#include "typing/tool_launcher.h"
#include "typing/ui/typing_main_window.h"
#include "viewers/ui/fonts_and_styles_window.h"
#include "window_manager.h"
#include "winkit/forms.h"
#include "word/ui/word_document_window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusFrame>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kv {
namespace {

// The controls of a window that their parents cut (a part of them lies outside the parent), by
// class and name, with where they lie and the parent's size.
std::vector<std::string> cutControls(QWidget& window) {
    std::vector<std::string> cut;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (control->isWindow() || !control->isVisibleTo(&window) || control->geometry().isEmpty()) continue;
        // The ring around the focus stands outside its control by design; what a scrolling box
        // holds moves inside it.
        if (qobject_cast<QFocusFrame*>(control)) continue;
        QWidget* parent = control->parentWidget();
        if (const auto* area =
                qobject_cast<const QAbstractScrollArea*>(parent ? parent->parentWidget() : nullptr);
            area && area->viewport() == parent)
            continue;
        if (!parent || parent->rect().contains(control->geometry())) continue;
        const QRect g = control->geometry();
        cut.push_back(std::string(control->metaObject()->className()) + " '" +
                      control->objectName().toStdString() + "' at " + std::to_string(g.x()) + "," +
                      std::to_string(g.y()) + " " + std::to_string(g.width()) + "x" +
                      std::to_string(g.height()) + " in " + std::to_string(parent->width()) + "x" +
                      std::to_string(parent->height()) + " " + parent->metaObject()->className() + " '" +
                      parent->objectName().toStdString() + "'");
    }
    return cut;
}

struct WindowCase {
    const char* name;
    std::function<QWidget*()> open;
};

template <class T> WindowCase shown(const char* name) {
    return {name, [] {
                T& w = forms::instance<T>();
                w.show();
                return static_cast<QWidget*>(&w);
            }};
}

// A tool opened as the Tools menu opens it.
template <class T> WindowCase tool(const char* name, typing::ToolNumber number) {
    return {name, [number] {
                typing::toolWindows()->showTool(long(number));
                return static_cast<QWidget*>(&forms::instance<T>());
            }};
}

class WindowsOnASmallScreen : public test::ProgramOnDataCopy {
  protected:
    platform::FontconfigFontSystem fonts;
    ScopedService<platform::FontSystem> useFonts{platform::setFontSystem, &fonts};
};

// Opens every window in turn and finds each whole inside the screen, every control whole inside its
// parent.
void checkEveryWindow() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    typing::BelovedMirel& main = forms::instance<typing::BelovedMirel>();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    using T = typing::ToolNumber;
    const WindowCase cases[] = {
        {"typing main window", [&] { return static_cast<QWidget*>(&main); }},
        shown<BelovedMirelCosmic>("start window"),
        shown<koppset>("settings grid"),
        shown<koset>("settings pages"),
        shown<koset2>("more preferences"),
        shown<lfk::BelovedMirelGrace>("floater"),
        shown<lfk::koAllXmls>("finalizer"),
        tool<wordtools::frmConverter>("converter", T::TamilFontsConverter),
        tool<wordtools::frmColorizer>("colorizer", T::SanskritTamilColorizer),
        tool<translit::kobest>("neo", T::NeoTransliterator),
        tool<translit::kopat>("auto", T::AutoTransliterator),
        tool<translit::koprt>("reverse", T::ReverseTransliterator),
        tool<translit::kopdst>("dual screen", T::DualScreenTransliterator),
        tool<viewers::kopviewer>("font viewer", T::FontsViewer),
        tool<viewers::kotv>("turbo font viewer", T::TurboFontsViewer),
        tool<viewers::kostylish>("fonts and styles", T::FontsAndStylesInfo),
        tool<viewers::koufl>("unicode fonts lister", T::UnicodeFontsViewer),
        tool<viewers::allUnicode>("all unicode", T::AllUnicodeCharactersViewer),
        tool<translit::koUrlNormal>("url normalizer", T::UrlNormalizer),
    };
    for (const WindowCase& c : cases) {
        QWidget* w = c.open();
        ASSERT_TRUE(w) << c.name;
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // The placing after the show, a window manager's frame and a maximised window's layout.
        QTest::qWait(700);
        EXPECT_TRUE(screen.contains(w->frameGeometry()))
            << w->frameGeometry().x() << "," << w->frameGeometry().y() << " " << w->frameGeometry().width()
            << "x" << w->frameGeometry().height();
        for (const std::string& control : cutControls(*w))
            ADD_FAILURE() << control;
    }
}

TEST_F(WindowsOnASmallScreen, EveryControlOfEveryWindowStandsWhole) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1024, 768));
    checkEveryWindow();
}

// A window manager maximises the windows that open maximised to the screen's width.
TEST_F(WindowsOnASmallScreen, UnderAWindowManagerEveryControlOfEveryWindowStandsWhole) {
    test::x11::WindowManager openbox;
    if (!openbox.running()) GTEST_SKIP() << "openbox is not installed";
    checkEveryWindow();
}

// Where no window manager maximises it, Fonts and Styles Info opens at its smallest width with its
// grids across it.
TEST_F(WindowsOnASmallScreen, WithNoWindowManagerToMaximiseItFontsAndStylesGridsSpanTheWindow) {
    typing::toolWindows()->showTool(long(typing::ToolNumber::FontsAndStylesInfo));
    auto& w = forms::instance<viewers::kostylish>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(700);
    const QWidget* inner = w.centralWidget();
    for (const widgets::FlexGrid* grid : {w.flxStylesGroup, w.flxStylesIndiv})
        EXPECT_EQ(grid->x() + grid->width() + grid->x(), inner->width()) << "the window " << w.width();
}

} // namespace
} // namespace kv
