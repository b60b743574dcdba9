#include "raster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace pc::detail {

namespace {

// A rectangle with its corners sorted, edges included.
struct Box {
    int left, top, right, bottom;
};

constexpr Box sorted_box(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Products of two coordinate differences need more than 64 bits.
__extension__ typedef __int128 Wide;

// A saved image starts with its width and height, 32-bit little endian each.
constexpr std::size_t kImageHeader = 8;

void put_u32(std::uint8_t* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t get_u32(const std::uint8_t* in) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return value;
}

}  // namespace

void Raster::clear(int colour) { pixels.fill(colour_of(colour)); }

int Raster::get(int x, int y) const {
    return on_screen(x, y) ? pixels[static_cast<std::size_t>(y) * kGraphWidth + x] : 0;
}

void Raster::set_row(int x, int y, const signed char* colours, int count) {
    if (y < 0 || y >= kGraphHeight) return;
    const long long first = std::max(0LL, static_cast<long long>(x));
    const long long end = std::min(static_cast<long long>(kGraphWidth), static_cast<long long>(x) + count);
    std::uint8_t* row = &pixels[static_cast<std::size_t>(y) * kGraphWidth];
    long long px = first;
    // Eight pixels at a time: where a colour's sign bit is set, the byte of
    // `keep` is 0xFF and the pixel stays.
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    for (; px + 8 <= end; px += 8) {
        std::uint64_t c, p;
        std::memcpy(&c, colours + (px - x), 8);
        std::memcpy(&p, row + px, 8);
        const std::uint64_t keep = ((c >> 7) & kOnes) * 0xFF;
        p = (p & keep) | (c & (kOnes * 15) & ~keep);
        std::memcpy(row + px, &p, 8);
    }
    for (; px < end; ++px)
        if (const signed char c = colours[px - x]; c >= 0) row[px] = colour_of(c);
}

// Bresenham's pixel choice, written in closed form: along the major axis the line
// takes every position from one end to the other, and at step i the minor axis has
// moved round(i * minor / major) positions, halves rounded away from the start.
// The start is always the end with the smaller major coordinate, so a line comes
// out the same from either end, and the steps can be limited to the visible ones.
// A thick line repeats each pixel one position either side along the minor axis.
void Raster::line(int x1, int y1, int x2, int y2, int colour, int thickness) {
    const bool thick = thickness >= 3;
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    const bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);

    // Work in (major, minor) coordinates.
    long long a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1;
    long long a2 = x_major ? x2 : y2, b2 = x_major ? y2 : x2;
    if (a2 < a1) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const long long major = a2 - a1;
    const long long minor = b2 > b1 ? b2 - b1 : b1 - b2;
    const long long minor_step = b2 >= b1 ? 1 : -1;

    const long long major_limit = x_major ? kGraphWidth : kGraphHeight;
    const long long first = std::max(0LL, -a1);
    const long long last = std::min(major, major_limit - 1 - a1);
    for (long long i = first; i <= last; ++i) {
        const long long a = a1 + i;
        const long long b =
            major == 0 ? b1
                       : b1 + minor_step * static_cast<long long>((2 * Wide{i} * minor + major) /
                                                                  (2 * Wide{major}));
        for (long long side = thick ? -1 : 0; side <= (thick ? 1 : 0); ++side) {
            const long long x = x_major ? a : b + side;
            const long long y = x_major ? b + side : a;
            if (on_screen(x, y)) set(static_cast<int>(x), static_cast<int>(y), colour);
        }
    }
}

