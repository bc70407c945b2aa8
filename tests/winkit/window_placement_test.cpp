/*
 * Checks that SetTopMost and SetNotTopMost switch the stay-on-top flag without showing the window.
 * PlaceWindow with PlaceTopMost shows it, sizes it and keeps it on top, and a null window is
 * skipped.
 */
#include "winkit/window_placement.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace kv;

TEST(WindowPlacement, TopMostAndPlacement) {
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
    // The foreground read matches Qt's active window.
    EXPECT_EQ(GetForegroundWindowSafe(), QApplication::activeWindow());
}
