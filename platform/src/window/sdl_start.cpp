#include "sdl_start.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace pc::detail {
namespace {

// Every part of SDL connects to the session bus when it starts (for the
// screen saver and input methods). With no bus named in the environment and
// none at its standard place, the bus library starts a helper process to look
// for one on the display, which costs milliseconds at every start and, where
// it finds none, may leave a new bus running. Naming the standard place makes
// the connection fail at once instead; SDL works on without a bus.
void no_bus_search() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && *runtime ? std::string(runtime) : "/run/user/" + std::to_string(getuid());
    const std::string standard = folder + "/bus";
    if (::access(standard.c_str(), F_OK) == 0) return;   // the library finds it there itself
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + standard).c_str(), 0);
}

}  // namespace

void prepare_sdl() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    no_bus_search();
}

}  // namespace pc::detail
