// The dual screen transliterator's update: the Tanglish pane's first characters converted by the
// hidden auto transliteration window, followed by a space and the pane's whole length; and the
// way updates are run while one may still be serving the message loop.
#pragma once

#include "base/text.h"

#include <cstddef>

namespace kv::translit {

// The update converts at most this many UTF-16 units of the Tanglish pane.
inline constexpr std::size_t DualScreenLimit = 2000;

// What the update converts of the Tanglish pane's text.
TextView dualScreenInput(TextView tanglish);
// The Tamil pane's text: the conversion, a space and the Tanglish pane's whole length.
Text dualScreenOutput(TextView tamil, std::size_t tanglishLength);

// Runs an update that may serve the message loop, so that the changes arriving meanwhile neither
// start a nested update nor are lost: each only marks that one more update must follow, and the
// update runs again once it has finished, as often as changes came.
class CoalescedUpdates {
  public:
    // `update` returns false when its window went away while it ran: nothing of this object is
    // touched again then (the object went with the window).
    template <class Update> void request(Update&& update) {
        if (busy_) {
            dirty_ = true;
            return;
        }
        busy_ = true;
        try {
            do {
                dirty_ = false;
                if (!update()) return;
            } while (dirty_);
        } catch (...) {
            busy_ = false;
            throw;
        }
        busy_ = false;
    }
    bool busy() const { return busy_; }

  private:
    bool busy_ = false;
    bool dirty_ = false;
};

} // namespace kv::translit
