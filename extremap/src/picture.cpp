#include "picture.h"

#include <cmath>

namespace {

constexpr float kAuto = -1;
constexpr float kFar = 30000;

bool usable_spacing(float s) { return s != 0 && std::isfinite(s); }

// Band number of F in fixed-width mode: above 16 it is brought into (0, 16]
// by a multiple of 16; anything else stays.
float fixed_band(float f, float width) {
    float n = f / width;
    if (n > 16) {
        n = std::fmod(n, 16.0f);
        if (n == 0) n = 16;
    }
    return n;
}

// Truncation toward zero of a coordinate held within +-kFar (NaN to -kFar).
int to_pixel(float v) {
    if (!(v > -kFar)) return static_cast<int>(-kFar);
    if (v > kFar) return static_cast<int>(kFar);
    return static_cast<int>(v);
}

}  // namespace

bool set_grid() {
    dat.stepx = (max.x - min.x) / kGridColumns;
    dat.stepy = (max.y - min.y) / kGridRows;
    return usable_spacing(dat.stepx) && usable_spacing(dat.stepy);
}

// The accumulated coordinates stop after one position past the grid's last
// column and row, so that a spacing too small to move a float ends the scan.
value_range scan_range() {
    value_range r{func(min.x, min.y), func(min.x, min.y)};
    float x = min.x;
    for (int a = 0; a <= kGridColumns && x <= max.x; ++a, x += dat.stepx) {
        float y = min.y;
        for (int b = 0; b <= kGridRows && y <= max.y; ++b, y += dat.stepy) {
            const float f = func(x, y);
            if (f < r.fmin) r.fmin = f;
            if (f > r.fmax) r.fmax = f;
        }
    }
    return r;
}

int band_colour(float f, float width, float deltar) {
    float n;
    if (width == kAuto) {
        if (deltar == 0) return -1;   // all values equal: no band to tell apart
        n = f / deltar;
    } else {
        n = fixed_band(f, width);
    }
    if (!(n >= 1 && n < 17)) return -1;
    const int band = static_cast<int>(n);
    return band == 10 ? 11 : band;
}

void picture_colours(int out[kGridColumns * kGridRows]) {
    const value_range r = scan_range();
    const float dres = r.fmax - r.fmin;
    const float deltar = dres / 15;
    for (int i = 0; i < kGridColumns; ++i)
        for (int j = 0; j < kGridRows; ++j)
            out[i * kGridRows + j] =
                band_colour(func(min.x + i * dat.stepx, min.y + j * dat.stepy), dat.step, deltar);
}

pixel plot_pixel(vect p) {
    return {to_pixel((p.x - min.x) / dat.stepx + kPlotLeft), to_pixel((p.y - min.y) / dat.stepy + kPlotTop)};
}
