/*
 * Keeps the one shell service in a named slot, set by setShellService and read by shellService,
 * and checks whether an address is an absolute web address before it is handed to that service.
 */
#include "platform/shell.h"

#include "base/service_slot.h"

namespace kv::platform {

namespace {
ServiceSlot<ShellService> g_shell{u"shell"};
}

ShellService* setShellService(ShellService* service) {
    return g_shell.install(service);
}

ShellService* shellService() {
    return g_shell.getOrReport();
}

bool isWebAddress(TextView url) {
    Text lower = toLowerAscii(url.substr(0, 8));
    std::size_t rest;
    if (startsWith(lower, u"https://"))
        rest = 8;
    else if (startsWith(lower, u"http://"))
        rest = 7;
    else
        return false;
    if (url.size() <= rest) return false;
    for (char16_t c : url)
        if (c < 0x21 || c == 0x7F) return false; // no spaces or control characters inside an address
    return true;
}

} // namespace kv::platform
