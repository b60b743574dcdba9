// Cost of the two slow actions of extremap: the level picture (F5) and the
// step-multiplier search that follows a converged run.
#include <benchmark/benchmark.h>

#include "picture.h"
#include "search.h"

namespace {

void BM_Picture(benchmark::State& state) {
    reset_state();
    nfunc = static_cast<int>(state.range(0));
    set_grid();
    static int colours[kGridColumns * kGridRows];
    for (auto _ : state) {
        picture_colours(colours);
        benchmark::DoNotOptimize(colours);
    }
    state.SetItemsProcessed(state.iterations() * kGridColumns * kGridRows);
}
BENCHMARK(BM_Picture)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_StepMultiplierSearch(benchmark::State& state) {
    reset_state();
    run_descent();
    for (auto _ : state) benchmark::DoNotOptimize(alfa_search());
}
BENCHMARK(BM_StepMultiplierSearch)->Unit(benchmark::kMillisecond);

// A trial that circles for ever runs to its step limit.
void BM_StepMultiplierSearchWithCirclingTrial(benchmark::State& state) {
    reset_state();
    nfunc = 3;
    fst = vect(0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(alfa_search());
}
BENCHMARK(BM_StepMultiplierSearchWithCirclingTrial)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
