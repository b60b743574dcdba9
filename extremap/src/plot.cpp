// The plot of the search area: empty frame with axes, the picture of value
// bands, and the F7 run drawn over it.
#include <pc/console.h>
#include <pc/graphics.h>

#include <cstdio>

#include "picture.h"
#include "screen.h"

using namespace pc;

namespace {

int col = 14;   // colour of the trajectory being drawn

void lines(const int (*segments)[4], int count) {
    for (int k = 0; k < count; ++k) line(segments[k][0], segments[k][1], segments[k][2], segments[k][3]);
}

// Clears the plot to colour 2, draws the axes and sets dat.flg to 0, so the next f5 or f7 draws
// the picture again.
void empty_frame() {
    set(2, 7);
    rectangle(20, 230, 265, 450);
    fill_colour(2);
    floodfill(25, 240, 2);
    // Overwrites the old picture and trajectories pixel by pixel, whatever their colours; the
    // grid's 25..255 by 236..441 lies within these ranges.
    for (int x = 25; x <= 264; ++x)
        for (int y = 235; y <= 449; ++y) putpixel(x, y, 2);
    floodfill(25, 240, 2);

    set(15, 7);
    thin();
    static constexpr int kEdges[][4] = {{266, 230, 266, 451}, {20, 451, 266, 451}};
    static constexpr int kX1Axis[][4] = {
        {23, 234, 262, 234}, {258, 233, 261, 233}, {258, 232, 260, 232}, {258, 231, 259, 231},
        {258, 230, 258, 230}, {258, 235, 261, 235}, {258, 236, 260, 236}, {258, 237, 259, 237},
        {258, 238, 258, 238}};
    static constexpr int kX2Axis[][4] = {
        {23, 234, 23, 447}, {22, 444, 22, 446}, {21, 444, 21, 445}, {20, 444, 20, 444},
        {24, 444, 24, 446}, {25, 444, 25, 445}, {26, 444, 26, 444}};
    // The counts must equal the rows of each array, as lines gets only a pointer.
    lines(kEdges, 2);
    lines(kX1Axis, 9);
    lines(kX2Axis, 7);
    put_text(15, 4, 441, "x2");
    put_text(15, 252, 220, "x1");
    dat.flg = 0;
}

// False, after saying so, when the bounds give no grid.
bool picture() {
    if (!set_grid()) {
        message("Granizi poiska", "ne zadayut", "oblasti");
        return false;
    }
    // Static keeps these 231 * 206 = 47586 bytes off the stack; each call refills them all.
    static signed char colours[kGridColumns * kGridRows];
    picture_colours(colours);
    for (int j = 0; j < kGridRows; ++j) putpixels(kPlotLeft, kPlotTop + j, &colours[j * kGridColumns], kGridColumns);
    dat.flg = 1;
    return true;
}

// Given to run_descent as its callback; it maps with dat.stepx and dat.stepy, so a picture must
// have set them first.
void segment(vect from, vect to) {
    const pixel a = plot_pixel(from), b = plot_pixel(to);
    line(a.x, a.y, b.x, b.y);
}

void clear_result_row() {
    fill_colour(2);
    bar(293, 202, 336, 215);
    bar(344, 202, 427, 215);
    bar(433, 202, 517, 215);
    bar(524, 202, 615, 215);
}

}  // namespace

void f5() {
    if (dat.flg == 1)
        empty_frame();
    else
        picture();
}

int f7() {
    if (dat.flg == 0 && !picture()) return 0;
    // The frame is cleared first because the picture leaves pixels of colour -1 as they are, and
    // old trajectories would show there.
    if (nf6 == 2) {
        empty_frame();
        if (!picture()) return 0;
    }
    clear_result_row();
    col = pc::random(16);
    // Colour 2 is the plot's background, on which the trajectory would vanish.
    if (col == 2) col = 14;
    set(col, 7);
    switch (run_descent(segment)) {
    case Outcome::outside:
        message("Tochka exstremuma", "ne vxodit v", "interval poiska");
        return 0;
    case Outcome::table_full:
        static_assert(kSteps == 3000, "the message names the size of the step table");
        message("Tochka exstremuma", "ne naydena za", "3000 shagov");
        return 0;
    case Outcome::converged: break;
    }
    // After convergence cur still holds the run's last point, which gets the circle.
    const pixel end = plot_pixel(cur);
    set(col, 7);
    circle(end.x, end.y, 3);
    result_row();
    detalfa();
    return 1;
}

void message(const char* line1, const char* line2, const char* line3) {
    // The area must be saved before the box is painted over it.
    saved_area under(240, 190, 410, 260);
    fill_colour(1);
    bar(240, 190, 410, 260);
    int y = 200;
    for (const char* s : {line1, line2, line3}) {
        if (s) put_text(14, 260, y, s);
        // A null line still takes its 20 pixels, so the rows stay at y = 200, 220 and 240.
        y += 20;
    }
    read_char();
    under.restore();
}
