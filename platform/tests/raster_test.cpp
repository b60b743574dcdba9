// The raster, the PSF font reader and the indexed PNG writer.
#include "core/font.h"
#include "core/png.h"
#include "core/raster.h"

#include <gtest/gtest.h>
#include <png.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pc::detail {
namespace {

using Point = std::pair<int, int>;

// The positions that are not colour 0.
std::set<Point> drawn(const Raster& raster) {
    // A set compares positions whatever the order they were drawn in. A pixel drawn in colour 0
    // can't be told from an untouched one, so tests that use this draw in other colours.
    std::set<Point> points;
    for (int y = 0; y < kGraphHeight; ++y)
        for (int x = 0; x < kGraphWidth; ++x)
            if (raster.get(x, y) != 0) points.insert({x, y});
    return points;
}

std::unique_ptr<Raster> blank() { return std::make_unique<Raster>(); }

// ---- lines

TEST(RasterLine, ThinLineHasOnePixelPerColumnAndBothEnds) {
    auto r = blank();
    // The ideal row is x / 3, rounded to the nearest: 0.33 gives 0 at x = 1, 0.67 gives 1 at x =
    // 2, 1.67 gives 2 at x = 5.
    r->line(0, 0, 6, 2, 5, 1);
    const std::set<Point> expected{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}};
    EXPECT_EQ(drawn(*r), expected);
    EXPECT_EQ(r->get(3, 1), 5);
}

TEST(RasterLine, SamePixelsFromEitherEnd) {
    // Several of these pass exactly between two pixels: from (0, 0) to (4, 2) the ideal row at x =
    // 1 is 0.5. Rounding such a tie along the direction of drawing would pick another pixel from
    // the other end.
    const int ends[][4] = {{3, 4, 17, 9},  {3, 4, 9, 17}, {20, 3, 2, 8}, {5, 5, 9, 7},
                           {0, 0, 4, 2},   {7, 1, 1, 4},  {2, 2, 8, 8},  {10, 2, 4, 8},
                           {30, 7, 30, 1}, {1, 9, 12, 9}};
    for (const auto& e : ends) {
        auto forward = blank(), backward = blank();
        forward->line(e[0], e[1], e[2], e[3], 1, 1);
        backward->line(e[2], e[3], e[0], e[1], 1, 1);
        EXPECT_EQ(drawn(*forward), drawn(*backward)) << e[0] << "," << e[1] << " " << e[2] << "," << e[3];
        EXPECT_EQ(forward->get(e[0], e[1]), 1);
        EXPECT_EQ(forward->get(e[2], e[3]), 1);
    }
}

TEST(RasterLine, PointLineIsOnePixel) {
    auto r = blank();
    r->line(7, 8, 7, 8, 3, 1);
    EXPECT_EQ(drawn(*r), (std::set<Point>{{7, 8}}));
}

TEST(RasterLine, ThickHorizontalAndVerticalAreThreeWide) {
    auto thin = blank(), thick = blank();
    thin->line(10, 10, 20, 10, 2, 1);
    // Thickness 3 adds a row on both sides of the line but does not lengthen it: x stays 10 to 20
    // while y runs from 9 to 11.
    thick->line(10, 10, 20, 10, 2, 3);
    std::set<Point> thin_expected, thick_expected;
    for (int x = 10; x <= 20; ++x) {
        thin_expected.insert({x, 10});
        for (int y = 9; y <= 11; ++y) thick_expected.insert({x, y});
    }
    EXPECT_EQ(drawn(*thin), thin_expected);
    EXPECT_EQ(drawn(*thick), thick_expected);

    auto vertical = blank();
    vertical->line(40, 30, 40, 25, 2, 3);
    std::set<Point> vertical_expected;
    for (int y = 25; y <= 30; ++y)
        for (int x = 39; x <= 41; ++x) vertical_expected.insert({x, y});
    EXPECT_EQ(drawn(*vertical), vertical_expected);
}

TEST(RasterLine, ThickSlopedLineRepeatsThinOneAcrossTheMinorAxis) {
    auto thin = blank(), thick = blank();
    thin->line(50, 50, 80, 60, 4, 1);    // x major: copies one row above and below
    thick->line(50, 50, 80, 60, 4, 3);
    std::set<Point> expected;
    // The thick line is not widened at right angles to its slope. Each of the 31 columns from 50
    // to 80 holds the thin pixel and its two vertical neighbours, 93 pixels in all.
    for (const auto& [x, y] : drawn(*thin))
        for (int d = -1; d <= 1; ++d) expected.insert({x, y + d});
    EXPECT_EQ(drawn(*thick), expected);

    auto steep_thin = blank(), steep_thick = blank();
    steep_thin->line(50, 50, 57, 80, 4, 1);   // y major: one column left and right
    steep_thick->line(50, 50, 57, 80, 4, 3);
    expected.clear();
    for (const auto& [x, y] : drawn(*steep_thin))
        for (int d = -1; d <= 1; ++d) expected.insert({x + d, y});
    EXPECT_EQ(drawn(*steep_thick), expected);
}

TEST(RasterLine, ClippedLineKeepsItsVisiblePixels) {
    // The same line moved by (20, 10): the part on the screen must not change.
    auto clipped = blank(), whole = blank();
    clipped->line(-20, -10, 41, 13, 6, 1);
    whole->line(0, 0, 61, 23, 6, 1);
    // The expected pixels come from the unclipped line, moved back by (20, 10). Cutting the line
    // at the edge and starting again from the rounded cut point could shift later steps by a
    // pixel. Only the left and top need a test here, since the other end, (41, 13), is on the
    // screen.
    std::set<Point> expected;
    for (const auto& [x, y] : drawn(*whole))
        if (x - 20 >= 0 && y - 10 >= 0) expected.insert({x - 20, y - 10});
    EXPECT_EQ(drawn(*clipped), expected);
}

