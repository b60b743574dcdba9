/*
 * Every event goes through feed, which passes key presses to special_key and text input to
 * append_text; both results land in the caller's vector in order of arrival. A press that
 * special_key does not claim adds nothing, since its character is left to arrive as text. The
 * pending letter is the one thing remembered between events, so a decoder has to be fed the events
 * in the order SDL gives them.
 */
#include "sdl_keys.h"

#include <array>
#include <utility>

#include "core/cp866.h"

namespace pc::detail {
namespace {

// Looked up by key alone, so Ctrl+Left gives the same code as Left.
constexpr std::array<std::pair<SDL_Keycode, KeyCode>, 14> kPlainKeys = {{
    {SDLK_UP, key::Up},         {SDLK_DOWN, key::Down},       {SDLK_LEFT, key::Left},
    {SDLK_RIGHT, key::Right},   {SDLK_PAGEUP, key::PgUp},     {SDLK_PAGEDOWN, key::PgDn},
    {SDLK_HOME, key::Home},     {SDLK_END, key::End},         {SDLK_INSERT, key::Ins},
    {SDLK_DELETE, key::Del},    {SDLK_RETURN, key::Enter},    {SDLK_KP_ENTER, key::Enter},
    {SDLK_ESCAPE, key::Esc},    {SDLK_BACKSPACE, key::Backspace},
}};

// With several modifiers held one wins, Alt before Ctrl before Shift: Ctrl+Shift+F5 counts as
// Ctrl+F5.
Modifier modifier_of(std::uint16_t mod) {
    if (mod & KMOD_ALT) return Modifier::Alt;
    if (mod & KMOD_CTRL) return Modifier::Ctrl;
    if (mod & KMOD_SHIFT) return Modifier::Shift;
    return Modifier::None;
}

std::optional<KeyCode> letter_key(SDL_Keycode sym, std::uint16_t mod) {
    if (sym < SDLK_a || sym > SDLK_z) return std::nullopt;
    const char upper = static_cast<char>('A' + (sym - SDLK_a));
    // Right Alt is left alone: on many layouts it types characters of its own.
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT)) return ctrl_letter(upper);
    if ((mod & KMOD_LALT) && !(mod & KMOD_CTRL)) return alt_letter(upper);
    return std::nullopt;
}

void append_text(const char* utf8, std::vector<KeyCode>& out) {
    const std::string_view text(utf8);
    for (std::size_t pos = 0; pos < text.size();) {
        const auto code = next_utf8(text, pos);
        if (!code) return;
        // Control codes come from key presses only; ☺ and its like typed as text are not Ctrl keys.
        if (const auto byte = unicode_to_cp866(*code); byte && *byte >= 0x20) out.push_back(typed_char(*byte));
    }
}

}  // namespace

std::optional<KeyCode> special_key(SDL_Keycode sym, std::uint16_t mod) {
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return function_key(static_cast<int>(sym - SDLK_F1) + 1, modifier_of(mod));
    if (sym == SDLK_TAB) return (mod & KMOD_SHIFT) ? key::ShiftTab : key::Tab;
    for (const auto& [plain, code] : kPlainKeys)
        if (plain == sym) return code;
    return letter_key(sym, mod);
}

void SdlKeyDecoder::feed(const SDL_Event& event, std::vector<KeyCode>& out) {
    // Cleared by an event of whatever type, so the letter can be swallowed only in the very next
    // event fed.
    const char swallow = std::exchange(swallow_letter_, 0);
    if (event.type == SDL_KEYDOWN) {
        const SDL_Keysym& keysym = event.key.keysym;
        if (const auto code = special_key(keysym.sym, keysym.mod)) {
            out.push_back(*code);
            if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) swallow_letter_ = static_cast<char>(keysym.sym);
        }
    } else if (event.type == SDL_TEXTINPUT) {
        const char* text = event.text.text;
        // Setting bit 0x20 folds a capital onto the small letter kept: 'X' (0x58) becomes 'x'
        // (0x78). Longer text is never swallowed.
        const bool same_letter = swallow && (text[0] | 0x20) == swallow && text[1] == 0;
        if (!same_letter) append_text(text, out);
    }
}

}  // namespace pc::detail
