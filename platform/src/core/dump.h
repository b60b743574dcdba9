// Screen dumps: NAME.json (cells, cursor, attributes) and NAME.png (what a
// person sees, as colour numbers with the palette in force).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model.h"

namespace pc::detail {

inline constexpr int kTextPixelWidth = 640;
inline constexpr int kTextPixelHeight = 400;

// The visible text screen drawn at 640 x 400 with the 8 x 16 font (25 rows) or
// the 8 x 8 font (50 rows), one colour number per pixel.
std::vector<std::uint8_t> render_text_screen(const TextScreen& text);

// The 80 characters of `row` (0-based) as UTF-8.
std::string row_utf8(const TextScreen& text, int row);

std::string dump_json(const Model& model);

// Writes DIR/NAME.json and DIR/NAME.png; false on failure, after a message on
// stderr that names the file and the reason.
bool write_dump(const Model& model, const std::string& dir, const std::string& name);

}  // namespace pc::detail
