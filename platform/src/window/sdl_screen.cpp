#include "sdl_screen.h"

namespace pc::detail {

struct SdlScreen::Impl {};

std::unique_ptr<SdlScreen> SdlScreen::open(std::string& error) {
    error = "no window support built";
    return nullptr;
}

SdlScreen::~SdlScreen() = default;
void SdlScreen::show(const Model&) {}
bool SdlScreen::pump(std::vector<KeyCode>&, int) { return true; }
int SdlScreen::event_fd() const { return -1; }

}  // namespace pc::detail
