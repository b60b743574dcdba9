// The text screen: the 32 768-byte cell memory, the cursor, the attribute and
// the text mode, with the two ways of writing text the programs rely on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc::detail {

class TextScreen {
public:
    static constexpr int kColumns = 80;
    static constexpr std::size_t kRowBytes = kColumns * 2;
    static constexpr std::size_t kMemorySize = 32768;
    static constexpr std::uint8_t kNormalAttribute = 7;
    static constexpr int kTab = 8;   // tab stops of standard output: every 8 columns

    std::array<std::uint8_t, kMemorySize> memory{};

    TextScreen();

    int mode() const { return mode_; }
    int rows() const { return rows_; }
    int column() const { return column_; }   // 0-based
    int row() const { return row_; }         // 0-based
    std::uint8_t attribute() const { return attribute_; }

    void set_mode(int mode);                 // 3: 25 rows; 64: 50 rows; anything else acts as 3
    void set_attribute(int attribute) { attribute_ = static_cast<std::uint8_t>(attribute); }
    void set_colour(int colour);             // foreground and blink bit, background kept
    void move_to(int column, int row);       // 0-based; positions off the screen are ignored
    void clear();                            // visible rows, current attribute, cursor home
    void clear_to_end_of_row();

    // A console write: current attribute; "\n" one row down in the same column,
    // "\r" to column 1, "\b" one column left.
    void console_put(std::uint8_t ch);
    // A standard-output write: characters only, cells keep their attribute;
    // "\n" to column 1 of the next row, tab to the next multiple of kTab.
    void stream_put(std::uint8_t ch);
    // The line editor's erase: one column back, blank the cell, stay there.
    void erase_back();

    std::uint8_t char_at(int column, int row) const { return memory[offset(column, row)]; }
    std::uint8_t attr_at(int column, int row) const { return memory[offset(column, row) + 1]; }

private:
    static std::size_t offset(int column, int row) { return row * kRowBytes + column * 2; }
    void put_cell(std::uint8_t ch, bool keep_attribute);
    void advance();
    void line_feed(std::uint8_t fill_attribute);
    void scroll_up(std::uint8_t fill_attribute);

    int mode_ = 3;
    int rows_ = 25;
    int column_ = 0;
    int row_ = 0;
    std::uint8_t attribute_ = kNormalAttribute;
};

}  // namespace pc::detail
