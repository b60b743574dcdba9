// The computing half of the level picture: grid spacing, value range, band
// colours and the mapping of points to pixels. No drawing here.
#pragma once

#include "search.h"

inline constexpr int kGridColumns = 231;   // pixels x = 25 .. 255
inline constexpr int kGridRows = 206;      // pixels y = 236 .. 441
inline constexpr int kPlotLeft = 25;
inline constexpr int kPlotTop = 236;

// Sets dat.stepx and dat.stepy from the bounds. False when a spacing comes out
// 0 or not finite (bounds equal on an axis, or too far apart for a float):
// such bounds give no picture.
bool set_grid();

struct value_range {
    float fmin;
    float fmax;
};
// The least and greatest F over the grid points reached from min by repeated
// addition of the spacing without passing max; F at min when there are none.
value_range scan_range();

// The colour of the band of F, or -1 when F is in no band and its pixel keeps
// its colour. `width` is dat.step, or -1 for AUTO, where `deltar` is the band
// width of the range.
int band_colour(float f, float width, float deltar);

// The colours of the whole grid, row after row (grid row j, column i at
// j * kGridColumns + i), -1 where no band applies.
void picture_colours(signed char out[kGridColumns * kGridRows]);

struct pixel {
    int x;
    int y;
};
// The pixel of a trajectory point with the spacing of the last picture and
// the current min; far-off values are held at +-30000.
pixel plot_pixel(vect p);
