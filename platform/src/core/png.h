// Indexed PNG files: one byte per pixel in, an 8-bit palette image out.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace pc::detail {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

using Palette = std::array<Rgb, 16>;

// Writes `pixels` (width * height colour numbers) with `palette`; false on failure.
bool write_indexed_png(const std::string& path, int width, int height,
                       std::span<const std::uint8_t> pixels, const Palette& palette);

}  // namespace pc::detail
