// The window and the speaker are SDL's, and SDL with the libraries it pulls in
// is loaded only when a program first opens one of them: a program that never
// does keeps its memory and start-up to itself.
//
// The module is found relative to the program's own file, PC_SDL_MODULE being
// its path from the program's folder: the build tree and every installation
// lay the two out alike, so a program runs from wherever it was put with its
// module beside it.
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "sdl_screen.h"
#include "sound/speaker.h"

namespace pc::detail {
namespace {

// The module's path, from the program's own file; empty with the reason in
// `why` when the program can't tell where it is.
std::string module_path(std::string& why) {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) {
        why = "the program can't tell where its own file is (/proc/self/exe: " + failed.message() + ")";
        return {};
    }
    return (program.parent_path() / PC_SDL_MODULE).lexically_normal().string();
}

// The module, loaded once; nullptr with the reason in `error` when it can't be.
void* sdl_module(std::string& error) {
    static std::string why;
    static void* const handle = [] {
        const std::string path = module_path(why);
        if (path.empty()) return static_cast<void*>(nullptr);
        void* h = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (h) return h;
        const std::string reason = ::dlerror();
        std::error_code ignored;
        why = std::filesystem::exists(path, ignored)
                  ? "the window support " + path + " can't be loaded: " + reason
                  : "the window support " + path + " is missing (it is installed with the programs, beside them)";
        return h;
    }();
    if (!handle) error = why;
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
