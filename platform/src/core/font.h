// Bitmap fonts of code page 866, read from the PSF files of the console-cyrillic
// package at run time. Glyph index = code page 866 byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pc::detail {

class Font {
public:
    int height = 0;                     // width is always 8
    std::vector<std::uint8_t> glyphs;   // 256 * height bytes, MSB = leftmost pixel

    // Row `row` of glyph `ch`: bit 7 is the leftmost pixel.
    std::uint8_t row_bits(std::uint8_t ch, int row) const { return glyphs[ch * height + row]; }

    // Parses a PSF1 (or PSF2) file image; nullopt when it is not one with 256 glyphs of width 8.
    static std::optional<Font> parse(const std::vector<std::uint8_t>& bytes);
};

// The 8 x 8 and 8 x 16 fonts, loaded once. Their folder is PC_FONT_DIR when set,
// else /usr/share/console-cyrillic. Ends the program with a message naming the
// missing file and the package to install when a font can't be read.
const Font& font8x8();
const Font& font8x16();

}  // namespace pc::detail
