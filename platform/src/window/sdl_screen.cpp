#include "sdl_screen.h"

#include <SDL.h>
#include <errno.h>   // program_invocation_short_name
#include <poll.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>

#include "core/dump.h"
#include "display_fd.h"
#include "sdl_keys.h"
#include "sdl_start.h"

namespace pc::detail {
namespace {

constexpr int kMaxScale = 16;
constexpr int kTitleBarAllowance = 48;   // pixels kept free for the title bar

std::string_view env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The refusal, with what was tried when there was something to try.
std::string no_display(bool tried) {
    std::string tried_names;
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (env(name).empty()) continue;
        tried_names += tried_names.empty() ? " (cannot reach " : ", ";
        tried_names += std::string(name) + "=" + std::string(env(name));
    }
    if (tried && !tried_names.empty()) tried_names += ")";
    else tried_names.clear();
    return "no display for a window" + tried_names +
           ": set DISPLAY, or run under xvfb-run, or use PC_BACKEND=terminal or PC_BACKEND=headless";
}

// Which video driver to try: the one SDL_VIDEODRIVER asks for, else the one
// the environment names a display for, so that SDL neither falls back to an
// offscreen window nor prints a failed attempt at the other kind of display.
std::optional<std::string> display_driver() {
    if (!env("SDL_VIDEODRIVER").empty()) return std::string(env("SDL_VIDEODRIVER"));
    const bool x11 = !env("DISPLAY").empty(), wayland = !env("WAYLAND_DISPLAY").empty();
    if (x11 && wayland) return "x11,wayland";
    if (x11) return "x11";
    if (wayland) return "wayland";
    return std::nullopt;
}

// PC_SCALE, when set; `error` tells when it is set wrong.
std::optional<int> forced_scale(std::string& error) {
    const std::string_view text = env("PC_SCALE");
    if (text.empty()) return std::nullopt;
    int scale = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (ec != std::errc{} || end != text.data() + text.size() || scale < 1 || scale > kMaxScale) {
        error = "PC_SCALE=" + std::string(text) + " is not a whole number from 1 to " + std::to_string(kMaxScale);
        return std::nullopt;
    }
    return scale;
}

SDL_Rect usable_bounds() {
    SDL_Rect usable{0, 0, kGraphWidth, kGraphHeight + kTitleBarAllowance};
    SDL_GetDisplayUsableBounds(0, &usable);
    return usable;
}

int fitting_scale(const SDL_Rect& usable) {
    const int scale = std::min(usable.w / kGraphWidth, (usable.h - kTitleBarAllowance) / kGraphHeight);
    return std::clamp(scale, 1, kMaxScale);
}

// The top left corner at which the graphics screen would be centred, so that
// the window stays on the desktop when it grows from text to graphics.
SDL_Point window_position(const SDL_Rect& usable, int scale) {
    return {usable.x + std::max(0, (usable.w - kGraphWidth * scale) / 2),
            usable.y + std::max(0, (usable.h - kGraphHeight * scale) / 2)};
}

// What the frame on show was made of, to tell cheaply whether the model
// still shows the same: the visible cells, or the graphics screen's colour
// numbers and palette. Its memory serves again from one show to the next.
struct FrameSource {
    bool graphics = false;
    Palette palette{};
    std::vector<std::uint8_t> bytes;

    static std::span<const std::uint8_t> bytes_of(const Model& m) {
        if (m.graphics.open) return m.graphics.raster.pixels;
        return std::span(m.text.memory).first(static_cast<std::size_t>(m.text.rows()) * TextScreen::kRowBytes);
    }
    bool same_as(const Model& m) const {
        const auto now = bytes_of(m);
        return graphics == m.graphics.open && (!graphics || same_palette(m.graphics.shown_palette())) &&
               std::equal(bytes.begin(), bytes.end(), now.begin(), now.end());
    }
    bool same_palette(const Palette& other) const {
        return std::equal(palette.begin(), palette.end(), other.begin(),
                          [](const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; });
    }
    void take(const Model& m) {
        graphics = m.graphics.open;
        if (graphics) palette = m.graphics.shown_palette();
        const auto now = bytes_of(m);
        bytes.assign(now.begin(), now.end());
    }
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// The window, set up by open_window once the video subsystem has started.
// A frame is drawn straight into the window's own pixel buffer when it holds
// 32 bits a pixel, as it does on every true-colour display; otherwise into a
// canvas that is then copied over.
struct WindowScreen final : SdlScreen {
    SDL_Window* window = nullptr;
    int scale = 1;
    bool visible = false;
    bool closed = false;
    int fd = -1;                          // the display connection, when it can be polled
    std::string cut_scale;                // PC_SCALE was cut to fit the desktop
    FrameSource source;                   // what the frame on show was made of
    const Model* shown = nullptr;         // the model it showed, drawn again when the window's buffer is new
    int drawn_width = 0;                  // the size it was drawn at
    int drawn_height = 0;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> canvas;   // only for a display of another depth
    SdlKeyDecoder decoder;

