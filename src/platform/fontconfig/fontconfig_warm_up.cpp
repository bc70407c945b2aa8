#include "platform/fontconfig/fontconfig_warm_up.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace kv::platform {

FontconfigWarmUp::FontconfigWarmUp() {
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: the configuration loads on first use, as without the warm-up.
    }
}

FontconfigWarmUp::~FontconfigWarmUp() {
    wait();
}

void FontconfigWarmUp::wait() {
    if (thread_.joinable()) thread_.join();
}

} // namespace kv::platform
