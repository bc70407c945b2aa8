/*
 * Checks the cached screen metrics. While TwipsPerPixel is cleared, the X value reads 0 and
 * work-area reads throw FailureError to the caller. After CacheTwipsPerPixel, each metric matches
 * the primary screen and the Qt style at 15 twips per pixel. The fixture unloads the About window
 * around each test and clears the cache afterwards, so every test starts from the same state.
 */
#include "base/failure.h"
#include "core/twips_cache.h"
#include "platform/qt/qt_text.h"
#include "platform/shell.h"
#include "winkit/about_window.h"
#include "winkit/forms.h"
#include "winkit/screen_metrics.h"

#include <QApplication>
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

// Reading metrics must not load the About window. Once it is loaded, its sys1 reports the same
// work-area height and scroll-bar size as the free functions.
TEST_F(ScreenMetrics, AMetricReadCreatesNoWindowAndTheAboutWindowShowsTheSameInformation) {
    ScrollBarSizeTwips();
    WorkAreaHeightTwips();
    EXPECT_FALSE(forms::isLoaded<frmAbout>());
    frmAbout& about = forms::instance<frmAbout>();
    EXPECT_EQ(about.sys1->WorkAreaHeight(), WorkAreaHeightTwips());
    EXPECT_EQ(about.sys1->ScrollBarSize(), ScrollBarSizeTwips());
}
