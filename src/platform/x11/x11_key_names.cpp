#include "platform/x11/x11_key_names.h"

#include "platform/key_names.h"

#include <X11/keysym.h>

#include <algorithm>
#include <iterator>

namespace kv::platform::x11 {

namespace {

struct KeysymKey {
    std::uint32_t keysym;
    std::uint16_t vk;
};

// Keys outside the runs of letters, digits, function keys and the keypad digits.
constexpr KeysymKey kKeys[] = {
    {XK_BackSpace, 8},
    {XK_Tab, 9},
    {XK_ISO_Left_Tab, 9},
    {XK_Return, 13},
    {XK_KP_Enter, 13},
    // A line break as Enter gives one (an auto-typer types a text's line feeds with it).
    {XK_Linefeed, 13},
    {XK_Shift_L, 160},
    {XK_Shift_R, 161},
    {XK_Control_L, 162},
    {XK_Control_R, 163},
    {XK_Alt_L, 164},
    {XK_Alt_R, 165},
    {XK_Meta_L, 164},
    {XK_Meta_R, 165},
    {XK_ISO_Level3_Shift, 165},
    {XK_Super_L, 91},
    {XK_Super_R, 92},
    {XK_Menu, 93},
    {XK_Pause, 19},
    {XK_Caps_Lock, 20},
    {XK_Escape, 27},
    {XK_space, 32},
    {XK_Prior, 33},
    {XK_Next, 34},
    {XK_End, 35},
    {XK_Home, 36},
    {XK_Left, 37},
    {XK_Up, 38},
    {XK_Right, 39},
    {XK_Down, 40},
    {XK_Print, 44},
    {XK_Insert, 45},
    {XK_Delete, 46},
    {XK_KP_Multiply, 106},
    {XK_KP_Add, 107},
    {XK_KP_Separator, 108},
    {XK_KP_Subtract, 109},
    {XK_KP_Decimal, 110},
    {XK_KP_Divide, 111},
    {XK_KP_Prior, 33},
    {XK_KP_Next, 34},
    {XK_KP_End, 35},
    {XK_KP_Home, 36},
    {XK_KP_Left, 37},
    {XK_KP_Up, 38},
    {XK_KP_Right, 39},
    {XK_KP_Down, 40},
    {XK_KP_Insert, 45},
    {XK_KP_Delete, 46},
    {XK_KP_Begin, 12},
    {XK_Num_Lock, 144},
    {XK_Scroll_Lock, 145},
    {XK_semicolon, 186},
    {XK_equal, 187},
    {XK_comma, 188},
    {XK_minus, 189},
    {XK_period, 190},
    {XK_slash, 191},
    {XK_grave, 192},
    {XK_bracketleft, 219},
    {XK_backslash, 220},
    {XK_bracketright, 221},
    {XK_apostrophe, 222},
    {XK_less, 226},
    {XK_Sys_Req, 44},
    {XK_Clear, 12},
    {XK_Cancel, 3},
    {XK_Help, 47},
    {XK_Execute, 43},
    {XK_Select, 41},
    {XK_Mode_switch, 165},
};

} // namespace

std::uint16_t virtualKeyOfKeysym(std::uint32_t keysym) {
    if (keysym >= XK_a && keysym <= XK_z) return std::uint16_t(keysym - XK_a + vk::A);
    if (keysym >= XK_A && keysym <= XK_Z) return std::uint16_t(keysym);
    if (keysym >= XK_0 && keysym <= XK_9) return std::uint16_t(keysym);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return std::uint16_t(vk::Numpad0 + keysym - XK_KP_0);
    if (keysym >= XK_F1 && keysym <= XK_F24) return std::uint16_t(112 + keysym - XK_F1);
    const auto it = std::find_if(std::begin(kKeys), std::end(kKeys),
                                 [&](const KeysymKey& k) { return k.keysym == keysym; });
    return it == std::end(kKeys) ? 0 : it->vk;
}

std::uint32_t keysymOfCodePoint(char32_t codePoint) {
    if ((codePoint >= 0x20 && codePoint <= 0x7E) || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return codePoint;
    return 0x1000000 + std::uint32_t(codePoint);
}

char32_t codePointOfKeysym(std::uint32_t keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return char32_t(keysym);
    if (keysym >= 0x1000100 && keysym <= 0x110FFFF) return char32_t(keysym - 0x1000000);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return char32_t(U'0' + (keysym - XK_KP_0));
    if (keysym == XK_KP_Space) return U' ';
    return 0;
}

} // namespace kv::platform::x11