TEST(RasterLine, FarEndsFinishAndOnlyVisiblePixelsChange) {
    auto r = blank();
    // The distance from INT_MIN to INT_MAX is 2^32 - 1, which does not fit an int, so the
    // differences have to be computed in a wider type. Visiting every position would also take
    // over four billion steps for a line with 640 visible columns.
    r->line(INT_MIN, 100, INT_MAX, 100, 7, 3);
    r->line(300, INT_MIN, 300, INT_MAX, 7, 1);
    r->line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 7, 1);
    for (int x = 0; x < kGraphWidth; ++x) EXPECT_EQ(r->get(x, 100), 7);
    for (int y = 0; y < kGraphHeight; ++y) EXPECT_EQ(r->get(300, y), 7);
    EXPECT_EQ(r->get(10, 10), 7);   // the diagonal through the origin
    EXPECT_EQ(r->get(10, 11), 0);
}

// ---- rectangles and bars

TEST(RasterRectangle, ThinOutlineIncludesCornersInAnyOrder) {
    auto a = blank(), b = blank();
    a->rectangle(2, 3, 6, 5, 9, 1);
    b->rectangle(6, 5, 2, 3, 9, 1);
    const std::set<Point> expected{{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {2, 4}, {6, 4},
                                   {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}};
    EXPECT_EQ(drawn(*a), expected);
    EXPECT_EQ(drawn(*b), expected);
}

TEST(RasterRectangle, ThickOutlineIsThreeWideWithSquareCorners) {
    auto r = blank();
    r->rectangle(10, 10, 20, 18, 9, 3);
    // The window is one pixel larger than the frame all round. The edges are centred on the given
    // coordinates, so the left one covers x 9 to 11 and the right one 19 to 21. band alone would
    // also be true outside the frame; inside cuts it off, so (9, 9) is drawn, (8, 8) is not, and
    // (12, 12) is the empty middle.
    for (int y = 8; y <= 20; ++y) {
        for (int x = 8; x <= 22; ++x) {
            const bool band = x <= 11 || x >= 19 || y <= 11 || y >= 17;
            const bool inside = x >= 9 && x <= 21 && y >= 9 && y <= 19;
            EXPECT_EQ(r->get(x, y), band && inside ? 9 : 0) << x << "," << y;
        }
    }
}

TEST(RasterBar, FillsEdgesIncludedWhateverTheCornerOrder) {
    // The four ways to name the same two opposite corners; each must give the same 4 x 5 pixels.
    const int orders[][4] = {{2, 3, 5, 7}, {5, 7, 2, 3}, {5, 3, 2, 7}, {2, 7, 5, 3}};
    for (const auto& o : orders) {
        auto r = blank();
        r->bar(o[0], o[1], o[2], o[3], 12);
        std::set<Point> expected;
        for (int y = 3; y <= 7; ++y)
            for (int x = 2; x <= 5; ++x) expected.insert({x, y});
        EXPECT_EQ(drawn(*r), expected);
        EXPECT_EQ(r->get(2, 3), 12);
    }
}

TEST(RasterClip, WritesOffTheScreenAreIgnored) {
    auto r = blank();
    r->bar(-5, -5, 2, 1, 3);
    r->bar(637, 478, 5000, 5000, 4);
    // x and y have to be tested separately: with pixels stored at y * kGraphWidth + x, the
    // position (640, 0) would have the index of (0, 1).
    r->set(-1, 0, 5);
    r->set(640, 0, 5);
    r->set(0, 480, 5);
    EXPECT_EQ(r->get(0, 0), 3);
    EXPECT_EQ(r->get(2, 1), 3);
    EXPECT_EQ(r->get(3, 1), 0);
    EXPECT_EQ(r->get(639, 479), 4);
    EXPECT_EQ(r->get(637, 478), 4);
    EXPECT_EQ(r->get(636, 478), 0);
    EXPECT_EQ(r->get(-1, 0), 0);
    EXPECT_EQ(r->get(640, 479), 0);
    // Three columns by two rows remain of each bar: x 0 to 2 with y 0 to 1, and x 637 to 639 with
    // y 478 to 479.
    EXPECT_EQ(drawn(*r).size(), 3u * 2u + 3u * 2u);

    r->clear();
    r->rectangle(-3, -3, 3, 3, 2, 3);
    r->circle(639, 479, 5, 2, 3);
    // This covers whatever the rectangle and the circle left, so the check below is about the bar;
    // the two calls before it are there to run across the edges.
    r->bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1);
    EXPECT_EQ(r->get(320, 240), 1);

    r->clear();
    // Widening an edge at INT_MAX by one pixel would overflow an int, so thickness has to be added
    // in a wider type or after clipping.
    r->rectangle(INT_MIN, 100, INT_MAX, INT_MAX, 2, 3);   // only the top edge is on the screen
    r->rectangle(INT_MIN, 200, 0, INT_MAX, 3, 1);         // only the right edge
    for (int x = 0; x < kGraphWidth; ++x)
        for (int y = 99; y <= 101; ++y) EXPECT_EQ(r->get(x, y), 2);
    EXPECT_EQ(r->get(0, 479), 3);
    EXPECT_EQ(r->get(1, 479), 0);
    // The top edge gives 3 rows of 640 pixels, and the thin right edge at x = 0 gives rows 200 to
    // 479, which is 280: 2200 in all.
    EXPECT_EQ(drawn(*r).size(), 3u * 640u + 280u);
}

