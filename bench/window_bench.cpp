// The window presenter's work to bring a changed screen up to date: telling
// that the screen changed, turning colour numbers into the scaled ARGB frame
// and putting it on the window, here on SDL's dummy video driver, so that no
// display is needed. Arg is the whole-number scale of the window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/model.h"
#include "window/sdl_screen.h"

namespace pc::detail {
namespace {

std::unique_ptr<SdlScreen> open_screen(int scale) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("PC_SCALE", std::to_string(scale).c_str(), 1);
    std::string error;
    return SdlScreen::open(error);
}

std::unique_ptr<Model> graphics_model() {
    auto m = std::make_unique<Model>();
    m->graphics.open = true;
    for (int y = 0; y < kGraphHeight; ++y)
        for (int x = 0; x < kGraphWidth; ++x) m->graphics.raster.set(x, y, (x / 40 + y / 30) & 15);
    return m;
}

std::unique_ptr<Model> text_model() {
    auto m = std::make_unique<Model>();
    for (int i = 0; i < 25 * TextScreen::kColumns; ++i) m->text.console_put(static_cast<std::uint8_t>('A' + i % 26));
    return m;
}

// Shows `m` once, then again after each call of `change`.
template <typename Change>
void show_changes(benchmark::State& state, Model& m, Change change) {
    const auto screen = open_screen(static_cast<int>(state.range(0)));
    if (!screen) {
        state.SkipWithError("no window on SDL's dummy video driver");
        return;
    }
    screen->show(m);
    for (auto _ : state) {
        change(m);
        screen->show(m);
    }
}

// One pixel of the graphics screen changes: the whole frame is converted.
void BM_WindowGraphicsFrame(benchmark::State& state) {
    const auto m = graphics_model();
    int colour = 1;
    show_changes(state, *m, [&](Model& model) {
        model.graphics.raster.set(0, 0, colour);
        colour = 3 - colour;
    });
}
BENCHMARK(BM_WindowGraphicsFrame)->ArgName("scale")->Arg(1)->Arg(2);

// One cell of the text screen changes: the screen is drawn in the 8 x 16 font
// and converted.
void BM_WindowTextFrame(benchmark::State& state) {
    const auto m = text_model();
    std::uint8_t ch = '1';
    show_changes(state, *m, [&](Model& model) {
        model.text.memory[0] = ch;
        ch = ch == '1' ? '2' : '1';
    });
}
BENCHMARK(BM_WindowTextFrame)->ArgName("scale")->Arg(1)->Arg(2);

// Nothing changed: only the comparison with the frame on show.
void BM_WindowGraphicsNoChange(benchmark::State& state) {
    const auto m = graphics_model();
    show_changes(state, *m, [](Model&) {});
}
BENCHMARK(BM_WindowGraphicsNoChange)->ArgName("scale")->Arg(1);

}  // namespace
}  // namespace pc::detail
