/*
 * Builds the tray pictures and tip texts, and keeps both icons' ids and tip fields in the
 * TrayIcons singleton. Each tip is first written into its 128-unit field by FillTraySetBuffer,
 * then read back up to its first zero by tipFieldText, so the tray service receives the cut text.
 * An id of 0 means no icon. The remove methods reset the id even when no tray service is
 * installed, and setTip is sent only while the indicator exists.
 */
#include "typing/tray_icons.h"

#include <algorithm>

namespace kv::typing {

namespace {

constexpr platform::TrayColour Amber{255, 204, 0};
constexpr platform::TrayColour White{255, 255, 255};
constexpr platform::TrayColour Black{0, 0, 0};
constexpr platform::TrayColour DarkInk{32, 32, 48};

// The letters of engine languages 1 to 14; Tamil (0) has its own pictures.
constexpr const char16_t* LanguageCodes[] = {u"HI", u"SA", u"TE", u"KN", u"ML", u"MR", u"KO",
                                             u"GU", u"BN", u"PA", u"OR", u"AS", u"SZ", u"AR"};

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// "imgIndics(7)" -> 7; 0 when the name has no index.
long indexOf(TextView name) {
    // Takes what lies between '(' and the last character, dropping the last character whatever it
    // is: "imgIndics(7)" gives "7". A name without '(', or with no number there, gives 0.
    auto open = name.find(u'(');
    long long n = 0;
    if (open == TextView::npos || !parseInt(name.substr(open + 1, name.size() - open - 2), n)) return 0;
    return static_cast<long>(n);
}

} // namespace

void FillTraySetBuffer(TextView text, char16_t* field, std::size_t sizeBytes) {
    if (text.empty() || sizeBytes < 2) return;
    // Example: sizeBytes 256 gives 128 units, so at most 127 text units are copied and at least
    // one zero remains at the end.
    const std::size_t units = sizeBytes / 2;
    std::size_t n = std::min(text.size(), units - 1);
    // If the cut would end on a high surrogate, that unit is dropped too. For a longer text whose
    // unit 127 is a high surrogate, only 126 units are copied.
    if (n < text.size() && n > 0 && isHighSurrogate(text[n - 1])) --n; // keep the pair whole or out
    std::copy_n(text.begin(), n, field);
    // Everything after the copied units is zeroed, which clears what remains of any longer tip
    // written before.
    std::fill(field + n, field + units, u'\0');
}

Text tipFieldText(const TipField& field) {
    // A field with no zero unit is read whole, all 128 units.
    return Text(field.data(), std::find(field.begin(), field.end(), u'\0') - field.begin());
}

platform::TrayPicture indicatorPicture(TextView imageName) {
    // Any name containing "Single" gets the white background; the Indic branch below sets the
    // background again from its own prefix.
    const bool single = imageName.find(u"Single") != TextView::npos;
    platform::TrayPicture p;
    p.name = Text(imageName);
    p.background = single ? White : Amber;
    p.ink = Black;
    if (imageName == u"imgTamGlobal") {
        p.letters = u"TA";
    } else if (imageName == u"imgTamSingle") {
        p.letters = u"\u0BA4"; // the Tamil letter ta
        p.ink = DarkInk;
        p.framed = true;
    } else if (startsWith(imageName, u"imgIndics(") || startsWith(imageName, u"imgSingles(")) {
        const long k = indexOf(imageName);
        // An index outside 1..14 leaves the letters empty, which gives the ring.
        if (k >= 1 && k <= 14) p.letters = LanguageCodes[k - 1];
        p.background = startsWith(imageName, u"imgSingles(") ? White : Amber;
    }
    return p; // no letters: the ring
}

platform::TrayPicture appTrayPicture() {
    platform::TrayPicture p;
    p.name = u"Image1";
    p.letters = u"K";
    p.background = {0, 84, 166};
    p.ink = White;
    p.applicationIcon = true;
    return p;
}

Text IndicatorTipText(long hookingType, TextView digit, TextView foregroundTitle, TextView lfk) {
    Text tip;
    // Hooking type 2 gives the global wording; every other value names the foreground window.
    if (hookingType == 2) {
        tip = u"All windows hooked, Globally\r\n\r\n";
    } else {
        tip = u"Hooked Window: ";
        if (foregroundTitle.empty())
            tip += u"NONE";
        else if (foregroundTitle.size() < 30)
            tip += u"'" + Text(foregroundTitle) + u"'";
        else
            tip += u"'" + Text(foregroundTitle.substr(0, 30)) + u"...'";
        tip += u"\r\n\r\n";
    }
    return tip + u"Hotkey: " + Text(digit) + u"\r\n\r\nLFK: " + Text(lfk);
}

void TrayIcons::AddAppTrayIcon(platform::TrayHandler handler) {
    // Set before the icon is added, even when no tray service is installed.
    NotificationSmiley = Text{char16_t(0xD83D), char16_t(0xDE42)};
    FillTraySetBuffer(AppTrayTip, appTip_.data(), sizeof appTip_);
    if (auto* tray = platform::trayService())
        appIcon_ = tray->addIcon(appTrayPicture(), tipFieldText(appTip_), std::move(handler));
}

void TrayIcons::RemoveAppTrayIcon() {
    if (auto* tray = platform::trayService(); tray && appIcon_ != 0) tray->removeIcon(appIcon_);
    appIcon_ = 0;
}

void TrayIcons::ShowIndicatorIcon(TextView imageName) {
    // The field is cleared before the fixed tip is written, so no units from an earlier tip
    // remain.
    indicatorTip_ = {};
    FillTraySetBuffer(IndicatorAddedTip, indicatorTip_.data(), sizeof indicatorTip_);
    // Mouse actions on the indicator do nothing beyond its tip.
    if (auto* tray = platform::trayService())
        indicator_ = tray->addIcon(indicatorPicture(imageName), tipFieldText(indicatorTip_), nullptr);
}

// An empty tip leaves the field unchanged, so the previous tip is sent again.
void TrayIcons::UpdateIndicatorTip(TextView tip) {
    FillTraySetBuffer(tip, indicatorTip_.data(), sizeof indicatorTip_);
    if (auto* tray = platform::trayService(); tray && indicator_ != 0)
        tray->setTip(indicator_, tipFieldText(indicatorTip_));
}

void TrayIcons::RemoveIndicatorIcon() {
    if (auto* tray = platform::trayService(); tray && indicator_ != 0) tray->removeIcon(indicator_);
    indicator_ = 0;
}

TrayIcons& trayIcons() {
    // Created on the first call and shared by all callers afterwards.
    static TrayIcons icons;
    return icons;
}

} // namespace kv::typing
