// SDL keyboard events turned into keyboard codes: printable characters from
// text input (so the layout and dead keys are the desktop's own), special keys
// and Ctrl or Alt combinations from key presses.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "core/keys.h"

namespace pc::detail {

class SdlKeyDecoder {
public:
    // Appends the codes `event` stands for; events other than key presses and
    // text input give none.
    void feed(const SDL_Event& event, std::vector<KeyCode>& out);

private:
    // The letter of a Ctrl or Alt combination just taken as a whole key: the
    // text input of that letter that SDL may send right after it, for the
    // same press, is not a second key.
    char swallow_letter_ = 0;
};

// The code of a key press that does not come as text, or nullopt.
std::optional<KeyCode> special_key(SDL_Keycode sym, std::uint16_t mod);

}  // namespace pc::detail