// ---- a row of pixels at once

// set_row does what a set for each non-negative colour does: on a screen of
// many colours (so that a kept pixel shows), for runs that start and end at
// every alignment, on and off either edge.
TEST(RasterRow, SameAsOneSetForEachColourNotNegative) {
    // Negative entries, from -1 to -5, mean that the pixel is kept. The others go up to 35, so the
    // reduction modulo 16 is tested too: k = 4 gives 20, stored as 4. There are 700 entries
    // because that is the largest count below.
    std::vector<signed char> colours(700);
    for (std::size_t k = 0; k < colours.size(); ++k)
        colours[k] = static_cast<signed char>(k % 7 == 3 || k % 11 == 0 ? -1 - static_cast<int>(k % 5) : k * 5 % 40);
    // The cases include a run that covers the whole row from x = -3, one that shows just its last
    // colour (-20 with 21 entries), one that ends before the screen (-20 with 19), rows just
    // outside, and a zero and a negative count. At INT_MAX - 3 the fifth position no longer fits
    // an int.
    struct Case {
        int x, y, count;
    } cases[] = {
        {0, 0, 0},     {5, 3, 1},      {5, 3, 7},      {5, 3, 8},     {3, 3, 9},     {1, 479, 17},
        {0, 100, 640}, {-3, 10, 700},  {630, 20, 30},  {-20, 30, 21}, {-20, 30, 19}, {639, 40, 1},
        {640, 50, 5},  {0, -1, 10},    {0, 480, 10},   {10, 60, -5},  {INT_MIN, 70, 700},
        {INT_MAX - 3, 80, 700},
    };
    for (const Case& c : cases) {
        auto fast = blank(), each = blank();
        for (int x = 0; x < kGraphWidth; ++x)
            for (int y = 0; y < kGraphHeight; ++y) fast->set(x, y, x + y), each->set(x, y, x + y);
        fast->set_row(c.x, c.y, colours.data(), c.count);
        // k is a long long so that c.x + k can't overflow near INT_MAX. The row is not tested
        // here: set ignores rows -1 and 480 by itself.
        for (long long k = 0; k < c.count; ++k)
            if (colours[k] >= 0 && c.x + k >= 0 && c.x + k < kGraphWidth)
                each->set(static_cast<int>(c.x + k), c.y, colours[k]);
        // The whole screens are compared, so a write that spills into a neighbouring row or past
        // the end of the run is found as well.
        EXPECT_EQ(fast->pixels, each->pixels) << c.x << " " << c.y << " " << c.count;
    }
}

// ---- colours modulo 16

TEST(RasterColour, StoredModulo16) {
    auto r = blank();
    r->set(1, 1, 24);
    r->set(2, 1, 16);
    // A plain -1 % 16 is -1 in C++; the stored colour is the low four bits, which are 15.
    r->set(3, 1, -1);
    EXPECT_EQ(r->get(1, 1), 8);
    EXPECT_EQ(r->get(2, 1), 0);
    EXPECT_EQ(r->get(3, 1), 15);
    r->clear(19);
    EXPECT_EQ(r->get(100, 100), 3);
}

TEST(RasterColour, FillBoundedBy24StopsAtLinesIn8) {
    auto r = blank();
    r->clear(3);
    r->rectangle(10, 10, 20, 20, 8, 1);
    // The border colour is reduced like any other: 24 becomes 8 and matches the stored outline.
    // Compared unreduced, it would match no pixel and the fill would run over the whole screen.
    r->floodfill(15, 15, 16, 24);   // fill colour 16 draws as 0
    for (int y = 9; y <= 21; ++y) {
        for (int x = 9; x <= 21; ++x) {
            const bool edge = (x == 10 || x == 20 || y == 10 || y == 20) && x >= 10 && x <= 20 && y >= 10 &&
                              y <= 20;
            const bool inside = x > 10 && x < 20 && y > 10 && y < 20;
            EXPECT_EQ(r->get(x, y), edge ? 8 : inside ? 0 : 3) << x << "," << y;
        }
    }
}

// ---- flood fill

