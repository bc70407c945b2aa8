// The typing application's two icons in the notification area: the application icon, whose mouse
// messages go to the tray menu window, and the language indicator, present while typing is on.
#pragma once

#include "base/text.h"
#include "platform/tray.h"

#include <array>

namespace kv::typing {

// The application icon's tip: 127 characters, exactly what a tip field holds.
inline constexpr char16_t AppTrayTip[] =
    u"God's own apps - Korvel free apps\r\n\r\nLeft click - Hide/Show screen\r\n"
    u"Right click - Menu\r\nMiddle click - Start/Stop global typing";
inline constexpr char16_t IndicatorAddedTip[] = u"Indian Language Indicator";

// A tip field: 128 UTF-16 units, the last one always the terminating zero.
using TipField = std::array<char16_t, 128>;

// Writes the text into a field of `sizeBytes` bytes: at most sizeBytes / 2 - 1 units, the rest of
// the field zero. An empty text leaves the field as it was. A cut never leaves half of a surrogate
// pair at the end.
void FillTraySetBuffer(TextView text, char16_t* field, std::size_t sizeBytes);
Text tipFieldText(const TipField& field);

// The picture of an indicator image name ("imgTamGlobal", "imgIndics(3)", "imgOLSingle", ...);
// unknown names give the ring of their mode.
platform::TrayPicture indicatorPicture(TextView imageName);
platform::TrayPicture appTrayPicture();

// The indicator's tip: the hooked window (or all of them), the LFK's select digit and the LFK.
Text IndicatorTipText(long hookingType, TextView digit, TextView foregroundTitle, TextView lfk);

// The icons as one module: the tip of each goes through a tip field, as the desktop receives it.
class TrayIcons {
  public:
    void AddAppTrayIcon(platform::TrayHandler handler);
    void RemoveAppTrayIcon();
    void ShowIndicatorIcon(TextView imageName);
    void UpdateIndicatorTip(TextView tip);
    void RemoveIndicatorIcon();

    bool hasAppIcon() const { return appIcon_ != 0; }
    bool hasIndicator() const { return indicator_ != 0; }
    // The typing notices end with it; set when the application icon is added.
    Text NotificationSmiley;

  private:
    platform::TrayIconId appIcon_ = 0;
    platform::TrayIconId indicator_ = 0;
    TipField appTip_{};
    TipField indicatorTip_{};
};

TrayIcons& trayIcons();

} // namespace kv::typing
