// The names of X keysyms in the keyboard service's texts (see nom_keysym in clavier_x11_carte.h).
#include "plateforme/clavier_x11_carte.h"

#include "config/texte.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <string>
#include <unordered_map>

namespace tam_plateforme::x11 {

namespace {

const std::unordered_map<unsigned long, std::string_view>& mots() {
    static const std::unordered_map<unsigned long, std::string_view> table = {
        {XK_Control_L, "ctrl"}, {XK_Control_R, "ctrl"}, {XK_Shift_L, "shift"}, {XK_Shift_R, "shift"},
        {XK_Alt_L, "alt"}, {XK_Alt_R, "alt"}, {XK_Meta_L, "alt"}, {XK_Meta_R, "alt"},
        {XK_Super_L, "windows"}, {XK_Super_R, "windows"}, {XK_Hyper_L, "hyper"}, {XK_Hyper_R, "hyper"},
        {XK_ISO_Level3_Shift, "alt gr"}, {XK_ISO_Level3_Latch, "alt gr"}, {XK_Mode_switch, "alt gr"},
        {XK_Caps_Lock, "caps lock"}, {XK_Num_Lock, "num lock"}, {XK_Scroll_Lock, "scroll lock"},
        {XK_Return, "enter"}, {XK_Escape, "esc"}, {XK_Tab, "tab"}, {XK_ISO_Left_Tab, "tab"},
        {XK_BackSpace, "backspace"}, {XK_space, "space"}, {XK_Delete, "delete"}, {XK_Insert, "insert"},
        {XK_Home, "home"}, {XK_End, "end"}, {XK_Prior, "page up"}, {XK_Next, "page down"},
        {XK_Up, "up"}, {XK_Down, "down"}, {XK_Left, "left"}, {XK_Right, "right"},
        {XK_Print, "print screen"}, {XK_Sys_Req, "sys req"}, {XK_Pause, "pause"}, {XK_Break, "break"},
        {XK_Menu, "menu"}, {XK_Clear, "clear"}, {XK_Help, "help"},
        {XK_KP_Enter, "num enter"}, {XK_KP_Add, "num plus"}, {XK_KP_Subtract, "num -"},
        {XK_KP_Multiply, "num *"}, {XK_KP_Divide, "num /"}, {XK_KP_Decimal, "num ."},
        {XK_KP_Separator, "num ,"}, {XK_KP_Equal, "num ="}, {XK_KP_Space, "space"}, {XK_KP_Tab, "tab"},
        // Without num lock the keypad types the moves of the editing keys, and is named like them.
        {XK_KP_Home, "home"}, {XK_KP_End, "end"}, {XK_KP_Up, "up"}, {XK_KP_Down, "down"},
        {XK_KP_Left, "left"}, {XK_KP_Right, "right"}, {XK_KP_Prior, "page up"}, {XK_KP_Next, "page down"},
        {XK_KP_Insert, "insert"}, {XK_KP_Delete, "delete"}, {XK_KP_Begin, "clear"},
        // Dead keys type their accent alone when followed by a space: they are named by it.
        {XK_dead_grave, "`"}, {XK_dead_acute, "´"}, {XK_dead_circumflex, "^"}, {XK_dead_tilde, "~"},
        {XK_dead_diaeresis, "¨"}, {XK_dead_cedilla, "¸"}, {XK_dead_abovering, "°"}, {XK_dead_macron, "¯"},
        {XK_dead_caron, "ˇ"}, {XK_dead_breve, "˘"}, {XK_dead_abovedot, "˙"}, {XK_dead_doubleacute, "˝"},
        {XK_dead_ogonek, "˛"},
    };
    return table;
}

} // namespace

std::string nom_keysym(unsigned long keysym) {
    if (keysym == NoSymbol) return {};
    if (const auto it = mots().find(keysym); it != mots().end()) return std::string(it->second);
    // Appended rather than "f" + number: GCC 12 sees a false overlap in the latter at -O2.
    if (keysym >= XK_F1 && keysym <= XK_F35) return std::string("f").append(std::to_string(keysym - XK_F1 + 1));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return std::string("num ").append(std::to_string(keysym - XK_KP_0));
    const char32_t point = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
    const bool controle = point < 0x20 || (point >= 0x7F && point < 0xA0);
    if (point != 0 && !controle) return tam_texte::en_utf8(std::u32string(1, point));
    const char* nom_x = XKeysymToString(keysym);
    return nom_x != nullptr ? tam_texte::minuscules(nom_x) : std::string();
}

} // namespace tam_plateforme::x11
