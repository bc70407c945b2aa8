/*
 * Maps Tools menu numbers to captions and keeps the installed ToolWindows service in a slot.
 * Number 1 is ToolMenuCaptions[0]; numbers outside 1..15 give an empty caption, which
 * isToolSeparator does not count as a separator.
 */
#include "typing/tool_launcher.h"

namespace kv::typing {

namespace {
ServiceSlot<ToolWindows> g_tools{u"tool windows"};
}

Text toolCaption(long toolNumber) {
    if (toolNumber < 1 || toolNumber > long(ToolMenuCaptions.size())) return {};
    return ToolMenuCaptions[std::size_t(toolNumber - 1)];
}

bool isToolSeparator(long toolNumber) {
    return toolCaption(toolNumber) == u"-";
}

ToolWindows* setToolWindows(ToolWindows* windows) {
    return g_tools.install(windows);
}

ToolWindows* toolWindows() {
    return g_tools.getOrReport();
}

} // namespace kv::typing
