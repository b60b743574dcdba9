// The font loader's parser on any file image: a font it accepts has every
// row of every glyph within its bytes.
#include <vector>

#include "core/font.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto font = pc::detail::Font::parse(bytes);
    if (!font) return 0;
    if (font->height <= 0 || font->glyphs.size() != 256 * static_cast<std::size_t>(font->height))
        fuzz::fail("font of a height its glyphs don't have");
    unsigned sum = 0;
    for (int ch = 0; ch < 256; ++ch)
        for (int row = 0; row < font->height; ++row) sum += font->row_bits(static_cast<std::uint8_t>(ch), row);
    return static_cast<int>(sum & 0);
}
