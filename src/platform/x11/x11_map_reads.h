// Which clients have read the keyboard map since a key code of ours was remapped. An application
// looks a press up in its own copy of the map, which it reads again when told of a remap; the X
// library drops a remap it is told of while it is reading the map already, until it handles that
// notice in its turn, so a toolkit that looks keys up as it takes them from the connection (Tk)
// may look a press that came with the notice up in the old map. The first press of a remapped key
// code therefore waits (briefly, counted from the remap) until the application with the focus has
// read the map since.
//
// The X server's RECORD extension tells, in the order the server handles them, our remaps and the
// other clients' reads; this keeps the count per key code. Plain data, no X.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

namespace kv::platform::x11 {

class MapReads {
  public:
    using Clock = std::chrono::steady_clock;

    // A remap of ours of the key code went to the server.
    void sent(std::uint8_t keycode, Clock::time_point at) {
        Code& c = codes_[keycode];
        ++c.sent;
        c.remappedAt = at;
        c.firstPressWaits = true;
        c.readBy.clear();
    }
    // The server did a remap of ours of key codes [first, first + count).
    void seen(unsigned first, unsigned count) {
        forCodes(first, count, [](Code& c) {
            if (c.seen < c.sent) ++c.seen;
        });
    }
    // A client read key codes [first, first + count) of the map: after every remap of ours sent, it
    // has them as they are now.
    void read(std::uint32_t client, unsigned first, unsigned count) {
        forCodes(first, count, [&](Code& c) {
            if (c.seen == c.sent && std::find(c.readBy.begin(), c.readBy.end(), client) == c.readBy.end())
                c.readBy.push_back(client);
        });
    }
    bool readSince(std::uint8_t keycode, std::uint32_t client) const {
        const Code& c = codes_[keycode];
        return std::find(c.readBy.begin(), c.readBy.end(), client) != c.readBy.end();
    }
    // Remapped, and not pressed since.
    bool firstPressWaits(std::uint8_t keycode) const { return codes_[keycode].firstPressWaits; }
    void pressed(std::uint8_t keycode) { codes_[keycode].firstPressWaits = false; }
    Clock::time_point remappedAt(std::uint8_t keycode) const { return codes_[keycode].remappedAt; }

  private:
    struct Code {
        unsigned sent = 0;
        unsigned seen = 0;
        bool firstPressWaits = false;
        Clock::time_point remappedAt{};
        std::vector<std::uint32_t> readBy;
    };
    template <class F> void forCodes(unsigned first, unsigned count, F f) {
        for (unsigned kc = first; kc < first + count && kc < codes_.size(); ++kc)
            f(codes_[kc]);
    }
    std::array<Code, 256> codes_{};
};

} // namespace kv::platform::x11
