// Each raster operation at the size of the whole 640 x 480 screen, and the
// save and restore of the largest pop-up that extremap opens.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/font.h"
#include "core/raster.h"

namespace pc::detail {
namespace {

constexpr int kRight = kGraphWidth - 1;
constexpr int kBottom = kGraphHeight - 1;
constexpr int kPixels = kGraphWidth * kGraphHeight;

// The function list of extremap, its largest pop-up.
constexpr int kPopUpLeft = 25, kPopUpTop = 35, kPopUpRight = 275, kPopUpBottom = 100;

// One raster for all the benchmarks: 300 KB is too much for the stack.
Raster& raster() {
    static const auto instance = std::make_unique<Raster>();
    return *instance;
}

// Corner to corner; Arg is the thickness, 1 or 3.
void BM_Line(benchmark::State& state) {
    const int thickness = static_cast<int>(state.range(0));
    for (auto _ : state) {
        raster().line(0, 0, kRight, kBottom, 15, thickness);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGraphWidth * thickness);
}
BENCHMARK(BM_Line)->ArgName("thickness")->Arg(1)->Arg(3);

void BM_Rectangle(benchmark::State& state) {
    const int thickness = static_cast<int>(state.range(0));
    for (auto _ : state) {
        raster().rectangle(0, 0, kRight, kBottom, 15, thickness);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Rectangle)->ArgName("thickness")->Arg(1)->Arg(3);

// The largest circle that fits the screen.
void BM_Circle(benchmark::State& state) {
    const int thickness = static_cast<int>(state.range(0));
    for (auto _ : state) {
        raster().circle(kGraphWidth / 2, kGraphHeight / 2, kGraphHeight / 2 - 2, 15, thickness);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Circle)->ArgName("thickness")->Arg(1)->Arg(3);

void BM_Bar(benchmark::State& state) {
    for (auto _ : state) {
        raster().bar(0, 0, kRight, kBottom, 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_Bar);

// The whole screen, filled in one colour and then the other: pixels of the
// fill colour count as filled, so each fill covers all 307 200 pixels again.
void BM_FloodFill(benchmark::State& state) {
    raster().clear(0);
    int colour = 1;
    for (auto _ : state) {
        raster().floodfill(kGraphWidth / 2, kGraphHeight / 2, colour, 15);
        colour = 3 - colour;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_FloodFill)->Unit(benchmark::kMillisecond);

// A row of 80 characters, the width of the screen, Cyrillic among them.
void BM_OutTextXY(benchmark::State& state) {
    std::string text;
    while (text.size() < 80) text += "Tochka exstremuma Привет ";
    text.resize(80);
    const Font& font = font8x8();
    for (auto _ : state) {
        raster().text(0, 100, text.c_str(), 14, font);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_OutTextXY);

void BM_GetImage(benchmark::State& state) {
    std::vector<std::uint8_t> saved(Raster::image_size(kPopUpLeft, kPopUpTop, kPopUpRight, kPopUpBottom));
    for (auto _ : state) {
        raster().get_image(kPopUpLeft, kPopUpTop, kPopUpRight, kPopUpBottom, saved.data());
        benchmark::DoNotOptimize(saved.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(saved.size()));
}
BENCHMARK(BM_GetImage);

void BM_PutImage(benchmark::State& state) {
    std::vector<std::uint8_t> saved(Raster::image_size(kPopUpLeft, kPopUpTop, kPopUpRight, kPopUpBottom));
    raster().get_image(kPopUpLeft, kPopUpTop, kPopUpRight, kPopUpBottom, saved.data());
    for (auto _ : state) {
        raster().put_image(kPopUpLeft, kPopUpTop, saved.data(), 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(saved.size()));
}
BENCHMARK(BM_PutImage);

}  // namespace
}  // namespace pc::detail