TEST(RasterFloodfill, StaysInsideAClosedBorder) {
    auto r = blank();
    r->rectangle(10, 10, 20, 20, 4, 1);
    r->set(12, 12, 7);   // other colours inside are painted over
    // The fill stops at the border colour, not at a change of colour, so the 7 at (12, 12) does
    // not hold it up.
    r->floodfill(15, 15, 2, 4);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool border = (x == 10 || x == 20) && y >= 10 && y <= 20;
            const bool border_row = (y == 10 || y == 20) && x >= 10 && x <= 20;
            const bool inside = x > 10 && x < 20 && y > 10 && y < 20;
            EXPECT_EQ(r->get(x, y), border || border_row ? 4 : inside ? 2 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(r->get(639, 479), 0);
}

TEST(RasterFloodfill, LeaksThroughAGapInTheBorder) {
    auto r = blank();
    r->rectangle(10, 10, 20, 20, 4, 1);
    r->set(20, 15, 0);   // the gap
    // One open pixel is enough: the fill goes through (20, 15) to both far corners of the screen,
    // while the border pixels beside the gap keep their 4.
    r->floodfill(15, 15, 2, 4);
    EXPECT_EQ(r->get(15, 15), 2);
    EXPECT_EQ(r->get(20, 15), 2);
    EXPECT_EQ(r->get(0, 0), 2);
    EXPECT_EQ(r->get(639, 479), 2);
    EXPECT_EQ(r->get(20, 14), 4);
    EXPECT_EQ(r->get(10, 10), 4);
}

TEST(RasterFloodfill, PixelsOfTheFillColourCountAsFilled) {
    auto r = blank();
    r->rectangle(10, 10, 30, 20, 4, 1);
    // The wall runs from y = 11 to 19 and touches the frame above and below, so it parts the
    // inside into two closed halves.
    r->line(20, 11, 20, 19, 2, 1);   // a wall in the fill colour, not the border
    r->floodfill(12, 15, 2, 4);
    EXPECT_EQ(r->get(15, 15), 2);
    EXPECT_EQ(r->get(25, 15), 0);    // behind the wall: not reached
    EXPECT_EQ(r->get(5, 5), 0);

    // Filling an already filled bar again leaves what stands on it alone.
    auto bar = blank();
    // This line closes off rows 0 to 26, which the first fill paints with 1. The frame in 8 and
    // its inside in 7 are then drawn on top.
    bar->line(0, 27, 639, 27, 15, 1);
    bar->floodfill(1, 1, 1, 15);
    bar->rectangle(40, 5, 60, 20, 8, 1);
    bar->floodfill(44, 9, 7, 8);
    // The start pixel already has the fill colour 1, so the fill ends at once. If it went on
    // through its own colour, the frame in 8 would not stop it, as its border is 15, and the 7
    // inside would be painted over.
    bar->floodfill(1, 1, 1, 15);
    EXPECT_EQ(bar->get(50, 12), 7);
    EXPECT_EQ(bar->get(100, 12), 1);
}

TEST(RasterFloodfill, StartOnTheBorderOrOffTheScreenDoesNothing) {
    auto r = blank();
    r->rectangle(10, 10, 20, 20, 4, 1);
    // The start is tested before anything is painted. Without that, a fill from the frame would
    // spread both inward and outward, which the two checks below would show.
    r->floodfill(10, 15, 2, 4);
    r->floodfill(-1, 15, 2, 4);
    r->floodfill(640, 15, 2, 4);
    EXPECT_EQ(r->get(15, 15), 0);
    EXPECT_EQ(r->get(0, 0), 0);
}

TEST(RasterFloodfill, WholeScreenWithoutRecursion) {
    auto r = blank();
    // Walls stand in the odd columns, open at the bottom when x % 4 is 1 and at the top when it is
    // 3. The way leads down column 0, through (1, 479), up column 2, through (3, 0) and so on.
    // That is 320 columns of 480 pixels and 320 gaps, 153920 pixels in one path; a fill with one
    // nested call per pixel would go that deep.
    for (int x = 1; x < kGraphWidth; x += 2) r->line(x, x % 4 == 1 ? 0 : 1, x, x % 4 == 1 ? 478 : 479, 5, 1);
    r->floodfill(0, 0, 6, 5);   // one long snake through every even column
    EXPECT_EQ(r->get(0, 479), 6);
    EXPECT_EQ(r->get(638, 0), 6);
    EXPECT_EQ(r->get(638, 479), 6);
}

// The same pixels as the plainest fill there is: a pixel at a time through
// its four neighbours, on screens of random walls in the border colour, the
// fill colour and others, from many starts.
TEST(RasterFloodfill, PaintsWhatAPixelByPixelFillPaints) {
    // The fixed start value gives the same screens on each run, so a failure can be repeated. The
    // arithmetic is unsigned and wraps at 2^32, and the upper bits are used because the low bits
    // of such a generator repeat after short periods.
    std::uint32_t state = 12345;
    const auto next = [&state](int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(n));
    };
    for (int screen = 0; screen < 40; ++screen) {
        auto r = blank();
        const int density = 20 + next(40);   // in per cent: open mazes to closed cells
        // A third of the walls have the fill colour 2, the rest the border colour 4. The pixels
        // between them take any of the 16 colours, 2 and 4 included, so slightly more of the
        // screen blocks the fill than density says.
        for (auto& p : r->pixels) p = next(100) < density ? static_cast<std::uint8_t>(next(3) == 0 ? 2 : 4) : next(16);
        // The copy has to be taken before either fill runs, so that both start from the same
        // screen.
        auto expected = std::make_unique<Raster>(*r);
        const int x = next(kGraphWidth), y = next(kGraphHeight);
        std::vector<std::pair<int, int>> todo;
        // A pixel is painted when it is put on the list, not when it is taken off, so it can enter
        // the list only once. The range test comes first because the index is valid only on the
        // screen. The start goes through the same tests, so a start on a wall paints nothing.
        const auto visit = [&](int px, int py) {
            if (px < 0 || py < 0 || px >= kGraphWidth || py >= kGraphHeight) return;
            auto& p = expected->pixels[static_cast<std::size_t>(py) * kGraphWidth + px];
            if (p == 4 || p == 2) return;
            p = 2;
            todo.emplace_back(px, py);
        };
        visit(x, y);
        while (!todo.empty()) {
            const auto [px, py] = todo.back();
            todo.pop_back();
            visit(px - 1, py);
            visit(px + 1, py);
            visit(px, py - 1);
            visit(px, py + 1);
        }
        r->floodfill(x, y, 2, 4);
        ASSERT_EQ(r->pixels, expected->pixels) << "screen " << screen << ", start " << x << "," << y;
    }
}

