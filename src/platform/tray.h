// Icons in the desktop's notification area. Each icon has a picture (described, drawn by the
// backend), a tip and a handler that receives the mouse messages below; the fake records icons and
// replays clicks in the order the desktop delivers them.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace kv::platform {

// The mouse messages an icon's handler receives.
inline constexpr long TrayLeftButtonUp = 514;
inline constexpr long TrayLeftDoubleClick = 515;
inline constexpr long TrayRightButtonUp = 517;
inline constexpr long TrayMiddleButtonDown = 519;

struct TrayColour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const TrayColour&) const = default;
};

// What an icon shows, drawn at run time: letters on a background, optionally inside a frame, or a
// ring in place of letters.
struct TrayPicture {
    Text name;    // what it stands for (tests and the fake tell pictures apart by it)
    Text letters; // empty: the ring
    TrayColour background{255, 255, 255};
    TrayColour ink{0, 0, 0};
    bool framed = false;
    bool applicationIcon = false; // the program's own icon, not drawn
    bool operator==(const TrayPicture&) const = default;
};

using TrayIconId = long; // 0: no icon
using TrayHandler = std::function<void(long message)>;

class TrayService {
  public:
    virtual ~TrayService() = default;
    // Adds an icon; 0 when the desktop has no notification area or refused it.
    virtual TrayIconId addIcon(const TrayPicture& picture, TextView tip, TrayHandler handler) = 0;
    virtual void setTip(TrayIconId icon, TextView tip) = 0;
    virtual void removeIcon(TrayIconId icon) = 0;
};

TrayService* setTrayService(TrayService* service);
TrayService* trayService(); // may be null: no icons

// Test double, installed for its lifetime.
class FakeTray : public TrayService {
  public:
    struct Icon {
        TrayPicture picture;
        Text tip;
        TrayHandler handler;
    };

    TrayIconId addIcon(const TrayPicture& picture, TextView tip, TrayHandler handler) override;
    void setTip(TrayIconId icon, TextView tip) override;
    void removeIcon(TrayIconId icon) override;

    // The messages a user's action delivers, in the desktop's order: a double click is two
    // left-button releases and then the double click.
    void leftClick(TrayIconId icon);
    void doubleClick(TrayIconId icon);
    void middleClick(TrayIconId icon);
    void rightClick(TrayIconId icon);

    std::map<TrayIconId, Icon> icons;
    std::vector<Text> removedPictures; // names, in the order the icons were removed

  private:
    void deliver(TrayIconId icon, long message);
    TrayIconId next_ = 1;
    ScopedService<TrayService> installed_{setTrayService, this};
};

} // namespace kv::platform
