/*
 * Saves the state of the screen as a JSON description and a PNG picture. Whether the graphics
 * screen is open decides the picture's source: the graphics pixels with the palette now shown, or
 * the text cells drawn through a font with the standard palette. The JSON lists the text cells in
 * both modes and adds the palette only for graphics. It is written first, and a failure there ends
 * the dump before the picture.
 */
#include "dump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "cp866.h"
#include "font.h"

namespace pc::detail {

std::vector<std::uint8_t> render_text_screen(const TextScreen& text) {
    // Either font fills the picture's height exactly: 50 rows of 8 lines or 25 rows of 16 make
    // 400.
    const Font& font = text.rows() == 50 ? font8x8() : font8x16();
    std::vector<std::uint8_t> pixels(kTextPixelWidth * kTextPixelHeight);
    for (int row = 0; row < text.rows(); ++row) {
        for (int col = 0; col < TextScreen::kColumns; ++col) {
            const std::uint8_t ch = text.char_at(col, row);
            const std::uint8_t attr = text.attr_at(col, row);
            // All four high bits are background, so none is kept for blinking: attribute 0x1E is
            // colour 14 on colour 1.
            const std::uint8_t fg = attr & 0x0F, bg = attr >> 4;
            for (int y = 0; y < font.height; ++y) {
                const std::uint8_t bits = font.row_bits(ch, y);
                std::uint8_t* out = &pixels[(row * font.height + y) * kTextPixelWidth + col * 8];
                for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
            }
        }
    }
    return pixels;
}

std::string row_utf8(const TextScreen& text, int row) {
    std::string out;
    for (int col = 0; col < TextScreen::kColumns; ++col) append_utf8(out, cp866_to_unicode(text.char_at(col, row)));
    return out;
}

namespace {

// Going byte by byte cannot split a character, since no byte of a multi-byte UTF-8 sequence equals
// a quote or a backslash.
void append_json_string(std::string& out, const std::string& utf8) {
    out += '"';
    for (char c : utf8) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

// Two hex digits a cell, background first, so the cell at 0-based column c starts at offset 2c.
std::string row_attrs(const TextScreen& text, int row) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int col = 0; col < TextScreen::kColumns; ++col) {
        const std::uint8_t a = text.attr_at(col, row);
        out += kHex[a >> 4];
        out += kHex[a & 15];
    }
    return out;
}

// Starts with a comma, so another member must already stand before it in the object.
template <typename RowFn>
void append_rows(std::string& out, const char* key, const TextScreen& text, RowFn fn) {
    out += ",\n \"";
    out += key;
    out += "\": [";
    for (int row = 0; row < text.rows(); ++row) {
        out += row ? ",\n  " : "\n  ";
        append_json_string(out, fn(text, row));
    }
    out += "]";
}

}  // namespace

std::string dump_json(const Model& model) {
    const TextScreen& text = model.text;
    const bool graphics = model.graphics.open;
    std::string out = "{\"mode\": ";
    out += graphics ? "\"graphics\"" : "\"text\"";
    out += ", \"rows\": " + std::to_string(text.rows());
    out += ", \"cursor\": [" + std::to_string(text.column() + 1) + ", " + std::to_string(text.row() + 1) + "]";
    out += ", \"attr\": " + std::to_string(text.attribute());
    append_rows(out, "text", text, row_utf8);
    append_rows(out, "attrs", text, row_attrs);
    if (graphics) {
        out += ",\n \"palette\": [";
        const Palette palette = model.graphics.shown_palette();
        for (std::size_t i = 0; i < palette.size(); ++i) {
            if (i) out += ", ";
            out += '[';
            out += std::to_string(palette[i].r) + ", " + std::to_string(palette[i].g) + ", "
                + std::to_string(palette[i].b) + ']';
        }
        out += "]";
    }
    out += "\n}\n";
    return out;
}

namespace {

// The result is false in every case, so that callers can return it directly. An errno of 0 means
// the failure left no reason, and a general text stands in.
bool dump_failed(const std::string& path) {
    std::fprintf(stderr, "cannot write the dump %s: %s\n", path.c_str(), errno ? std::strerror(errno) : "write error");
    return false;
}

}  // namespace

bool write_dump(const Model& model, const std::string& dir, const std::string& name) {
    const std::string base = dir + "/" + name;
    // Cleared so that a failure does not report the reason of some earlier call.
    errno = 0;
    std::ofstream json(base + ".json", std::ios::binary);
    json << dump_json(model);
    // Closing flushes the buffer, so a write that fails only then still shows in the test below.
    json.close();
    if (!json) return dump_failed(base + ".json");
    errno = 0;
    bool ok;
    if (model.graphics.open) {
        ok = write_indexed_png(base + ".png", kGraphWidth, kGraphHeight, model.graphics.raster.pixels,
                               model.graphics.shown_palette());
    } else {
        ok = write_indexed_png(base + ".png", kTextPixelWidth, kTextPixelHeight, render_text_screen(model.text),
                               kStandardPalette);
    }
    return ok || dump_failed(base + ".png");
}

}  // namespace pc::detail