// ---- circles

TEST(RasterCircle, RadiusThreeIsTheMidpointCircle) {
    auto r = blank();
    r->circle(100, 100, 3, 11, 1);
    std::set<Point> expected;
    // One eighth of the circle: the squared distances are 9, 10 and 8 against a radius squared of
    // 9. Signs and swapped coordinates turn these into 4, 8 and 4 pixels, 16 in all; the set drops
    // the repeats that come from a 0 or from equal coordinates.
    for (const auto& [a, b] : std::vector<Point>{{3, 0}, {3, 1}, {2, 2}})
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                expected.insert({100 + sx * a, 100 + sy * b});
                expected.insert({100 + sx * b, 100 + sy * a});
            }
    EXPECT_EQ(drawn(*r), expected);
}

TEST(RasterCircle, EightWaySymmetricWithTheRadiusPointsOnTheAxes) {
    for (int radius : {1, 2, 5, 10, 37, 100}) {
        auto r = blank();
        const int cx = 300, cy = 200;
        r->circle(cx, cy, radius, 13, 1);
        EXPECT_EQ(r->get(cx + radius, cy), 13);
        EXPECT_EQ(r->get(cx - radius, cy), 13);
        EXPECT_EQ(r->get(cx, cy + radius), 13);
        EXPECT_EQ(r->get(cx, cy - radius), 13);
        EXPECT_EQ(r->get(cx, cy), 0);
        for (const auto& [x, y] : drawn(*r)) {
            const int a = x - cx, b = y - cy;
            // The pixel itself, its swap and three mirror images. The other images follow, because
            // they are tested in turn when the loop reaches these pixels.
            for (const auto& [u, v] : std::vector<Point>{{a, b}, {b, a}, {-a, b}, {a, -b}, {-b, -a}})
                EXPECT_EQ(r->get(cx + u, cy + v), 13) << radius << ": " << u << "," << v;
            // Within half a pixel of the circle: |a^2 + b^2 - r^2| <= r.
            EXPECT_LE(std::abs(a * a + b * b - radius * radius), radius) << radius;
        }
    }
}

TEST(RasterCircle, RadiusZeroIsThePointAndNegativeDrawsNothing) {
    auto r = blank();
    // With radius 0 the mirrored points all fall on the centre.
    r->circle(50, 60, 0, 1, 1);
    EXPECT_EQ(drawn(*r), (std::set<Point>{{50, 60}}));
    r->clear();
    r->circle(50, 60, -4, 1, 1);
    EXPECT_TRUE(drawn(*r).empty());
}

TEST(RasterCircle, ThickRingIsThreeAcrossAndHoldsTheThinCircle) {
    for (int radius = 0; radius <= 60; ++radius) {
        auto thin = blank(), thick = blank();
        thin->circle(320, 240, radius, 3, 1);
        thick->circle(320, 240, radius, 3, 3);
        const std::set<Point> ring = drawn(*thick);
        for (const Point& p : drawn(*thin)) EXPECT_TRUE(ring.count(p)) << radius;
        // From radius 2 on, the band from radius - 1 to radius + 1 leaves the centre free. For
        // radius 2 the pixels from x = 320 to 324 are 0, 3, 3, 3, 0; the last one shows that the
        // ring is not wider.
        if (radius >= 2) {
            for (int x = 320; x <= 320 + radius + 2; ++x)
                EXPECT_EQ(thick->get(x, 240), x >= 320 + radius - 1 && x <= 320 + radius + 1 ? 3 : 0)
                    << radius << ": " << x;
            for (const auto& [x, y] : ring) {
                // 640 - x mirrors the pixel in the centre column 320. The next check swaps its
                // offsets from the centre, so the ring looks the same along both axes.
                EXPECT_EQ(thick->get(640 - x, y), 3);
                EXPECT_EQ(thick->get(320 + (y - 240), 240 + (x - 320)), 3);
            }
        }
    }
}

// ---- text

TEST(RasterText, GlyphsComeFromThe8x8FontAndOnlySetPixelsAreDrawn) {
    const Font& font = font8x8();
    ASSERT_EQ(font.height, 8);
    const char* text = "A\x80П";   // Latin A, Cyrillic A (0x80), Cyrillic Pe (0x8F)
    // In UTF-8 the last letter would take two bytes, so the text would be four characters long and
    // the comparisons below would be against the wrong glyphs.
    ASSERT_EQ(static_cast<std::uint8_t>(text[2]), 0x8F) << "narrow literals must be code page 866";
    auto r = blank();
    r->clear(1);
    r->text(50, 60, text, 30, font);   // colour 30 draws as 14
    for (int i = 0; i < 3; ++i) {
        const auto ch = static_cast<std::uint8_t>(text[i]);
        int set_bits = 0;
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) {
                // The leftmost pixel of a glyph row is the highest bit: column 0 tests 0x80,
                // column 7 tests 0x01.
                const bool bit = font.row_bits(ch, row) & (0x80 >> column);
                set_bits += bit;
                EXPECT_EQ(r->get(50 + 8 * i + column, 60 + row), bit ? 14 : 1) << i << " " << row << " " << column;
            }
        // A blank glyph would pass the comparison above without proving anything, so each letter
        // must have more than 8 pixels set.
        EXPECT_GT(set_bits, 8) << i;
    }
    // The glyphs cover rows 60 to 67; the rows just above and below must keep the background.
    for (int x = 45; x < 80; ++x) {
        EXPECT_EQ(r->get(x, 59), 1);
        EXPECT_EQ(r->get(x, 68), 1);
    }
    EXPECT_EQ(r->get(74, 64), 1);   // nothing after the third character
}

