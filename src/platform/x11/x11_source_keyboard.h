// The keyboard device the user's keys come from, which the program's keys go in through (README.md,
// the life of one key, step 6). The core keyboard is a master device whose keys come from its slave
// devices (each physical keyboard, XTest's own keyboard); each time the slave its keys come from
// changes, the X server gives the master that slave's map and tells every client of a new keyboard,
// which each answers by reading the whole keyboard map again. Keys of ours typed through the slave
// the user's keys came from change no slave.
#pragma once

#include "platform/x11/x11_display_errors.h"

#include <X11/Xlib.h>

#include <array>
#include <map>
#include <memory>

namespace kv::platform::x11 {

class SourceKeyboard {
  public:
    explicit SourceKeyboard(DisplayErrors& errors);
    ~SourceKeyboard();
    SourceKeyboard(const SourceKeyboard&) = delete;
    SourceKeyboard& operator=(const SourceKeyboard&) = delete;

    // A key of the user's came from this slave device (a raw event's source).
    void userKeyFrom(int deviceId);
    // The device is gone, disabled or attached elsewhere: keys of ours go through XTest's device
    // until the user's keys come from another.
    void forget(int deviceId);
    // Types a key of ours through the device the user's keys came from last (XTest's own keyboard
    // when they came from it, or none came yet); a key's release goes through the device its press
    // went through, which alone holds it down (a key of the user's, through theirs).
    void fakeKey(KeyCode keycode, bool up);
    // Closes the devices opened, before the connection closes.
    void close();

  private:
    struct Opened;
    // The device opened for XTest (none: XTest's own keyboard, or one that could not be opened).
    Opened* open(int deviceId);
    void fakeOn(int deviceId, KeyCode keycode, bool up);

    DisplayErrors& errors_;
    int current_ = 0;
    std::map<int, std::unique_ptr<Opened>> opened_;
    // The device each key code of ours held down was pressed through (-1: none of ours is down).
    std::array<int, 256> pressedOn_;
};

} // namespace kv::platform::x11
