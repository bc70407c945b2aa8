// Which applications have read the keyboard map since a ring key code was remapped: the requests
// that read it (and our own remaps), recorded by the X server's RECORD extension in the order the
// server handles them, on a connection of our own, and counted in MapReads (x11_map_reads.h).
#pragma once

#include "platform/x11/x11_display_errors.h"
#include "platform/x11/x11_map_reads.h"

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <chrono>
#include <cstdint>

namespace kv::platform::x11 {

// How long after a remap its key code's first press may wait for the application with the focus to
// read the keyboard map (the keyboard is held meanwhile): an application that keeps up reads it
// within a few milliseconds.
inline constexpr auto MapReadWait = std::chrono::milliseconds(60);

class MapReaders {
  public:
    MapReaders() = default;
    MapReaders(const MapReaders&) = delete;
    MapReaders& operator=(const MapReaders&) = delete;

    // Watches the readers of the map of the display `errors` notes the errors of, where it has
    // RECORD (else nothing is watched, and nothing waited for); `ownClient`: this connection's own
    // part of ids, whose remaps are ours.
    void watch(DisplayErrors& errors, int xkbOpcode, std::uint32_t ownClient);
    void stop();
    bool watching() const { return recordDisplay_ != nullptr; }
    // Takes in what the server has done since (the map read, remaps of ours done).
    void pump();

    // A remap of ours of the key code went to the server.
    void sent(std::uint8_t keycode, MapReads::Clock::time_point at) { reads_.sent(keycode, at); }
    // Remapped, and not pressed since.
    bool firstPressWaits(std::uint8_t keycode) const { return reads_.firstPressWaits(keycode); }
    void pressed(std::uint8_t keycode) { reads_.pressed(keycode); }
    // Before a remapped ring code's first press: until `client`, the application with the focus, has
    // read the map since the remap, at most MapReadWait after the remap.
    void awaitMapRead(std::uint8_t keycode, std::uint32_t client);
    // The presses that came within MapReadWait of their key code's remap, and those of them that
    // went on because the client had read the map (the others ran the wait out).
    struct Waits {
        std::size_t begun = 0;
        std::size_t endedByRead = 0;
    };
    const Waits& waits() const { return waits_; }

  private:
    static void recorded(XPointer closure, XRecordInterceptData* data);

    MapReads reads_;
    Waits waits_;
    Display* display_ = nullptr;
    int xkbOpcode_ = 0;
    std::uint32_t ownClient_ = 0;
    // RECORD's connection, and its context on the display.
    Display* recordDisplay_ = nullptr;
    unsigned long recordContext_ = 0;
};

} // namespace kv::platform::x11
