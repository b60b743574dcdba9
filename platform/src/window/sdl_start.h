// What the window and the speaker both set before they start a part of SDL.
#pragma once

namespace pc::detail {

// Ctrl+C and SIGTERM stay the program's own, and SDL's start does without a
// search for a session bus that can't succeed.
void prepare_sdl();

}  // namespace pc::detail
