// Alone in its file: Xlib's internal header defines names that clash with everything else.
#include "platform/x11/x11_resource_mask.h"

#include <X11/Xlibint.h>

namespace kv::platform::x11 {

unsigned long resourceMaskOf(Display* display) {
    return display->resource_mask;
}

unsigned long resourceBaseOf(Display* display) {
    return display->resource_base;
}

} // namespace kv::platform::x11
