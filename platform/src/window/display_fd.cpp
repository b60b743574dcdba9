// Apart from the rest: SDL_syswm.h brings in the X11 headers, whose macros
// (None, Status, Bool...) would clash with names elsewhere.
#include "display_fd.h"

#include <SDL_syswm.h>

namespace pc::detail {

int display_fd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
    return -1;
}

}  // namespace pc::detail
