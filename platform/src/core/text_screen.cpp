/*
 * Keeps the screen as character and attribute byte pairs and moves the cursor over them. Console
 * and stream writes both end in put_cell, which advances the cursor, wraps at the last column and
 * scrolls on the bottom row. They differ in whether a cell takes the current attribute and in
 * which attribute fills a row scrolled in.
 */
#include "text_screen.h"

#include <algorithm>

namespace pc::detail {

TextScreen::TextScreen() {
    for (std::size_t i = 0; i < kMemorySize; i += 2) {
        memory[i] = ' ';
        memory[i + 1] = kNormalAttribute;
    }
}

void TextScreen::set_mode(int mode) {
    mode_ = mode == 64 ? 64 : 3;
    rows_ = mode_ == 64 ? 50 : 25;
    attribute_ = kNormalAttribute;
    clear();
}

void TextScreen::set_colour(int colour) {
    // Bits 4 to 6 stay, the rest come from `colour`: attribute 0x1E with colour 0x84 gives 0x94.
    attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | (colour & 0x8F));
}

void TextScreen::move_to(int column, int row) {
    if (column < 0 || column >= kColumns || row < 0 || row >= rows_) return;
    column_ = column;
    row_ = row;
}

void TextScreen::clear() {
    for (std::size_t i = 0; i < rows_ * kRowBytes; i += 2) {
        memory[i] = ' ';
        memory[i + 1] = attribute_;
    }
    column_ = row_ = 0;
}

void TextScreen::clear_to_end_of_row() {
    for (int c = column_; c < kColumns; ++c) {
        memory[offset(c, row_)] = ' ';
        memory[offset(c, row_) + 1] = attribute_;
    }
}

void TextScreen::console_put(std::uint8_t ch) {
    switch (ch) {
    case '\n': line_feed(attribute_); return;
    case '\r': column_ = 0; return;
    case '\b': column_ = std::max(column_ - 1, 0); return;
    case '\a': return;
    default: put_cell(ch, false);
    }
}

void TextScreen::stream_put(std::uint8_t ch) {
    switch (ch) {
    case '\n':
        column_ = 0;
        // The fill is read from the row being left, before scrolling moves it.
        line_feed(attr_at(0, row_));
        return;
    case '\r': column_ = 0; return;
    case '\b': column_ = std::max(column_ - 1, 0); return;
    case '\a': return;
    case '\t':
        // Writes at least one space, so a tab at column 8 goes on to 16. From column 79 the wrap
        // sets column 0, which also ends the loop.
        do put_cell(' ', true);
        while (column_ % kTab != 0);
        return;
    default: put_cell(ch, true);
    }
}

void TextScreen::erase_back() {
    if (column_ > 0) {
        --column_;
    } else if (row_ > 0) {
        --row_;
        column_ = kColumns - 1;
    } else {
        return;
    }
    // Only the character is blanked; the cell keeps its attribute. At the top left corner nothing
    // is erased.
    memory[offset(column_, row_)] = ' ';
}

void TextScreen::put_cell(std::uint8_t ch, bool keep_attribute) {
    const std::size_t at = offset(column_, row_);
    memory[at] = ch;
    if (!keep_attribute) memory[at + 1] = attribute_;
    advance();
}

// The cursor wraps as soon as column 80 is written, so a line that fills the row
// leaves the cursor at the start of the next one.
void TextScreen::advance() {
    if (++column_ < kColumns) return;
    column_ = 0;
    line_feed(attr_at(kColumns - 1, row_));
}

void TextScreen::line_feed(std::uint8_t fill_attribute) {
    if (row_ + 1 < rows_) {
        ++row_;
    } else {
        scroll_up(fill_attribute);
    }
}

void TextScreen::scroll_up(std::uint8_t fill_attribute) {
    const auto visible = memory.begin() + rows_ * kRowBytes;
    // Copying forward is right for this overlap, because the destination starts before the source.
    std::copy(memory.begin() + kRowBytes, visible, memory.begin());
    for (auto it = visible - kRowBytes; it != visible; it += 2) {
        it[0] = ' ';
        it[1] = fill_attribute;
    }
}

}  // namespace pc::detail