TEST(RasterText, ClipsAtTheScreenEdges) {
    Font solid;
    solid.height = 8;
    // Every bit of all 256 glyphs is set, so the visible pixels depend on clipping alone.
    solid.glyphs.assign(256 * 8, 0xFF);
    auto r = blank();
    r->text(-4, -4, "ab", 2, solid);
    r->text(636, 476, "ab", 3, solid);
    // At -4 the two glyphs reach from x = -4 to 11, which leaves 12 columns and 4 rows. At 636
    // only half of the first glyph fits, and the second would start at 644, off the screen.
    std::set<Point> expected;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x) expected.insert({x, y});
    for (int y = 476; y < 480; ++y)
        for (int x = 636; x < 640; ++x) expected.insert({x, y});
    EXPECT_EQ(drawn(*r), expected);
}

// ---- saved images

void scribble(Raster& r) {
    // The colour changes by 7 from one column to the next and by 3 from one row to the next,
    // modulo 16, so an image put back one pixel off would differ everywhere.
    for (int y = 0; y < kGraphHeight; ++y)
        for (int x = 0; x < kGraphWidth; ++x) r.set(x, y, (x * 7 + y * 3) % 16);
}

TEST(RasterImage, RoundTripAfterTheAreaWasOverwritten) {
    auto r = blank();
    scribble(*r);
    const auto before = r->pixels;
    // Both corners belong to the image: 21 columns by 14 rows. The size may be larger than 294
    // because put_image is given no width or height and has to find them in the buffer.
    const std::size_t size = Raster::image_size(10, 12, 30, 25);
    EXPECT_EQ(size, Raster::image_size(30, 25, 10, 12));
    EXPECT_GE(size, 21u * 14u);
    std::vector<std::uint8_t> saved(size);
    r->get_image(30, 25, 10, 12, saved.data());   // corners in any order
    // The bar is larger than the saved area, so the test also shows that put_image leaves the
    // margin around it alone.
    r->bar(5, 5, 40, 40, 9);
    r->put_image(10, 12, saved.data(), 0);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const bool in_saved = x >= 10 && x <= 30 && y >= 12 && y <= 25;
            const bool in_bar = x >= 5 && x <= 40 && y >= 5 && y <= 40;
            // Inside the saved area the old pixels are back, in the rest of the bar 9 remains, and
            // elsewhere nothing has changed.
            const int expected = in_saved ? before[y * kGraphWidth + x] : in_bar ? 9 : before[y * kGraphWidth + x];
            EXPECT_EQ(r->get(x, y), expected) << x << "," << y;
        }
}

TEST(RasterImage, WholeScreenRoundTrip) {
    auto r = blank();
    scribble(*r);
    const auto before = r->pixels;
    std::vector<std::uint8_t> saved(Raster::image_size(0, 0, 639, 479));
    r->get_image(0, 0, 639, 479, saved.data());
    r->clear(5);
    r->put_image(0, 0, saved.data(), 0);
    EXPECT_EQ(r->pixels, before);
}

TEST(RasterImage, PutClipsAtTheScreenEdges) {
    auto r = blank();
    r->bar(0, 0, 9, 9, 6);
    // Two opposite corners are marked, so the checks can tell which part of the image was drawn.
    r->set(0, 0, 1);
    r->set(9, 9, 2);
    std::vector<std::uint8_t> saved(Raster::image_size(0, 0, 9, 9));
    r->get_image(0, 0, 9, 9, saved.data());
    r->clear();
    r->put_image(635, 475, saved.data(), 0);   // 5 x 5 of it fits
    // The first five columns and rows are skipped in the buffer too: the screen's (0, 0) gets
    // image pixel (5, 5), and (4, 4) gets the corner marked 2. The buffer still has to advance by
    // full rows of 10, not by the 5 visible pixels.
    r->put_image(-5, -5, saved.data(), 0);     // the lower right 5 x 5
    EXPECT_EQ(r->get(635, 475), 1);
    EXPECT_EQ(r->get(639, 479), 6);
    EXPECT_EQ(r->get(4, 4), 2);
    EXPECT_EQ(r->get(0, 0), 6);
    EXPECT_EQ(r->get(5, 5), 0);
    EXPECT_EQ(drawn(*r).size(), 50u);
}

TEST(RasterImage, OperatorsCombineWithTheScreen) {
    auto r = blank();
    r->set(0, 0, 0b1100);
    std::vector<std::uint8_t> saved(Raster::image_size(0, 0, 0, 0));
    r->get_image(0, 0, 0, 0, saved.data());
    const int ops[] = {0, 1, 2, 3, 4};
    // With 1100 in the image and 1010 on the screen: 0 copies, 1 is exclusive or, 2 is or, 3 is
    // and, and 4 copies the inverted image, cut to four bits.
    const int results[] = {0b1100, 0b0110, 0b1110, 0b1000, 0b0011};
    for (int i = 0; i < 5; ++i) {
        // The target is set again on each pass, since the operator before has changed it.
        r->set(5, 5, 0b1010);
        r->put_image(5, 5, saved.data(), ops[i]);
        EXPECT_EQ(r->get(5, 5), results[i]) << "op " << ops[i];
    }
}

