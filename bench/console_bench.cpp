// The two console writers over a whole 80 x 25 screen: cprintf in the current
// attribute, and standard output through the C library's printf. Each row is
// formatted as the line's log formats its rows; the wrap after the last row
// scrolls the screen once, as a page of output does.
#include <benchmark/benchmark.h>
#include <pc/console.h>

#include <cstdio>

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr char kText[] = "  Pusk ACP  Unz=3.430  Raschet  Uypr  Vidaca Uupr na CAP: 00000000";

void BM_CprintfScreen(benchmark::State& state) {
    pc::textattr(0x1E);
    for (auto _ : state) {
        pc::gotoxy(1, 1);
        for (int row = 0; row < kRows; ++row) pc::cprintf("%6.2f  %-72.72s", row * 13.5, kText);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_CprintfScreen);

void BM_StdoutScreen(benchmark::State& state) {
    for (auto _ : state) {
        pc::gotoxy(1, 1);
        for (int row = 0; row < kRows; ++row) std::printf("%6.2f  %-72.72s", row * 13.5, kText);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_StdoutScreen);

}  // namespace
