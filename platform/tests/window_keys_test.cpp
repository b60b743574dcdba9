// SDL keyboard events to keyboard codes, with hand-made events: no display needed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "window/sdl_keys.h"

namespace pc::detail {
namespace {

// Only the symbol and modifiers are filled in; the scancode stays zero, so the expected codes have
// to follow from the symbol.
SDL_Event press(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

// Text input as SDL gives it: UTF-8, whatever the build's narrow character set.
SDL_Event text(const char8_t* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Copying one byte less than the array holds leaves its last zero in place, so the text stays
    // terminated; anything longer would be cut.
    std::strncpy(event.text.text, reinterpret_cast<const char*>(utf8), sizeof event.text.text - 1);
    return event;
}

// Events are fed in order and must give exactly these codes. The high byte is the key's scan code
// and the low byte its character: 0x1E61 is key 0x1E with "a" (0x61). Function keys and arrows
// have a zero low byte, and characters without a key of their own, such as Cyrillic, a zero high
// byte.
struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<KeyCode> codes;
};

TEST(SdlKeyDecoder, EventsBecomeTheKeyboardsCodes) {
    // Several cases pair a key press with the text it produces, and the pair must give one code:
    // Alt+X gives 0x2D00 and its "x" is dropped. Text that belongs to another key is kept, as the
    // "d" after Ctrl+C shows. One text event may hold several characters, each with its own code,
    // and characters outside the code page give none.
    const std::vector<Case> cases = {
        {"F1", {press(SDLK_F1)}, {0x3B00}},
        {"F10", {press(SDLK_F10)}, {0x4400}},
        {"F11", {press(SDLK_F11)}, {0x8500}},
        {"Shift+F12", {press(SDLK_LSHIFT, KMOD_LSHIFT), press(SDLK_F12, KMOD_LSHIFT)}, {0x8800}},
        {"Ctrl+F10", {press(SDLK_F10, KMOD_RCTRL)}, {0x6700}},
        {"Alt+F4", {press(SDLK_F4, KMOD_LALT)}, {0x6B00}},
        {"Alt wins over Shift", {press(SDLK_F12, KMOD_LALT | KMOD_LSHIFT)}, {0x8C00}},
        {"arrows", {press(SDLK_UP), press(SDLK_DOWN), press(SDLK_LEFT), press(SDLK_RIGHT)},
         {0x4800, 0x5000, 0x4B00, 0x4D00}},
        {"paging", {press(SDLK_PAGEUP), press(SDLK_PAGEDOWN), press(SDLK_HOME), press(SDLK_END)},
         {0x4900, 0x5100, 0x4700, 0x4F00}},
        {"Ins Del", {press(SDLK_INSERT), press(SDLK_DELETE)}, {0x5200, 0x5300}},
        {"Enter, also on the keypad", {press(SDLK_RETURN), press(SDLK_KP_ENTER)}, {0x1C0D, 0x1C0D}},
        {"Esc Backspace Tab", {press(SDLK_ESCAPE), press(SDLK_BACKSPACE), press(SDLK_TAB)}, {0x011B, 0x0E08, 0x0F09}},
        {"Shift+Tab", {press(SDLK_TAB, KMOD_RSHIFT)}, {0x0F00}},
        {"a letter counts once", {press(SDLK_a), text(u8"a")}, {0x1E61}},
        {"shifted letter", {press(SDLK_a, KMOD_LSHIFT), text(u8"A")}, {0x1E41}},
        {"space", {press(SDLK_SPACE), text(u8" ")}, {0x3920}},
        {"digits and signs", {text(u8"1"), text(u8"-"), text(u8"?")}, {0x0231, 0x0C2D, 0x353F}},
        {"Ctrl+C", {press(SDLK_c, KMOD_LCTRL)}, {0x2E03}},
        {"Ctrl+Z", {press(SDLK_z, KMOD_RCTRL)}, {0x2C1A}},
        {"Alt+X with its text counts once", {press(SDLK_x, KMOD_LALT), text(u8"x")}, {0x2D00}},
        {"Cyrillic comes as text alone", {text(u8"яЖ")}, {0x00EF, 0x0086}},
        {"box drawing typed", {text(u8"╔")}, {0x00C9}},
        {"text after Enter is kept", {press(SDLK_RETURN), text(u8"я")}, {0x1C0D, 0x00EF}},
        {"text after a letter combination, of another key", {press(SDLK_c, KMOD_LCTRL), text(u8"d")},
         {0x2E03, 0x2064}},
        {"outside the code page", {text(u8"€ü")}, {}},
        {"a symbol glyph typed is no control key", {text(u8"☺")}, {}},
        {"modifiers alone", {press(SDLK_LSHIFT, KMOD_LSHIFT), press(SDLK_LCTRL, KMOD_LCTRL)}, {}},
        {"keypad digits come as text", {press(SDLK_KP_5, KMOD_NUM), text(u8"5")}, {0x0635}},
        {"right Alt types the layout's own characters", {press(SDLK_e, KMOD_RALT), text(u8"€")}, {}},
    };
    for (const auto& c : cases) {
        // A decoder remembers earlier presses to recognise their text, so each case needs a new
        // one, or a press ending one case could swallow text in the next.
        SdlKeyDecoder decoder;
        std::vector<KeyCode> codes;
        // Codes gather in one vector over the whole case, so their order is checked too.
        for (const auto& event : c.events) decoder.feed(event, codes);
        EXPECT_EQ(codes, c.codes) << c.name;
    }
}

}  // namespace
}  // namespace pc::detail
