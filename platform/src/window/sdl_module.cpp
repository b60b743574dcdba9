// The window and the speaker are SDL's, and SDL with the libraries it pulls in
// is loaded only when a program first opens one of them: a program that never
// does keeps its memory and start-up to itself.
#include <dlfcn.h>

#include <string>

#include "sdl_screen.h"
#include "sound/speaker.h"

namespace pc::detail {
namespace {

// The module, loaded once; nullptr with the reason in `error` when it can't be.
void* sdl_module(std::string& error) {
    static std::string why;
    static void* const handle = [] {
        void* h = ::dlopen(PC_SDL_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (!h) why = ::dlerror();
        return h;
    }();
    if (!handle) error = "the window support " PC_SDL_MODULE " can't be loaded: " + why;
    return handle;
}

template <typename Function>
Function* entry(const char* name, std::string& error) {
    void* module = sdl_module(error);
    if (!module) return nullptr;
    void* symbol = ::dlsym(module, name);
    if (!symbol) error = std::string("the window support lacks ") + name;
    return reinterpret_cast<Function*>(symbol);
}

}  // namespace

std::unique_ptr<SdlScreen> SdlScreen::open(std::string& error) {
    auto* open_screen = entry<decltype(pc_sdl_open_screen)>("pc_sdl_open_screen", error);
    return std::unique_ptr<SdlScreen>(open_screen ? open_screen(error) : nullptr);
}

std::unique_ptr<Speaker> Speaker::open() {
    std::string ignored;   // no speaker: the program runs silent, and says nothing
    auto* open_speaker = entry<decltype(pc_sdl_open_speaker)>("pc_sdl_open_speaker", ignored);
    return std::unique_ptr<Speaker>(open_speaker ? open_speaker() : nullptr);
}

}  // namespace pc::detail
