// Cost of the two slow actions of extremap: the level picture (F5) and the
// step-multiplier search that follows a converged run; and the floor the
// picture is measured against, a bare loop over the same function values.
#include <benchmark/benchmark.h>
#include <pc/graphics.h>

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

// The picture as F5 draws it from the initial values: the value range, the
// band of every grid point and its pixel through the platform's putpixel.
// Nothing is presented: the headless presenter shows nothing.
void BM_Picture(benchmark::State& state) {
    open_graphics();
    reset_state();
    for (auto _ : state) {
        dat.flg = 0;
        f5();
    }
    state.SetItemsProcessed(state.iterations() * kGridPoints);
}
BENCHMARK(BM_Picture)->Unit(benchmark::kMillisecond);

// The floor of the picture: F at its 47 586 grid points, and nothing else.
void BM_PictureFloor(benchmark::State& state) {
    reset_state();
    set_grid();
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kGridColumns; ++i)
            for (int j = 0; j < kGridRows; ++j) sum += func(min.x + i * dat.stepx, min.y + j * dat.stepy);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kGridPoints);
}
BENCHMARK(BM_PictureFloor)->Unit(benchmark::kMillisecond);

// The picture's pixel half alone: a putpixel through the platform for every
// grid point that has a band, in the picture's order, column by column.
void BM_PicturePixels(benchmark::State& state) {
    open_graphics();
    reset_state();
    set_grid();
    static int colours[kGridPoints];
    picture_colours(colours);
    for (auto _ : state) {
        for (int i = 0; i < kGridColumns; ++i)
            for (int j = 0; j < kGridRows; ++j)
                if (const int c = colours[i * kGridRows + j]; c >= 0) pc::putpixel(kPlotLeft + i, kPlotTop + j, c);
    }
    state.SetItemsProcessed(state.iterations() * kGridPoints);
}
BENCHMARK(BM_PicturePixels)->Unit(benchmark::kMillisecond);

// The floor of the pixel half: the same pixels written straight into a raster.
void BM_PicturePixelsRaster(benchmark::State& state) {
    reset_state();
    set_grid();
    static int colours[kGridPoints];
    picture_colours(colours);
    static pc::detail::Raster raster;
    for (auto _ : state) {
        for (int i = 0; i < kGridColumns; ++i)
            for (int j = 0; j < kGridRows; ++j)
                if (const int c = colours[i * kGridRows + j]; c >= 0) raster.set(kPlotLeft + i, kPlotTop + j, c);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGridPoints);
}
BENCHMARK(BM_PicturePixelsRaster)->Unit(benchmark::kMillisecond);

// The picture's computing half alone, for function 1 and function 4.
void BM_PictureColours(benchmark::State& state) {
    reset_state();
    nfunc = static_cast<int>(state.range(0));
    set_grid();
    static int colours[kGridPoints];
    for (auto _ : state) {
        picture_colours(colours);
        benchmark::DoNotOptimize(colours);
    }
    state.SetItemsProcessed(state.iterations() * kGridPoints);
}
BENCHMARK(BM_PictureColours)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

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
