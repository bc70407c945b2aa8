#include "platform/x11/x11_source_keyboard.h"

#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

namespace kv::platform::x11 {

struct SourceKeyboard::Opened {
    XDevice* device = nullptr;
};

SourceKeyboard::SourceKeyboard(DisplayErrors& errors) : errors_(errors) {
    pressedOn_.fill(-1);
}

SourceKeyboard::~SourceKeyboard() = default;

void SourceKeyboard::close() {
    for (auto& [id, opened] : opened_)
        if (opened->device) errors_.withoutErrors([&] { XCloseDevice(errors_.display(), opened->device); });
    opened_.clear();
    current_ = 0;
}

void SourceKeyboard::userKeyFrom(int deviceId) {
    if (deviceId == current_) return;
    current_ = deviceId;
    open(deviceId);
}

void SourceKeyboard::forget(int deviceId) {
    if (current_ == deviceId) current_ = 0;
    for (int& device : pressedOn_)
        if (device == deviceId) device = -1;
    const auto it = opened_.find(deviceId);
    if (it == opened_.end()) return;
    // Closed where it still exists; a device that is gone closes with an error.
    if (it->second->device)
        errors_.withoutErrors([&] { XCloseDevice(errors_.display(), it->second->device); });
    opened_.erase(it);
}

SourceKeyboard::Opened* SourceKeyboard::open(int deviceId) {
    if (deviceId == 0) return nullptr;
    if (const auto it = opened_.find(deviceId); it != opened_.end())
        return it->second->device ? it->second.get() : nullptr;
    Opened* opened = (opened_[deviceId] = std::make_unique<Opened>()).get();
    Display* display = errors_.display();
    // XTest's own keyboard carries this property; its keys go in as XTest types them anyway.
    const Atom xtest = XInternAtom(display, "XTEST Device", True);
    bool isXtest = false;
    errors_.withoutErrors([&] {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (xtest != None && XIGetProperty(display, deviceId, xtest, 0, 1, False, AnyPropertyType, &type,
                                           &format, &items, &after, &data) == Success) {
            isXtest = type != None;
            XFree(data);
        }
    });
    if (!isXtest) {
        XDevice* device = nullptr;
        if (errors_.withoutErrors([&] { device = XOpenDevice(display, XID(deviceId)); }))
            opened->device = device;
        else if (device)
            XFree(device);
    }
    return opened->device ? opened : nullptr;
}

void SourceKeyboard::fakeOn(int deviceId, KeyCode keycode, bool up) {
    const Opened* opened = deviceId != 0 ? open(deviceId) : nullptr;
    if (opened)
        XTestFakeDeviceKeyEvent(errors_.display(), opened->device, keycode, up ? False : True, nullptr, 0,
                                CurrentTime);
    else
        XTestFakeKeyEvent(errors_.display(), keycode, up ? False : True, CurrentTime);
}

void SourceKeyboard::fakeKey(KeyCode keycode, bool up) {
    const int device = up && pressedOn_[keycode] >= 0 ? pressedOn_[keycode] : current_;
    fakeOn(device, keycode, up);
    pressedOn_[keycode] = up ? -1 : current_;
}

} // namespace kv::platform::x11
