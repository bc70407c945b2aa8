/*
 * Tests the tray module: filling the fixed tip buffer, the indicator's tip text, the table of
 * indicator pictures and how they are drawn, the mapping from tray activation reasons to message
 * numbers, and adding and removing the app and indicator icons. FakeTray stands in for the desktop
 * tray. Tests read what the icons registered there and send clicks through it. Each TrayIcons test
 * makes its own tray and icons object, so no state passes between tests.
 */
#include "typing/tray_icons.h"

#include "platform/qt/qt_tray.h"
#include "typing/typing_on_off.h"

#include <gtest/gtest.h>

#include <QImage>

namespace kv::typing {
namespace {

using platform::FakeTray;

// The field holds 128 units: up to 127 of text and the terminator at index 127. Its size is passed
// in bytes.
TEST(TrayTip, FillTraySetBufferCutsAt127UnitsAndZeroesTheRest) {
    const Text t127(127, u'x');
    ASSERT_EQ(Text(AppTrayTip).size(), 127u);
    TipField field;
    // Filled with '#' first, so any unit the fill leaves unwritten shows up.
    field.fill(u'#');
    FillTraySetBuffer(AppTrayTip, field.data(), sizeof field);
    EXPECT_EQ(tipFieldText(field), AppTrayTip); // shown whole
    EXPECT_EQ(field[127], u'\0');

    FillTraySetBuffer(t127 + u"y", field.data(), sizeof field);
    EXPECT_EQ(tipFieldText(field), t127); // the 128th character is lost

    FillTraySetBuffer(u"short", field.data(), sizeof field);
    EXPECT_EQ(tipFieldText(field), u"short");
    // After a shorter text, every unit past it is zero, not left over from the earlier fill.
    EXPECT_TRUE(std::all_of(field.begin() + 5, field.end(), [](char16_t c) { return c == 0; }));

    FillTraySetBuffer(u"", field.data(), sizeof field);
    // An empty text returns early, so the previous "short" stays.
    EXPECT_EQ(tipFieldText(field), u"short"); // an empty text leaves the field alone
}

TEST(TrayTip, TheCutNeverSplitsASurrogatePair) {
    TipField field{};
    const Text smiley{char16_t(0xD83D), char16_t(0xDE42)};
    // The pair would straddle the cut: it is left out whole.
    FillTraySetBuffer(Text(126, u'x') + smiley, field.data(), sizeof field);
    // 126 units + a 2-unit pair = 128 > 127, so both halves are dropped and 126 units remain.
    EXPECT_EQ(tipFieldText(field), Text(126, u'x'));
    // A pair that fits is kept.
    FillTraySetBuffer(Text(125, u'x') + smiley + u"z", field.data(), sizeof field);
    // 125 + 2 = 127 fits exactly; the "z" after it is the unit that is cut.
    EXPECT_EQ(tipFieldText(field), Text(125, u'x') + smiley);
}

// Hooking type 2 ignores the title. With type 1, an empty title shows NONE, a title of 29 units is
// quoted whole, and one of 30 or more is cut to 30 with "..." added, even when nothing was cut.
TEST(TrayTip, IndicatorTipTexts) {
    const Text t29(29, u't'), t30(30, u't');
    struct Case {
        long hooking;
        Text title;
        Text expected;
    };
    const Case cases[] = {
        {2, u"ignored", u"All windows hooked, Globally\r\n\r\nHotkey: 2\r\n\r\nLFK: Tamil-Unicode-X"},
        {1, u"", u"Hooked Window: NONE\r\n\r\nHotkey: 2\r\n\r\nLFK: Tamil-Unicode-X"},
        {1, t29, u"Hooked Window: '" + t29 + u"'\r\n\r\nHotkey: 2\r\n\r\nLFK: Tamil-Unicode-X"},
        {1, t30 + u"more", u"Hooked Window: '" + t30 + u"...'\r\n\r\nHotkey: 2\r\n\r\nLFK: Tamil-Unicode-X"},
        {1, t30, u"Hooked Window: '" + t30 + u"...'\r\n\r\nHotkey: 2\r\n\r\nLFK: Tamil-Unicode-X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndicatorTipText(c.hooking, u"2", c.title, u"Tamil-Unicode-X"), c.expected)
            << toUtf8(c.title);
}

// Global images (TamGlobal, Indics, OL) get an amber background and single-application ones white.
// The OL images have no letters.
TEST(TrayPictures, OneTableGivesEveryIndicator) {
    struct Case {
        const char16_t* image;
        const char16_t* letters;
        bool amber;
    };
    const Case cases[] = {
        {u"imgTamGlobal", u"TA", true},
        {u"imgIndics(1)", u"HI", true},
        {u"imgIndics(13)", u"SZ", true},
        {u"imgIndics(14)", u"AR", true},
        {u"imgOL", u"", true},
        {u"imgTamSingle", u"\u0BA4", false},
        {u"imgSingles(2)", u"SA", false},
        {u"imgSingles(11)", u"OR", false},
        {u"imgOLSingle", u"", false},
    };
    for (const auto& c : cases) {
        auto p = indicatorPicture(c.image);
        EXPECT_EQ(p.letters, c.letters) << toUtf8(c.image);
        EXPECT_EQ(p.background,
                  c.amber ? (platform::TrayColour{255, 204, 0}) : (platform::TrayColour{255, 255, 255}))
            << toUtf8(c.image);
    }
    EXPECT_TRUE(indicatorPicture(u"imgTamSingle").framed);
    // Language 13 typed in all applications shows SZ; language 15 has no letters, so the ring.
    EXPECT_EQ(indicatorPicture(indicatorImage(2, 13)).letters, u"SZ");
    EXPECT_EQ(indicatorPicture(indicatorImage(2, 15)).letters, u"");
    EXPECT_EQ(indicatorPicture(indicatorImage(1, 15)).name, u"imgOLSingle");
}

TEST(TrayPictures, DrawnPicturesShowTheirBackgroundAndInk) {
    // Each picture is drawn at 32×32, so corner pixel (0, 0) shows the background colour.
    const QImage sz = platform::drawTrayPicture(indicatorPicture(u"imgIndics(13)")).pixmap(32, 32).toImage();
    const QImage ring = platform::drawTrayPicture(indicatorPicture(u"imgOLSingle")).pixmap(32, 32).toImage();
    EXPECT_EQ(sz.pixelColor(0, 0), QColor(255, 204, 0));
    EXPECT_EQ(ring.pixelColor(0, 0), QColor(255, 255, 255));
    // Counts dark pixels (lightness below 80) as ink. More than 20 shows that the letters or the
    // ring were drawn.
    auto inkPixels = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y).lightness() < 80;
        return n;
    };
    EXPECT_GT(inkPixels(sz), 20);
    EXPECT_GT(inkPixels(ring), 20);
}

TEST(TrayActivation, ReasonsMapToTheMouseMessages) {
    EXPECT_EQ(platform::trayMessageOf(QSystemTrayIcon::Trigger), 514);
    EXPECT_EQ(platform::trayMessageOf(QSystemTrayIcon::DoubleClick), 515);
    EXPECT_EQ(platform::trayMessageOf(QSystemTrayIcon::Context), 517);
    EXPECT_EQ(platform::trayMessageOf(QSystemTrayIcon::MiddleClick), 519);
    // Reasons without a mapping give 0.
    EXPECT_EQ(platform::trayMessageOf(QSystemTrayIcon::Unknown), 0);
}

// A double click is reported as two Trigger messages and then the double-click message (514, 514,
// 515), followed here by the middle (519) and right (517) clicks.
TEST(TrayIconsModule, AppIconCarriesTheTipAndForwardsMessagesInTheDesktopsOrder) {
    FakeTray tray;
    TrayIcons icons;
    std::vector<long> messages;
    icons.AddAppTrayIcon([&](long m) { messages.push_back(m); });
    EXPECT_EQ(icons.NotificationSmiley, u"\U0001F642");
    ASSERT_EQ(tray.icons.size(), 1u);
    const auto id = tray.icons.begin()->first;
    EXPECT_EQ(tray.icons[id].tip, AppTrayTip);
    EXPECT_TRUE(tray.icons[id].picture.applicationIcon);
    tray.doubleClick(id);
    tray.middleClick(id);
    tray.rightClick(id);
    // Messages arrive in the order the fake tray sends them for each click.
    EXPECT_EQ(messages, (std::vector<long>{514, 514, 515, 519, 517}));
    icons.RemoveAppTrayIcon();
    EXPECT_TRUE(tray.icons.empty());
}

// Each pass removes the indicator, adds it afresh with IndicatorAddedTip, then sets the real tip.
// The first removal finds no icon, so removedPictures lists only the two earlier pictures.
TEST(TrayIconsModule, ChangingTheLfkLeavesExactlyOneIndicator) {
    FakeTray tray;
    TrayIcons icons;
    for (const char16_t* image : {u"imgTamGlobal", u"imgIndics(13)", u"imgOL"}) {
        // As typing on or a move to another LFK does: remove, add afresh, then the tip.
        icons.RemoveIndicatorIcon();
        icons.ShowIndicatorIcon(image);
        EXPECT_EQ(tray.icons.begin()->second.tip, IndicatorAddedTip);
        icons.UpdateIndicatorTip(u"All windows hooked, Globally");
    }
    ASSERT_EQ(tray.icons.size(), 1u);
    EXPECT_EQ(tray.icons.begin()->second.picture.name, u"imgOL");
    EXPECT_EQ(tray.icons.begin()->second.tip, u"All windows hooked, Globally");
    EXPECT_EQ(tray.removedPictures, (std::vector<Text>{u"imgTamGlobal", u"imgIndics(13)"}));
    // The indicator is registered without a click handler that acts; the click must change nothing
    // before removal.
    tray.leftClick(tray.icons.begin()->first); // the indicator ignores its clicks
    icons.RemoveIndicatorIcon();
    EXPECT_FALSE(icons.hasIndicator());
    EXPECT_TRUE(tray.icons.empty());
}

} // namespace
} // namespace kv::typing
