// The window and the speaker linked in directly, for the tests and the
// benchmarks of their own code.
#include "sdl_screen.h"
#include "sound/speaker.h"

namespace pc::detail {

std::unique_ptr<SdlScreen> SdlScreen::open(std::string& error) {
    return std::unique_ptr<SdlScreen>(pc_sdl_open_screen(error));
}

std::unique_ptr<Speaker> Speaker::open() { return std::unique_ptr<Speaker>(pc_sdl_open_speaker()); }

}  // namespace pc::detail
