/*
 * Keeps the optional tray service in a slot and gives the fake tray its behaviour: icons live in a
 * map under ids counted from 1, and each simulated click becomes the message sequence the desktop
 * sends, delivered to the icon's handler.
 */
#include "platform/tray.h"

namespace kv::platform {

namespace {
// Optional: a tray routine that cannot run is skipped without a message.
ServiceSlot<TrayService> g_tray{u"tray", SlotUse::Optional};
} // namespace

TrayService* setTrayService(TrayService* service) {
    return g_tray.install(service);
}

TrayService* trayService() {
    return g_tray.get();
}

TrayIconId FakeTray::addIcon(const TrayPicture& picture, TextView tip, TrayHandler handler) {
    // Ids are never reused, even after removal, so a stale id finds no icon.
    TrayIconId id = next_++;
    icons[id] = Icon{picture, Text(tip), std::move(handler)};
    return id;
}

void FakeTray::setTip(TrayIconId icon, TextView tip) {
    if (auto it = icons.find(icon); it != icons.end()) it->second.tip = Text(tip);
}

void FakeTray::removeIcon(TrayIconId icon) {
    if (auto it = icons.find(icon); it != icons.end()) {
        removedPictures.push_back(it->second.picture.name);
        icons.erase(it);
    }
}

void FakeTray::deliver(TrayIconId icon, long message) {
    auto it = icons.find(icon);
    // Unknown or removed icons and icons without a handler receive nothing.
    if (it == icons.end() || !it->second.handler) return;
    // The copy matters because removeIcon erases the map entry, which would destroy the handler
    // during its own call.
    TrayHandler handler = it->second.handler; // the handler may remove its own icon
    handler(message);
}

void FakeTray::leftClick(TrayIconId icon) {
    deliver(icon, TrayLeftButtonUp);
}

void FakeTray::doubleClick(TrayIconId icon) {
    deliver(icon, TrayLeftButtonUp);
    deliver(icon, TrayLeftButtonUp);
    deliver(icon, TrayLeftDoubleClick);
}

void FakeTray::middleClick(TrayIconId icon) {
    deliver(icon, TrayMiddleButtonDown);
}

void FakeTray::rightClick(TrayIconId icon) {
    deliver(icon, TrayRightButtonUp);
}

} // namespace kv::platform