// A thick rectangle is its four edges as 3-pixel bands centred on them, with
// square corners. The edges run along the axes, so moving a far-off one to just
// beyond the screen changes no visible pixel.
void Raster::rectangle(int left, int top, int right, int bottom, int colour, int thickness) {
    const auto near_x = [](int v) { return std::clamp(v, -2, kGraphWidth + 1); };
    const auto near_y = [](int v) { return std::clamp(v, -2, kGraphHeight + 1); };
    const Box r = sorted_box(near_x(left), near_y(top), near_x(right), near_y(bottom));
    if (thickness >= 3) {
        bar(r.left - 1, r.top - 1, r.right + 1, r.top + 1, colour);
        bar(r.left - 1, r.bottom - 1, r.right + 1, r.bottom + 1, colour);
        bar(r.left - 1, r.top - 1, r.left + 1, r.bottom + 1, colour);
        bar(r.right - 1, r.top - 1, r.right + 1, r.bottom + 1, colour);
        return;
    }
    line(r.left, r.top, r.right, r.top, colour, 1);
    line(r.left, r.bottom, r.right, r.bottom, colour, 1);
    line(r.left, r.top, r.left, r.bottom, colour, 1);
    line(r.right, r.top, r.right, r.bottom, colour, 1);
}

// Thin: the midpoint circle, one octant computed and mirrored into all eight.
// Thick: the ring of pixels whose distance d from the centre has
// r - 1.5 <= d <= r + 1.5, i.e. 3 pixels across on the axes; it contains the thin circle.
void Raster::circle(int x, int y, int radius, int colour, int thickness) {
    if (radius < 0) return;
    if (thickness >= 3) {
        const Wide inner = std::max(0LL, 2LL * radius - 3);
        const Wide outer = 2LL * radius + 3;
        const long long reach = radius + 1LL;
        const long long dy_first = std::max(-reach, -1LL * y);
        const long long dy_last = std::min(reach, kGraphHeight - 1LL - y);
        const long long dx_first = std::max(-reach, -1LL * x);
        const long long dx_last = std::min(reach, kGraphWidth - 1LL - x);
        for (long long dy = dy_first; dy <= dy_last; ++dy) {
            for (long long dx = dx_first; dx <= dx_last; ++dx) {
                const Wide d4 = 4 * (Wide{dx} * dx + Wide{dy} * dy);
                const long long px = x + dx, py = y + dy;
                if (d4 >= inner * inner && d4 <= outer * outer && on_screen(px, py))
                    set(static_cast<int>(px), static_cast<int>(py), colour);
            }
        }
        return;
    }
    auto plot8 = [&](long long a, long long b) {
        const long long points[8][2] = {{a, b}, {b, a}, {-b, a}, {-a, b},
                                        {-a, -b}, {-b, -a}, {b, -a}, {a, -b}};
        for (const auto& p : points) {
            const long long px = x + p[0], py = y + p[1];
            if (on_screen(px, py)) set(static_cast<int>(px), static_cast<int>(py), colour);
        }
    };
    // Octant from (r, 0) up to the diagonal; decision = f(a - 1/2, b + 1) scaled by 4.
    long long a = radius, b = 0;
    long long decision = 5 - 4LL * radius;
    while (b <= a) {
        plot8(a, b);
        if (decision > 0) {
            decision += 8 * (b - a) + 20;
            --a;
        } else {
            decision += 8 * b + 12;
        }
        ++b;
    }
}

void Raster::bar(int left, int top, int right, int bottom, int colour) {
    const Box r = sorted_box(left, top, right, bottom);
    const int x0 = std::max(r.left, 0), x1 = std::min(r.right, kGraphWidth - 1);
    const int y0 = std::max(r.top, 0), y1 = std::min(r.bottom, kGraphHeight - 1);
    if (x0 > x1 || y0 > y1) return;
    for (int y = y0; y <= y1; ++y) {
        auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * kGraphWidth;
        std::fill(row + x0, row + x1 + 1, colour_of(colour));
    }
}

// A boundary fill on an explicit stack: pixels of the fill colour count as
// filled already, so the fill goes round them, and filling a filled area again
// changes nothing.
// Row by row: the run of open pixels through a seed is painted at once, and
// each run of open pixels next to it, above and below, gives one seed. Open
// is neither the border colour nor the fill colour, so the pixels painted
// are those 4-connected to the start through open pixels.
void Raster::floodfill(int x, int y, int fill, int border) {
    const std::uint8_t stop = colour_of(border);
    const std::uint8_t paint = colour_of(fill);
    const auto row_of = [this](int py) { return &pixels[static_cast<std::size_t>(py) * kGraphWidth]; };
    const auto open = [&](const std::uint8_t* row, int px) { return row[px] != stop && row[px] != paint; };
    if (!on_screen(x, y) || !open(row_of(y), x)) return;
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        const auto [sx, sy] = seeds.back();
        seeds.pop_back();
        std::uint8_t* row = row_of(sy);
        if (!open(row, sx)) continue;   // painted since it was seeded
        int left = sx, right = sx;
        while (left > 0 && open(row, left - 1)) --left;
        while (right < kGraphWidth - 1 && open(row, right + 1)) ++right;
        std::fill(row + left, row + right + 1, paint);
        for (const int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= kGraphHeight) continue;
            const std::uint8_t* next = row_of(ny);
            for (int px = left; px <= right; ++px)
                if (open(next, px) && (px == left || !open(next, px - 1))) seeds.emplace_back(px, ny);
        }
    }
}