// ---- PSF fonts

std::vector<std::uint8_t> synthetic_psf1(int height) {
    // The header is four bytes, the last one the height. Each glyph byte is g ^ (row * 17), so
    // neither two rows of one glyph nor the same row of two glyphs are equal, and a wrong offset
    // shows.
    std::vector<std::uint8_t> bytes{0x36, 0x04, 0x02, static_cast<std::uint8_t>(height)};
    for (int g = 0; g < 256; ++g)
        for (int row = 0; row < height; ++row) bytes.push_back(static_cast<std::uint8_t>(g ^ (row * 17)));
    for (int g = 0; g < 256; ++g) {   // a Unicode table: one code per glyph, then FFFF
        for (std::uint8_t b : {static_cast<std::uint8_t>(g), std::uint8_t{0}, std::uint8_t{0xFF}, std::uint8_t{0xFF}})
            bytes.push_back(b);
    }
    return bytes;
}

TEST(FontParse, ReadsPsf1Glyphs) {
    const std::optional<Font> font = Font::parse(synthetic_psf1(8));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->height, 8);
    ASSERT_EQ(font->glyphs.size(), 256u * 8u);
    for (int g = 0; g < 256; ++g)
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(font->row_bits(static_cast<std::uint8_t>(g), row), static_cast<std::uint8_t>(g ^ (row * 17)));
    const std::optional<Font> tall = Font::parse(synthetic_psf1(16));
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->height, 16);
    // The very last row, with glyphs 16 bytes apart: 15 * 17 is 0xFF, so the byte is 0x10.
    EXPECT_EQ(tall->row_bits(0xEF, 15), static_cast<std::uint8_t>(0xEF ^ (15 * 17)));
}

TEST(FontParse, RejectsWhatIsNot256GlyphsOfWidth8) {
    std::vector<std::uint8_t> bytes = synthetic_psf1(8);
    // The header and 255 glyphs, so just the last glyph is missing.
    std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + 4 + 255 * 8);
    EXPECT_FALSE(Font::parse(truncated));
    std::vector<std::uint8_t> wide = bytes;
    // 512 glyphs of 8 rows need 4096 bytes. The 2048 glyph bytes and the 1024 of the table after
    // them do not reach that, so the table can't pass for the missing glyphs.
    wide[2] |= 0x01;   // 512 glyphs announced, 256 present
    EXPECT_FALSE(Font::parse(wide));
    std::vector<std::uint8_t> flat = bytes;
    flat[3] = 0;
    EXPECT_FALSE(Font::parse(flat));
    std::vector<std::uint8_t> magic = bytes;
    magic[0] = 0x37;
    EXPECT_FALSE(Font::parse(magic));
    // Both inputs are shorter than the header, so the length has to be tested before a field is
    // read.
    EXPECT_FALSE(Font::parse({}));
    EXPECT_FALSE(Font::parse({0x36, 0x04}));
}

std::vector<std::uint8_t> synthetic_psf2(std::uint32_t count, std::uint32_t height, std::uint32_t width) {
    std::vector<std::uint8_t> bytes{0x72, 0xb5, 0x4a, 0x86};
    const std::uint32_t row_bytes = (width + 7) / 8;
    // Seven 32-bit numbers, lowest byte first, follow the four magic bytes, which makes the 32
    // bytes that the second number gives as the header's length. A row takes whole bytes: width 9
    // needs 2.
    for (std::uint32_t v : {0u, 32u, 0u, count, height * row_bytes, height, width})
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    for (std::uint32_t i = 0; i < count * height * row_bytes; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
    return bytes;
}

TEST(FontParse, ReadsPsf2OfWidth8) {
    const std::optional<Font> font = Font::parse(synthetic_psf2(256, 14, 8));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->height, 14);
    // Row 5 of glyph 3 is byte 3 * 14 + 5 = 47; 47 * 7 = 329, which is 73 in eight bits.
    EXPECT_EQ(font->row_bits(3, 5), static_cast<std::uint8_t>((3 * 14 + 5) * 7));
    // These two files are complete and consistent; they are refused for their glyph count and
    // their width alone.
    EXPECT_FALSE(Font::parse(synthetic_psf2(512, 14, 8)));
    EXPECT_FALSE(Font::parse(synthetic_psf2(256, 16, 9)));
}

TEST(FontLoad, TheInstalledFontsHaveTheirHeights) {
    EXPECT_EQ(font8x8().height, 8);
    EXPECT_EQ(font8x16().height, 16);
    // Both calls return the same object: the font is kept, not loaded anew on each call.
    EXPECT_EQ(&font8x8(), &font8x8());
    // Box drawing: the double corner 0xC9 reaches the glyph's right edge and its bottom row.
    int right_edge = 0;
    // Bit 0x01 is the rightmost column. The corner's two horizontal strokes reach it in one row
    // each, hence the sum of 2.
    for (int row = 0; row < 16; ++row) right_edge += font8x16().row_bits(0xC9, row) & 0x01;
    EXPECT_EQ(right_edge, 2);
    EXPECT_NE(font8x16().row_bits(0xC9, 15), 0);
    EXPECT_EQ(font8x16().row_bits(0xC9, 0), 0);
}

TEST(FontLoadDeathTest, AMissingFontNamesTheFileAndThePackage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");   // a fresh process: the fonts are not loaded yet
    const std::string dir = testing::TempDir() + "no_fonts_here";
    // The statement runs in a child process, so the changed environment does not reach the other
    // tests. The child has to exit with status 2, and its error output has to match the pattern.
    EXPECT_EXIT(
        {
            setenv("PC_FONT_DIR", dir.c_str(), 1);
            font8x16();
        },
        testing::ExitedWithCode(2), "no_fonts_here/866_8x16\\.psf.*console-cyrillic");
}

