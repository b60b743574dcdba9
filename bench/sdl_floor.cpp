// The floor of a window's first screen: a bare SDL2 program that opens a
// 640 x 480 window on the display, presents one frame and waits for the
// window to be closed. Its start-up and resident size are what any program
// showing such a window pays. It presents the cheapest way SDL has, through
// the window's own pixel buffer rather than an OpenGL texture (whose software
// renderer starts a thread a core), as the window presenter does.
#define SDL_MAIN_HANDLED
#include <SDL.h>

int main() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 170));
    SDL_UpdateWindowSurface(window);
    for (SDL_Event event; SDL_WaitEvent(&event) && event.type != SDL_QUIT;) {
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
