#include "picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

namespace {

class Picture : public ::testing::Test {
protected:
    void SetUp() override { reset_state(); }
};

constexpr float kAuto = -1;

TEST(Bands, AutoBandsStartAtZeroWithTheirColours) {
    struct Case {
        float n;   // F in units of the band width
        int colour;
    } cases[] = {
        {-3, -1}, {0.99f, -1}, {1, 1}, {2.5f, 2}, {9.99f, 9}, {10, 11}, {11.5f, 11},
        {12, 12}, {15.2f, 15}, {16, 16}, {16.99f, 16}, {17, -1}, {40, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(band_colour(c.n * 4, kAuto, 4), c.colour) << c.n;
}

TEST(Bands, AutoBandWidthZeroDrawsNoBand) {
    EXPECT_EQ(band_colour(5, kAuto, 0), -1);
    EXPECT_EQ(band_colour(0, kAuto, 0), -1);
    EXPECT_EQ(band_colour(-5, kAuto, 0), -1);
    EXPECT_EQ(band_colour(5, kAuto, std::numeric_limits<float>::denorm_min()), -1);   // n is infinite
}

TEST(Bands, FixedWidthFoldsAbove16IntoTheFirst16) {
    struct Case {
        float f;
        int colour;
    } cases[] = {
        {160, 16},  // n = 16 stays 16
        {165, -1},  // 16.5 becomes 0.5
        {330, 1},   // 33 becomes 1
        {175, 1},   // 17.5 becomes 1.5
        {320, 16},  // 32 becomes 16
        {45, 4},    {205, 4}, {365, 4},   // every 160 units the colours repeat
        {105, 11},  // band 10 shares colour 11
        {-50, -1},  // negative values stay negative
        {5, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(band_colour(c.f, 10, kAuto), c.colour) << c.f;
}

// The band of n as the rule states it, with fmod for the folding.
int reference_band(float n, bool fold) {
    if (fold && n > 16) {
        n = std::fmod(n, 16.0f);
        if (n == 0) n = 16;
    }
    if (!(n >= 1 && n < 17)) return -1;
    const int band = static_cast<int>(n);
    return band == 10 ? 11 : band;
}

// Floats of every magnitude and sign, NaNs and infinities among them (every
// 4099th bit pattern, and the neighbours of each integer up to 40 and of its
// multiples of 16 up to 2^30): a width of 1 gives n = F.
TEST(Bands, EveryFloatGetsTheBandOfTheRule) {
    std::vector<float> values;
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4099) {
        float f;
        const auto b = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &b, sizeof f);
        values.push_back(f);
    }
    for (float k = 0; k <= 40; ++k) values.insert(values.end(), {k, std::nextafter(k, -1e9f), std::nextafter(k, 1e9f)});
    for (float k = 16; k <= 1 << 30; k *= 2)
        values.insert(values.end(), {k, std::nextafter(k, 0.0f), std::nextafter(k, 1e30f), k + 16, k + 17});
    for (float f : values) {
        ASSERT_EQ(band_colour(f, 1, kAuto), reference_band(f, true)) << f;
        ASSERT_EQ(band_colour(f * 4, kAuto, 4), reference_band(f * 4 / 4, false)) << f;
    }
}

TEST(Bands, ValuesBeyondAnyBandKeepTheirPixel) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(band_colour(1e30f, 1e-30f, kAuto), -1);
    EXPECT_EQ(band_colour(inf, 10, kAuto), -1);
    EXPECT_EQ(band_colour(nan, 10, kAuto), -1);
    EXPECT_EQ(band_colour(nan, kAuto, 4), -1);
    EXPECT_EQ(band_colour(5, kAuto, inf), -1);
    EXPECT_EQ(band_colour(3e7f, 10, kAuto), 16);   // 3e6 is a multiple of 16
}

TEST_F(Picture, GridOfTheInitialBounds) {
    ASSERT_TRUE(set_grid());
    EXPECT_FLOAT_EQ(dat.stepx, 30.0f / 231);
    EXPECT_FLOAT_EQ(dat.stepy, 30.0f / 206);
    const value_range r = scan_range();
    EXPECT_EQ(r.fmax, 4353);   // F at (-15, -15)
    EXPECT_GT(r.fmin, 1);      // the true minimum 1 at (1, 1) is not a grid point
    EXPECT_LT(r.fmin, 1.01);
}

TEST_F(Picture, BoundsWithoutAnAreaGiveNoGrid) {
    struct Case {
        vect lo, hi;
    } cases[] = {
        {vect(3, -15), vect(3, 15)},
        {vect(-15, 2), vect(15, 2)},
        {vect(-3e38f, -15), vect(3e38f, 15)},   // the spacing overflows
        {vect(0, 0), vect(1e-45f, 1)},          // and here it underflows
    };
    for (const Case& c : cases) {
        min = c.lo;
        max = c.hi;
        EXPECT_FALSE(set_grid()) << c.lo.x << " " << c.hi.x;
    }
}

// With the lower bounds above the upper ones no grid point is reached from
// min; the range is then F at min alone, an AUTO band width of 0.
TEST_F(Picture, ReversedBoundsScanOnlyTheirCorner) {
    min = vect(15, 15);
    max = vect(-15, -15);
    ASSERT_TRUE(set_grid());
    const value_range r = scan_range();
    EXPECT_EQ(r.fmin, func(15, 15));
    EXPECT_EQ(r.fmax, func(15, 15));
    std::vector<signed char> colours(kGridColumns * kGridRows);
    picture_colours(colours.data());
    for (int c : colours) ASSERT_EQ(c, -1);
}

// A spacing below half the float step of the coordinates does not move them:
// the scan still ends.
TEST_F(Picture, ScanEndsWhenTheSpacingDoesNotMoveTheCoordinate) {
    min = vect(1e7f, -15);
    max = vect(1e7f + 1, 15);
    ASSERT_TRUE(set_grid());
    const value_range r = scan_range();
    EXPECT_LE(r.fmin, r.fmax);
}

TEST_F(Picture, AutoPictureOfFunction1) {
    ASSERT_TRUE(set_grid());
    std::vector<signed char> colours(kGridColumns * kGridRows);
    picture_colours(colours.data());
    auto at = [&](int i, int j) { return colours[j * kGridColumns + i]; };
    EXPECT_EQ(at(0, 0), 15);   // 4353 / (4352 / 15) is just above 15
    const pixel centre = plot_pixel(vect(1, 1));
    EXPECT_EQ(at(centre.x - kPlotLeft, centre.y - kPlotTop), -1);   // black around the minimum
    std::set<int> used(colours.begin(), colours.end());
    EXPECT_EQ(used.count(10), 0u);
    EXPECT_EQ(used.count(16), 0u);   // AUTO never reaches band 16 here
    for (int c : used) EXPECT_TRUE(c == -1 || (c >= 1 && c <= 15)) << c;
    EXPECT_GE(used.size(), 14u);
}

TEST_F(Picture, FixedWidthPictureRepeatsTheColours) {
    dat.step = 10;
    ASSERT_TRUE(set_grid());
    std::vector<signed char> colours(kGridColumns * kGridRows);
    picture_colours(colours.data());
    EXPECT_EQ(colours[0], 3);   // 4353 / 10 = 435.3, 3.3 after folding by 16
    std::set<int> used(colours.begin(), colours.end());
    EXPECT_EQ(used.count(10), 0u);
    for (int c = 1; c <= 15; ++c) EXPECT_EQ(used.count(c), c == 10 ? 0u : 1u) << c;
}

TEST_F(Picture, PointsMapToPixelsWithTheLastSpacing) {
    ASSERT_TRUE(set_grid());
    const pixel start = plot_pixel(fst);
    EXPECT_EQ(start.x, 225);   // 26 / (30 / 231) + 25 = 225.2
    EXPECT_EQ(start.y, 373);   // 20 / (30 / 206) + 236 = 373.3
    const pixel corner = plot_pixel(min);
    EXPECT_EQ(corner.x, kPlotLeft);
    EXPECT_EQ(corner.y, kPlotTop);
    min = vect(-1e30f, -15);   // new bounds, old spacing
    const pixel far = plot_pixel(fst);
    EXPECT_EQ(far.x, 30000);
    const pixel nan = plot_pixel(vect(std::nanf(""), std::nanf("")));
    EXPECT_EQ(nan.x, -30000);
    EXPECT_EQ(nan.y, -30000);
}

}  // namespace