// ---- PNG

std::vector<std::uint8_t> read_bytes(const std::string& path) {
    // A file that can't be opened gives an empty vector; the caller's size check then stops the
    // test.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // PNG stores its numbers with the highest byte first. The bytes are widened before the shift,
    // because a byte of 0x80 or more shifted by 24 as an int would reach the sign bit. The caller
    // has to make sure that four bytes exist at this position.
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

Palette test_palette() {
    Palette palette;
    // The three channels follow different formulas, so swapped channels show: entry 5 is 80, 250,
    // 15.
    for (int i = 0; i < 16; ++i)
        palette[i] = {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 3)};
    return palette;
}

// Reads the indices back through libpng, with no transformation.
bool read_rows(png_structp png, png_infop info, std::FILE* file, int width, int height, png_bytepp rows) {
    // libpng reports an error by jumping back to this point, so it has to be set before the
    // reading calls. The jump runs no destructors; that is why this function owns nothing, and the
    // caller holds the buffers, the file and the libpng structures and releases them on both
    // outcomes.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_read_info(png, info);
    // png_read_image writes as many rows and columns as the file has, so the size must agree with
    // the caller's buffer first.
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(height))
        return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

std::vector<std::uint8_t> png_indices(const std::string& path, int width, int height) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width * height));
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    // The row pointers lead into out, which must not be resized while libpng writes through them.
    for (int y = 0; y < height; ++y) rows[y] = out.data() + y * width;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const bool ok = read_rows(png, info, file, width, height, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return ok ? out : std::vector<std::uint8_t>{};
}

TEST(Png, WritesAnIndexedImageWithTheSixteenColourPalette) {
    const std::string path = testing::TempDir() + "raster_test_indexed.png";
    const int width = 5, height = 3;
    std::vector<std::uint8_t> pixels(width * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i);
    pixels[14] = 0x1F;   // only the low four bits are a colour
    const Palette palette = test_palette();
    ASSERT_TRUE(write_indexed_png(path, width, height, pixels, palette));

    const std::vector<std::uint8_t> b = read_bytes(path);
    // 8 bytes of signature, 25 for the IHDR chunk (length, type, 13 bytes of data, CRC) and 60 for
    // a palette of 48 bytes with the same 12 around it. This also covers the fixed positions read
    // below.
    ASSERT_GT(b.size(), 8u + 25u + 60u);
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.begin() + 8), signature);
    EXPECT_EQ(be32(b, 8), 13u);
    EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "IHDR");
    EXPECT_EQ(be32(b, 16), 5u);
    EXPECT_EQ(be32(b, 20), 3u);
    EXPECT_EQ(b[24], 8);   // bit depth
    EXPECT_EQ(b[25], 3);   // colour type: palette
    EXPECT_EQ(b[28], 0);   // not interlaced
    // The PLTE chunk follows (after IHDR's CRC), 16 entries.
    std::size_t at = 8 + 8 + 13 + 4;
    // A chunk is its data plus 12 bytes for length, type and CRC, so this steps from one to the
    // next, starting at 33. If there is no palette, the loop ends near the end of the file and the
    // check after it fails.
    while (at + 8 <= b.size() && std::string(b.begin() + at + 4, b.begin() + at + 8) != "PLTE")
        at += 12 + be32(b, at);
    ASSERT_LT(at + 8 + 48, b.size());
    EXPECT_EQ(be32(b, at), 48u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(b[at + 8 + 3 * i], palette[i].r);
        EXPECT_EQ(b[at + 8 + 3 * i + 1], palette[i].g);
        EXPECT_EQ(b[at + 8 + 3 * i + 2], palette[i].b);
    }

    std::vector<std::uint8_t> expected = pixels;
    expected[14] = 0x0F;
    EXPECT_EQ(png_indices(path, width, height), expected);
    std::filesystem::remove(path);
}

TEST(Png, WritesTheWholeScreen) {
    const std::string path = testing::TempDir() + "raster_test_screen.png";
    auto r = blank();
    scribble(*r);
    ASSERT_TRUE(write_indexed_png(path, kGraphWidth, kGraphHeight, r->pixels, test_palette()));
    const std::vector<std::uint8_t> back = png_indices(path, kGraphWidth, kGraphHeight);
    // This form of std::equal compares the lengths too, so the empty result of a failed read does
    // not count as equal.
    EXPECT_TRUE(std::equal(back.begin(), back.end(), r->pixels.begin(), r->pixels.end()));
    std::filesystem::remove(path);
}

TEST(Png, FailsOnAPathThatCannotBeWrittenOrAWrongSize) {
    const std::vector<std::uint8_t> pixels(4, 1);
    EXPECT_FALSE(write_indexed_png(testing::TempDir() + "no/such/folder/x.png", 2, 2, pixels, test_palette()));
    const std::string path = testing::TempDir() + "raster_test_size.png";
    // 3 x 2 needs six pixels and there are four. The 0 x 0 image after it has a matching count but
    // is still refused, and neither call may leave a file behind.
    EXPECT_FALSE(write_indexed_png(path, 3, 2, pixels, test_palette()));
    EXPECT_FALSE(write_indexed_png(path, 0, 0, {}, test_palette()));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace pc::detail
