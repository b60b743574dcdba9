// The result row, the two step-multiplier values and the file "data".
#include <pc/graphics.h>

#include <cstdio>

#include "screen.h"
#include "search.h"

using namespace pc;

namespace {

void value_at(int x, int y, const char* format, double v) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    outtextxy(x, y, text);
}

}  // namespace

// A run that ended before its first step has no record: its result is the
// start point, and its index cell says there was no step.
void result_row() {
    set(14, 7);
    char index[16] = "-";
    if (dat.i > 0) std::snprintf(index, sizeof index, "%i", dat.i - 1);
    outtextxy(295, 205, index);
    value_at(345, 205, "%1.3e", cur.x);
    value_at(437, 205, "%1.3e", cur.y);
    value_at(530, 205, "%1.3e", run_value());
}

// A multiplier the search did not find is shown as this text, never as a
// number that would read as a result: alfa Max when no trial converged,
// alfa Optimalnoe when none converged in fewer than 10000 steps.
void detalfa() {
    fill_colour(2);
    bar(451, 234, 570, 260);
    if (dat.fmn == 1) return;
    const alfa_result r = alfa_search();
    set(14, 7);
    constexpr const char* kNotFound = "ne naydena";
    if (r.converged > 0)
        value_at(455, 235, "%f", r.max);
    else
        outtextxy(455, 235, kNotFound);
    if (r.optimal_steps > 0)
        value_at(455, 250, "%.4f", r.optimal);
    else
        outtextxy(455, 250, kNotFound);
}

void save() {
    if (!write_data("data")) message("Oshibka zapisi", "fayla data", nullptr);
}