void Raster::text(int x, int y, const char* text, int colour, const Font& font) {
    if (text == nullptr || font.height <= 0) return;
    long long left = x;
    for (const char* p = text; *p != '\0' && left < kGraphWidth; ++p, left += 8) {
        if (left + 8 <= 0) continue;
        const auto ch = static_cast<std::uint8_t>(*p);
        for (int row = 0; row < font.height; ++row) {
            const std::uint8_t bits = font.row_bits(ch, row);
            for (int column = 0; column < 8; ++column) {
                const long long px = left + column, py = static_cast<long long>(y) + row;
                if ((bits & (0x80 >> column)) && on_screen(px, py))
                    set(static_cast<int>(px), static_cast<int>(py), colour);
            }
        }
    }
}

std::size_t Raster::image_size(int left, int top, int right, int bottom) {
    const Box r = sorted_box(left, top, right, bottom);
    const auto width = static_cast<std::size_t>(static_cast<long long>(r.right) - r.left + 1);
    const auto height = static_cast<std::size_t>(static_cast<long long>(r.bottom) - r.top + 1);
    return kImageHeader + width * height;
}

// Positions off the screen are saved as colour 0.
void Raster::get_image(int left, int top, int right, int bottom, void* buffer) const {
    const Box r = sorted_box(left, top, right, bottom);
    const auto width = static_cast<std::uint32_t>(static_cast<long long>(r.right) - r.left + 1);
    const auto height = static_cast<std::uint32_t>(static_cast<long long>(r.bottom) - r.top + 1);
    auto* out = static_cast<std::uint8_t*>(buffer);
    put_u32(out, width);
    put_u32(out + 4, height);
    std::uint8_t* cell = out + kImageHeader;
    for (std::uint32_t row = 0; row < height; ++row) {
        const long long py = static_cast<long long>(r.top) + row;
        for (std::uint32_t column = 0; column < width; ++column) {
            const long long px = static_cast<long long>(r.left) + column;
            *cell++ = on_screen(px, py) ? pixels[static_cast<std::size_t>(py) * kGraphWidth +
                                                 static_cast<std::size_t>(px)]
                                        : 0;
        }
    }
}

// Other op values act as a copy.
void Raster::put_image(int left, int top, const void* buffer, int op) {
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    const std::uint32_t width = get_u32(in), height = get_u32(in + 4);
    const std::uint8_t* cells = in + kImageHeader;
    for (std::uint32_t row = 0; row < height; ++row) {
        const long long py = static_cast<long long>(top) + row;
        if (py < 0) continue;
        if (py >= kGraphHeight) break;
        for (std::uint32_t column = 0; column < width; ++column) {
            const long long px = static_cast<long long>(left) + column;
            if (px < 0) continue;
            if (px >= kGraphWidth) break;
            std::uint8_t& pixel = pixels[static_cast<std::size_t>(py) * kGraphWidth +
                                         static_cast<std::size_t>(px)];
            const std::uint8_t saved = cells[static_cast<std::size_t>(row) * width + column];
            switch (op) {
                case 1: pixel = colour_of(pixel ^ saved); break;
                case 2: pixel = colour_of(pixel | saved); break;
                case 3: pixel = colour_of(pixel & saved); break;
                case 4: pixel = colour_of(~saved); break;
                default: pixel = colour_of(saved); break;
            }
        }
    }
}

}  // namespace pc::detail
