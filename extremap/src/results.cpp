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

void result_row() {
    set(14, 7);
    char index[16];
    std::snprintf(index, sizeof index, "%i", dat.i - 1);
    outtextxy(295, 205, index);
    value_at(345, 205, "%1.3e", cur.x);
    value_at(437, 205, "%1.3e", cur.y);
    value_at(530, 205, "%1.3e", xq[dat.i - 1].func);
}

// With no converged trial, alfa Optimalnoe shows 0.0000, as alfa Max shows 0.
void detalfa() {
    fill_colour(2);
    bar(451, 234, 570, 260);
    if (dat.fmn == 1) return;
    const alfa_result r = alfa_search();
    set(14, 7);
    value_at(455, 235, "%f", r.max);
    value_at(455, 250, "%.4f", r.optimal);
}

void save() {
    if (!write_data("data")) message("Oshibka zapisi", "fayla data", nullptr);
}
