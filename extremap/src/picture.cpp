#include "picture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float kAuto = -1;
constexpr float kFar = 30000;

bool usable_spacing(float s) { return s != 0 && std::isfinite(s); }

// Band number of F in fixed-width mode: above 16 it is brought into (0, 16]
// by a multiple of 16; anything else stays. n - 16 * trunc(n / 16) is the
// remainder of n by 16 exactly, as fmod gives it: n / 16 and the product are
// exact, and so is a difference that a float can hold.
float fixed_band(float f, float width) {
    float n = f / width;
    if (n > 16) {
        n -= std::trunc(n / 16) * 16;
        if (n == 0) n = 16;
    }
    return n;
}

// The colour of band number n: 1 to 9 their own, 10 and 11 colour 11, 12 to
// 16 their own; -1, the pixel kept, outside 1 <= n < 17 (NaN included). Made
// by arithmetic on the whole part, held in a byte at once, without a branch
// or a table, so that the compiler makes a loop of these 16 at a time:
// outside the bands the whole part is taken as 0, whose colour comes out -1.
signed char band_colour_of(float n) {
    const auto k = static_cast<signed char>(static_cast<int>(n >= 1 && n < 17 ? n : 0.0f));
    return static_cast<signed char>(k + (k == 10) - (k == 0));
}

// Truncation toward zero of a coordinate held within +-kFar (NaN to -kFar).
int to_pixel(float v) {
    if (!(v > -kFar)) return static_cast<int>(-kFar);
    if (v > kFar) return static_cast<int>(kFar);
    return static_cast<int>(v);
}

// The picture evaluates F some 95 000 times: each loop over the points is made
// for one function, named at compile time, so that F is computed in place.
template <class Loop>
auto for_function(int n, Loop loop) {
    switch (n) {
    case 1: return loop(std::integral_constant<int, 1>{});
    case 2: return loop(std::integral_constant<int, 2>{});
    case 3: return loop(std::integral_constant<int, 3>{});
    default: return loop(std::integral_constant<int, 4>{});
    }
}

// The coordinates of the range scan along one axis: `from`, then by repeated
// addition of `step` while not past `to`, at most `limit` of them. They stop
// there, so that a spacing too small to move a float ends the scan. Every
// column of the scan has the same rows, so they are made once.
template <int Limit>
struct scan_axis {
    float at[Limit];
    int count = 0;

    scan_axis(float from, float to, float step) {
        for (float v = from; count < Limit && v <= to; ++count, v += step) at[count] = v;
    }
};

// The grid's coordinates along one axis, each a product of the spacing.
template <int Count>
struct grid_axis {
    float at[Count];

    grid_axis(float from, float step) {
        for (int k = 0; k < Count; ++k) at[k] = from + k * step;
    }
};

// The band colours of the picture: `width` is dat.step, or -1 for AUTO, where
// `deltar` is the band width of the range.
struct bands {
    float width;
    float deltar;

    bool none() const { return width == kAuto && deltar == 0; }   // all values equal: no band to tell apart

    // Calls `use` with the colour of F as a function of its own for this kind
    // of band width, so that a loop over many points is made for one kind.
    template <class Use>
    auto with_colour(Use use) const {
        if (width == kAuto) return use([deltar = deltar](float f) { return band_colour_of(f / deltar); });
        return use([width = width](float f) { return band_colour_of(fixed_band(f, width)); });
    }
};

}  // namespace

bool set_grid() {
    dat.stepx = (max.x - min.x) / kGridColumns;
    dat.stepy = (max.y - min.y) / kGridRows;
    return usable_spacing(dat.stepx) && usable_spacing(dat.stepy);
}

// The scan goes one position past the grid's last column and row at most.
value_range scan_range() {
    const scan_axis<kGridColumns + 1> xs(min.x, max.x, dat.stepx);
    const scan_axis<kGridRows + 1> ys(min.y, max.y, dat.stepy);
    return for_function(nfunc, [&](auto n) {
        value_range r{objective(n, min.x, min.y), objective(n, min.x, min.y)};
        for (int a = 0; a < xs.count; ++a)
            for (int b = 0; b < ys.count; ++b) {
                const float f = objective(n, xs.at[a], ys.at[b]);
                r.fmin = std::min(r.fmin, f);   // f when f < fmin: a NaN is passed over
                r.fmax = std::max(r.fmax, f);
            }
        return r;
    });
}

int band_colour(float f, float width, float deltar) {
    const bands band{width, deltar};
    if (band.none()) return -1;
    return band.with_colour([f](auto colour_of) { return static_cast<int>(colour_of(f)); });
}

void picture_colours(signed char out[kGridColumns * kGridRows]) {
    const value_range r = scan_range();
    const float dres = r.fmax - r.fmin;
    const bands band{dat.step, dres / 15};
    if (band.none()) {
        std::fill_n(out, kGridColumns * kGridRows, -1);
        return;
    }
    // A row runs over a multiple of 16 columns, which the compiler makes
    // several at a time; the values past the grid's last column are dropped.
    constexpr int kRow = (kGridColumns + 15) / 16 * 16;
    const grid_axis<kRow> xs(min.x, dat.stepx);
    const grid_axis<kGridRows> ys(min.y, dat.stepy);
    // One loop for each function and each kind of band width.
    for_function(nfunc, [&](auto n) {
        band.with_colour([&](auto colour_of) {
            signed char colours[kRow];
            for (int j = 0; j < kGridRows; ++j) {
                for (int i = 0; i < kRow; ++i) colours[i] = colour_of(objective(n, xs.at[i], ys.at[j]));
                std::copy_n(colours, kGridColumns, &out[j * kGridColumns]);
            }
        });
    });
}

pixel plot_pixel(vect p) {
    return {to_pixel((p.x - min.x) / dat.stepx + kPlotLeft), to_pixel((p.y - min.y) / dat.stepy + kPlotTop)};
}
