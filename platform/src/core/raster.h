// Pixel operations on the 640 x 480 frame of colour numbers. Pure functions of
// the frame and their arguments; the drawing state lives with the caller.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "font.h"

namespace pc::detail {

inline constexpr int kGraphWidth = 640;
inline constexpr int kGraphHeight = 480;

class Raster {
public:
    // Colour numbers 0..15, row after row.
    std::array<std::uint8_t, kGraphWidth * kGraphHeight> pixels{};

    // Colour numbers act modulo 16 (two's complement makes -1 & 15 == 15, the true modulo).
    static constexpr std::uint8_t colour_of(int colour) { return static_cast<std::uint8_t>(colour & 15); }
    static constexpr bool on_screen(long long x, long long y) {
        return x >= 0 && x < kGraphWidth && y >= 0 && y < kGraphHeight;
    }

    void clear(int colour = 0);
    // Out-of-screen positions are ignored on writes and read as 0.
    void set(int x, int y, int colour) {
        if (on_screen(x, y)) pixels[static_cast<std::size_t>(y) * kGraphWidth + x] = colour_of(colour);
    }
    int get(int x, int y) const;
    // Pixels x .. x + count - 1 of row y from `colours`; a negative colour
    // leaves its pixel, and the part off the screen is ignored.
    void set_row(int x, int y, const signed char* colours, int count);

    // thickness 1 or 3 (3: a 3-pixel wide line centred on the ideal one).
    void line(int x1, int y1, int x2, int y2, int colour, int thickness);
    void rectangle(int left, int top, int right, int bottom, int colour, int thickness);
    void circle(int x, int y, int radius, int colour, int thickness);
    void bar(int left, int top, int right, int bottom, int colour);   // corners in any order
    // Fills the 4-connected area around (x, y) up to pixels of colour `border`.
    void floodfill(int x, int y, int fill, int border);
    // Characters of `text` (code page 866 bytes), 8 pixels apart, top left at (x, y);
    // only the set pixels of each glyph are drawn.
    void text(int x, int y, const char* text, int colour, const Font& font);

    // Saved rectangles: an opaque block of image_size bytes.
    static std::size_t image_size(int left, int top, int right, int bottom);
    void get_image(int left, int top, int right, int bottom, void* buffer) const;
    void put_image(int left, int top, const void* buffer, int op);  // op: 0 copy, 1 xor, 2 or, 3 and, 4 not
};

}  // namespace pc::detail
