#include "font.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

namespace pc::detail {

namespace {

constexpr std::size_t kGlyphs = 256;

std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

std::optional<Font> font_from(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t height) {
    if (height == 0 || height > 255 || bytes.size() < offset || bytes.size() - offset < kGlyphs * height)
        return std::nullopt;
    Font font;
    font.height = static_cast<int>(height);
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    font.glyphs.assign(first, first + static_cast<std::ptrdiff_t>(kGlyphs * height));
    return font;
}

// PSF1: magic 36 04, mode, height; mode bit 0 means 512 glyphs. Glyphs follow the 4-byte header.
std::optional<Font> parse_psf1(const std::vector<std::uint8_t>& bytes) {
    const std::uint8_t mode = bytes[2];
    if (mode & 0x01) return std::nullopt;
    return font_from(bytes, 4, bytes[3]);
}

// PSF2: magic, version, header size, flags, glyph count, bytes per glyph, height, width.
std::optional<Font> parse_psf2(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 32) return std::nullopt;
    const std::uint32_t header_size = u32_at(bytes, 8);
    const std::uint32_t count = u32_at(bytes, 16);
    const std::uint32_t glyph_bytes = u32_at(bytes, 20);
    const std::uint32_t height = u32_at(bytes, 24);
    const std::uint32_t width = u32_at(bytes, 28);
    if (count != kGlyphs || width != 8 || glyph_bytes != height || header_size < 32) return std::nullopt;
    return font_from(bytes, header_size, height);
}

std::optional<std::vector<std::uint8_t>> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

Font load_or_exit(const char* name) {
    const char* dir = std::getenv("PC_FONT_DIR");
    const std::string path =
        std::string(dir != nullptr && *dir != '\0' ? dir : "/usr/share/console-cyrillic") + "/" + name;
    const std::optional<std::vector<std::uint8_t>> bytes = read_file(path);
    std::optional<Font> font = bytes ? Font::parse(*bytes) : std::nullopt;
    if (!font) {
        std::fprintf(stderr,
                     "cannot read the font %s: install the console-cyrillic package "
                     "(apt-get install console-cyrillic), or set PC_FONT_DIR to a folder with %s\n",
                     path.c_str(), name);
        std::exit(2);
    }
    return *std::move(font);
}

}  // namespace

std::optional<Font> Font::parse(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) return parse_psf1(bytes);
    if (bytes.size() >= 4 && bytes[0] == 0x72 && bytes[1] == 0xb5 && bytes[2] == 0x4a && bytes[3] == 0x86)
        return parse_psf2(bytes);
    return std::nullopt;
}

// Never destroyed: the final screen dump is drawn at exit, after static destructors may have run.
const Font& font8x8() {
    static const Font* font = new Font(load_or_exit("866_8x8.psf"));
    return *font;
}

const Font& font8x16() {
    static const Font* font = new Font(load_or_exit("866_8x16.psf"));
    return *font;
}

}  // namespace pc::detail