    ~WindowScreen() override {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool pump(std::vector<KeyCode>& keys, int timeout_ms) override;
    int event_fd() const override { return fd; }
    const std::string& scale_notice() const override { return cut_scale; }

    void show(const Model& m) override {
        shown = &m;
        if (visible && source.same_as(m)) return;
        source.take(m);
        draw(m);
    }

    // Draws the model at the window's scale and puts it on the display.
    void draw(const Model& m) {
        if (m.graphics.open) draw(kGraphWidth, kGraphHeight, m.graphics.raster.pixels, m.graphics.shown_palette());
        else draw(kTextPixelWidth, kTextPixelHeight, render_text_screen(m.text), kStandardPalette);
    }

    // Scales the frame of `frame_width` x `frame_height` colour numbers onto
    // the window, which takes its size.
    void draw(int frame_width, int frame_height, std::span<const std::uint8_t> pixels, const Palette& palette) {
        const int width = frame_width * scale, height = frame_height * scale;
        int shown_width = 0, shown_height = 0;
        SDL_GetWindowSize(window, &shown_width, &shown_height);
        if (shown_width != width || shown_height != height) SDL_SetWindowSize(window, width, height);
        if (!visible) {
            SDL_ShowWindow(window);
            visible = true;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface || surface->w < width || surface->h < height) return;
        SDL_Surface* target = surface->format->BytesPerPixel == 4 ? surface : canvas_of(width, height);
        if (!target) return;
        std::array<std::uint32_t, 16> colour{};
        for (std::size_t i = 0; i < colour.size(); ++i) colour[i] = SDL_MapRGB(target->format, palette[i].r, palette[i].g, palette[i].b);
        auto* base = static_cast<std::uint8_t*>(target->pixels);
        for (int y = 0; y < frame_height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * scale * target->pitch);
            const std::uint8_t* in = &pixels[static_cast<std::size_t>(y) * frame_width];
            for (int x = 0; x < frame_width; ++x) std::fill_n(row + x * scale, scale, colour[in[x] & 15]);
            for (int copy = 1; copy < scale; ++copy)
                std::copy_n(row, width, reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(row) + copy * target->pitch));
        }
        if (target != surface) SDL_BlitSurface(target, nullptr, surface, nullptr);
        SDL_UpdateWindowSurface(window);
        drawn_width = width;
        drawn_height = height;
    }

    // A frame of 32 bits a pixel for a display of another depth.
    SDL_Surface* canvas_of(int width, int height) {
        if (!canvas || canvas->w != width || canvas->h != height) {
            canvas.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
            if (canvas) SDL_SetSurfaceBlendMode(canvas.get(), SDL_BLENDMODE_NONE);
        }
        return canvas.get();
    }

    // Sleeps until the display has something to read, or `timeout_ms` (-1:
    // no limit) has passed. On X11 this polls the connection itself rather
    // than waiting in SDL: SDL's wait has a helper connection send the window
    // a wake-up message, which can reach the server after the window is
    // destroyed and end the program with an X error.
    void wait(int timeout_ms) const {
        if (fd < 0) {
            SDL_WaitEventTimeout(nullptr, timeout_ms);
            return;
        }
        pollfd ready{fd, POLLIN, 0};
        ::poll(&ready, 1, timeout_ms);   // EINTR too: back to the caller, who pumps and waits again
    }

    void handle(const SDL_Event& event, std::vector<KeyCode>& keys) {
        if (event.type == SDL_QUIT) closed = true;
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE: closed = true; break;
            case SDL_WINDOWEVENT_EXPOSED: SDL_UpdateWindowSurface(window); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:   // to another size than drawn: the window's pixel buffer is a new one
                if (shown && (event.window.data1 != drawn_width || event.window.data2 != drawn_height)) draw(*shown);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (shown) draw(*shown);
                break;
            default: break;
            }
        }
        decoder.feed(event, keys);
    }
};

std::unique_ptr<SdlScreen> open_window(std::string& error) {
    const auto scale = forced_scale(error);
    if (!error.empty()) return nullptr;
    const auto driver = display_driver();
    if (!driver) {
        error = no_display(false);
        return nullptr;
    }
    prepare_sdl();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver->c_str());
    // The window's own pixel buffer, not an OpenGL texture: exact pixels, and
    // no rendering threads.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = no_display(true);
        return nullptr;
    }
    auto screen = std::make_unique<WindowScreen>();   // from here on, it quits the subsystem
    const std::string_view chosen = SDL_GetCurrentVideoDriver();
    if (env("SDL_VIDEODRIVER").empty() && (chosen == "offscreen" || chosen == "dummy")) {
        error = no_display(true);
        return nullptr;
    }
    const SDL_Rect usable = usable_bounds();
    const int fitting = fitting_scale(usable);
    screen->scale = std::min(scale.value_or(fitting), fitting);
    if (scale && *scale > fitting)
        screen->cut_scale = "PC_SCALE=" + std::to_string(*scale) + " does not fit the desktop of " +
                            std::to_string(usable.w) + " x " + std::to_string(usable.h) +
                            ": the window is drawn at scale " + std::to_string(fitting) + ".";
    const SDL_Point at = window_position(usable, screen->scale);
    screen->window = SDL_CreateWindow(program_invocation_short_name, at.x, at.y, kTextPixelWidth * screen->scale,
                                      kTextPixelHeight * screen->scale, SDL_WINDOW_HIDDEN);
    if (!screen->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    screen->fd = display_fd(screen->window);
    // Only keys and the window's own events wake a waiting program.
    for (auto type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYUP})
        SDL_EventState(type, SDL_IGNORE);
    SDL_StartTextInput();
    return screen;
}

bool WindowScreen::pump(std::vector<KeyCode>& keys, int timeout_ms) {
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(timeout_ms, 0));
    for (;;) {
        bool any = false;
        for (SDL_Event event; SDL_PollEvent(&event);) {   // reads the display first
            handle(event, keys);
            any = true;
        }
        if (any || timeout_ms == 0) break;
        const Uint64 now = SDL_GetTicks64();
        if (timeout_ms > 0 && now >= deadline) break;
        wait(timeout_ms < 0 ? -1 : static_cast<int>(deadline - now));
    }
    return !closed;
}

}  // namespace

SdlScreen* pc_sdl_open_screen(std::string& error) { return open_window(error).release(); }

}  // namespace pc::detail
