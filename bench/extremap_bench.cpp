// Cost of the two slow actions of extremap: the level picture (F5) and the
// step-multiplier search that follows a converged run; and the floor the
// picture is measured against, a plain loop making the picture's own
// evaluations of F.
#include <benchmark/benchmark.h>
#include <pc/graphics.h>

#include <algorithm>
#include <cstdint>

#include "core/raster.h"
#include "picture.h"
#include "screen.h"
#include "search.h"

namespace {

constexpr int kGridPoints = kGridColumns * kGridRows;

// Opens the graphics screen; once it is open, this changes nothing.
void open_graphics() {
    int driver = pc::VGA, mode = pc::VGAHI;
    pc::initgraph(&driver, &mode, "");
}

// The state of the picture of function n from the initial values.
void picture_state(int n) {
    reset_state();
    nfunc = n;
    set_grid();
}

// The picture as F5 draws it from the initial values, for each function: the
// value range, the band of every grid point and its pixel through the
// platform. Nothing is presented: the headless presenter shows nothing.
void BM_Picture(benchmark::State& state) {
    open_graphics();
    picture_state(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        dat.flg = 0;
        f5();
    }
    state.SetItemsProcessed(state.iterations() * kGridPoints);
}
BENCHMARK(BM_Picture)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// The same with a fixed band width, whose band numbers above 16 are folded.
void BM_PictureFixedWidth(benchmark::State& state) {
    open_graphics();
    picture_state(1);
    dat.step = 10;
    for (auto _ : state) {
        dat.flg = 0;
        f5();
    }
    state.SetItemsProcessed(state.iterations() * kGridPoints);
}
BENCHMARK(BM_PictureFixedWidth)->Unit(benchmark::kMillisecond);

// The floor of the picture of function N: a plain loop making the
// evaluations the picture makes, F computed in place, and nothing else. F at
// the points of the value-range scan (coordinates by repeated addition, as the
// picture reaches them) with the least and the greatest value, then F at the
// 47 586 grid points, one byte of each written into a 640 x 480 buffer, a row
// of `Row` columns at a time: kGridColumns for the plain loop, or as many as
// the picture's rows, rounded up to 16 so that the compiler makes them
// several at a time, the bytes past the grid landing beside it.
template <int N, int Row>
void picture_floor(std::uint8_t* screen) {
    float scan_x[kGridColumns + 1], scan_y[kGridRows + 1];
    int columns = 0, rows = 0;
    for (float v = min.x; columns <= kGridColumns && v <= max.x; ++columns, v += dat.stepx) scan_x[columns] = v;
    for (float v = min.y; rows <= kGridRows && v <= max.y; ++rows, v += dat.stepy) scan_y[rows] = v;
    float lo = objective(N, min.x, min.y), hi = lo;
    for (int a = 0; a < columns; ++a)
        for (int b = 0; b < rows; ++b) {
            const float f = objective(N, scan_x[a], scan_y[b]);
            lo = std::min(lo, f);
            hi = std::max(hi, f);
        }
    benchmark::DoNotOptimize(lo);
    benchmark::DoNotOptimize(hi);
    float grid_x[Row];
    for (int i = 0; i < Row; ++i) grid_x[i] = min.x + i * dat.stepx;
    for (int j = 0; j < kGridRows; ++j) {
        const float y = min.y + j * dat.stepy;
        std::uint8_t* row = screen + (kPlotTop + j) * pc::detail::kGraphWidth + kPlotLeft;
        for (int i = 0; i < Row; ++i) row[i] = static_cast<std::uint8_t>(static_cast<int>(objective(N, grid_x[i], y)));
    }
}

template <int Row>
void floor_benchmark(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    picture_state(n);
    static std::uint8_t screen[pc::detail::kGraphWidth * pc::detail::kGraphHeight];
    void (*const floors[])(std::uint8_t*) = {picture_floor<1, Row>, picture_floor<2, Row>, picture_floor<3, Row>,
                                             picture_floor<4, Row>};
    for (auto _ : state) {
        floors[n - 1](screen);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGridPoints);
}

void BM_PictureFloor(benchmark::State& state) { floor_benchmark<kGridColumns>(state); }
BENCHMARK(BM_PictureFloor)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_PictureFloorPaddedRows(benchmark::State& state) { floor_benchmark<(kGridColumns + 15) / 16 * 16>(state); }
BENCHMARK(BM_PictureFloorPaddedRows)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// The colours of the picture of function 1, as the pixel benchmarks write them.
const signed char* picture_of_function_1() {
    static signed char colours[kGridPoints];
    picture_state(1);
    picture_colours(colours);
    return colours;
}

// The picture's pixel half alone: its rows through the platform's putpixels.
void BM_PicturePixels(benchmark::State& state) {
    open_graphics();
    const signed char* colours = picture_of_function_1();
    for (auto _ : state) {
        for (int j = 0; j < kGridRows; ++j) pc::putpixels(kPlotLeft, kPlotTop + j, &colours[j * kGridColumns], kGridColumns);
    }
    state.SetItemsProcessed(state.iterations() * kGridPoints);
}
BENCHMARK(BM_PicturePixels)->Unit(benchmark::kMillisecond);

// The floor of the pixel half: the same pixels written straight into a raster.
void BM_PicturePixelsRaster(benchmark::State& state) {
    const signed char* colours = picture_of_function_1();
    static pc::detail::Raster raster;
    for (auto _ : state) {
        for (int j = 0; j < kGridRows; ++j)
            for (int i = 0; i < kGridColumns; ++i)
                if (const int c = colours[j * kGridColumns + i]; c >= 0) raster.set(kPlotLeft + i, kPlotTop + j, c);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGridPoints);
}
BENCHMARK(BM_PicturePixelsRaster)->Unit(benchmark::kMillisecond);

// The picture's computing half alone, for each function.
void BM_PictureColours(benchmark::State& state) {
    picture_state(static_cast<int>(state.range(0)));
    static signed char colours[kGridPoints];
    for (auto _ : state) {
        picture_colours(colours);
        benchmark::DoNotOptimize(colours);
    }
    state.SetItemsProcessed(state.iterations() * kGridPoints);
}
BENCHMARK(BM_PictureColours)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// The search, with the steps it made as a counter and as its items, so that
// the time per item is that of one trial step.
void search(benchmark::State& state) {
    long steps = 0;
    for (auto _ : state) steps = alfa_search().steps;
    state.counters["steps"] = static_cast<double>(steps);
    state.SetItemsProcessed(state.iterations() * steps);
}

// The search after the first run from the initial values.
void BM_StepMultiplierSearch(benchmark::State& state) {
    reset_state();
    run_descent();
    search(state);
}
BENCHMARK(BM_StepMultiplierSearch)->Unit(benchmark::kMillisecond);

// Function 3 from (0, 0): from 0.449 on the trials circle round the settling
// point until 0.5 leaves the box; each is passed over once it is back where it
// was.
void BM_StepMultiplierSearchWithCirclingTrial(benchmark::State& state) {
    reset_state();
    nfunc = 3;
    fst = vect(0, 0);
    search(state);
}
BENCHMARK(BM_StepMultiplierSearchWithCirclingTrial)->Unit(benchmark::kMillisecond);

// The longest search found, one the program can reach (its run converges):
// function 3 from (-11, -5), E 1e-9, bounds of +-1e38, where every multiplier
// up to 1 is tried and many trials circle or drift far. Its time per step
// times kSearchSteps is the longest any search can take.
void BM_StepMultiplierSearchLongest(benchmark::State& state) {
    reset_state();
    nfunc = 3;
    fst = vect(-11, -5);
    dat.e = 1e-9f;
    min = vect(-1e38f, -1e38f);
    max = vect(1e38f, 1e38f);
    search(state);
}
BENCHMARK(BM_StepMultiplierSearchLongest)->Unit(benchmark::kMillisecond);

}  // namespace
