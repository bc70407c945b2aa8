// The tools the typing application opens by number (the Tools menu's item index, the top-tool
// choice, the tray menu): the captions in menu order and the service that shows a tool's window.
// The tool windows stand above the typing side, so the program's links install that service.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"

#include <array>

namespace kv::typing {

// The tools by their Tools menu number, as settings and the top-tool choice store it; 3, 8 and 14
// are separators.
enum class ToolNumber : long {
    TamilFontsConverter = 1,
    SanskritTamilColorizer = 2,
    NeoTransliterator = 4,
    AutoTransliterator = 5,
    ReverseTransliterator = 6,
    DualScreenTransliterator = 7,
    FontsViewer = 9,
    TurboFontsViewer = 10,
    FontsAndStylesInfo = 11,
    UnicodeFontsViewer = 12,
    AllUnicodeCharactersViewer = 13,
    UrlNormalizer = 15,
};

// Items 1 to 15 of the Tools menu, in ToolNumber order with the separators.
inline constexpr std::array<const char16_t*, 15> ToolMenuCaptions = {u"Tamil Fonts Converter",
                                                                     u"Sanskrit Tamil Colorizer",
                                                                     u"-",
                                                                     u"Neo Transliterator ",
                                                                     u"Auto Transliterator",
                                                                     u"Reverse Transliterator",
                                                                     u"Dual Screen Transliterator",
                                                                     u"-",
                                                                     u"Fonts Viewer",
                                                                     u"Turbo Fonts Viewer",
                                                                     u"Fonts and Styles Info",
                                                                     u"Unicode Fonts Viewer",
                                                                     u"All Unicode Characters Viewer",
                                                                     u"-",
                                                                     u"URL Normalizer"};

// The caption of Tools menu item n (1 to 15), else empty.
Text toolCaption(long toolNumber);
bool isToolSeparator(long toolNumber);

class ToolWindows {
  public:
    virtual ~ToolWindows() = default;
    // Shows the tool's window modeless, without owner, creating it when needed; false when the
    // number names no tool (a separator, a number out of range, a tool not built).
    virtual bool showTool(long toolNumber) = 0;
    // The Windows-1252 table window of the Help menu's Technical item.
    virtual void showWin1252Table() = 0;
    // Before the program ends and anything else closes: each window holding work not saved asks
    // about it and closes. False when the user cancelled: every window is then as it was.
    virtual bool closeWindowsWithUnsavedWork() { return true; }
};

ToolWindows* setToolWindows(ToolWindows* windows);
ToolWindows* toolWindows(); // may be null: nothing opens

} // namespace kv::typing
