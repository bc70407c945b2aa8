#include "base/failure.h"
#include "core/twips_cache.h"
#include "platform/qt/qt_text.h"
#include "platform/shell.h"
#include "winkit/about_window.h"
#include "winkit/forms.h"
#include "winkit/screen_metrics.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <gtest/gtest.h>

using namespace kv;

namespace {
struct ScreenMetrics : ::testing::Test {
    void SetUp() override { forms::unload<frmAbout>(); }
    void TearDown() override {
        forms::unload<frmAbout>();
        TwipsPerPixel() = {};
    }
};
} // namespace

TEST_F(ScreenMetrics, CachingReadsTheScreen) {
    TwipsPerPixel() = {};
    EXPECT_EQ(TwipsPerPixelX(), 0);
    EXPECT_THROW(WorkAreaWidthPixels(), FailureError); // to the caller, not swallowed
    CacheTwipsPerPixel();
    EXPECT_EQ(TwipsPerPixelX(), 15); // the offscreen screen is 96 dpi
    EXPECT_EQ(TwipsPerPixelY(), 15);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(WorkAreaWidthPixels(), area.width());
    EXPECT_EQ(WorkAreaHeightPixels(), area.height());
    EXPECT_FLOAT_EQ(WorkAreaHeightTwips(), area.height() * 15.0f);
    const int sb = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_FLOAT_EQ(ScrollBarSizeTwips(), sb * 15.0f);
    EXPECT_DOUBLE_EQ(ScrollBarSizePixels(), sb);
    EXPECT_GT(FrameWidthTwips(), 0);
}

TEST_F(ScreenMetrics, AMetricReadCreatesNoWindowAndTheAboutWindowShowsTheSameInformation) {
    ScrollBarSizeTwips();
    WorkAreaHeightTwips();
    EXPECT_FALSE(forms::isLoaded<frmAbout>());
    frmAbout& about = forms::instance<frmAbout>();
    EXPECT_EQ(about.sys1->WorkAreaHeight(), WorkAreaHeightTwips());
    EXPECT_EQ(about.sys1->ScrollBarSize(), ScrollBarSizeTwips());
}

TEST_F(ScreenMetrics, WindowTextPart) {
    QWidget notepad;
    notepad.setWindowTitle(QStringLiteral("Notepad"));
    const Text handle = numberText(static_cast<long long>(windowHandleNumber(&notepad)));
    EXPECT_EQ(GetWindowTextPart(&notepad, 1, 3), handle + u" - Not ");
    EXPECT_EQ(GetWindowTextPart(&notepad, 5, 99), handle + u" - pad ");
    EXPECT_EQ(GetWindowTextPart(&notepad, 0, 3), u""); // a failing last step gives an empty text
    QWidget untitled;
    EXPECT_EQ(GetWindowTextPart(&untitled, 1, 3),
              numberText(static_cast<long long>(windowHandleNumber(&untitled))) + u" - No Text FOUND!");
}

TEST_F(ScreenMetrics, TopMostAndPlacement) {
    QWidget w;
    w.resize(100, 80);
    SetTopMost(&w);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w.isVisible()); // not shown, not activated
    SetNotTopMost(&w);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    PlaceWindow(&w, 10, 20, 300, 200, PlaceTopMost);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.size(), QSize(300, 200));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    SetTopMost(nullptr); // failures are skipped
    SetForegroundWindowSafe(nullptr);
    EXPECT_EQ(GetForegroundWindowSafe(), QApplication::activeWindow());
}

TEST_F(ScreenMetrics, RightJustifyMenuItem) {
    QMainWindow w;
    QMenuBar* bar = w.menuBar();
    bar->addMenu(QStringLiteral("File"));
    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    RightJustifyMenuItem(&w, 5); // no item there: nothing changes
    EXPECT_EQ(bar->actions().size(), 2);
    RightJustifyMenuItem(&w, 1);
    ASSERT_EQ(bar->actions().size(), 1);
    auto* right = qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->actions().front(), help->menuAction());
}
