// The file descriptor of a window's display connection.
#pragma once

#include <SDL.h>

namespace pc::detail {

// The X11 connection's descriptor when `window` lives on an X11 display, else -1.
int display_fd(SDL_Window* window);

}  // namespace pc::detail
