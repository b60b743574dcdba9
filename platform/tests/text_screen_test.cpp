/*
 * Checks how TextScreen moves its cursor and fills its cells, on a new screen object per test.
 * Text goes in through one of two writers. The console writer colours the cells it fills and takes
 * a line feed as a move down alone, while the stream writer keeps the cells' colours and also
 * returns to the first column. Positions count from 0 and are read back through accessors or
 * straight from the screen's memory.
 */
#include "core/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace pc::detail {
namespace {

std::string row_text(const TextScreen& s, int row, int from, int count) {
    std::string out;
    for (int c = from; c < from + count; ++c) out += static_cast<char>(s.char_at(c, row));
    return out;
}

void console(TextScreen& s, std::string_view text) {
    // The cast keeps codes from 0x80 up from turning negative where char is signed.
    for (char c : text) s.console_put(static_cast<std::uint8_t>(c));
}
void stream(TextScreen& s, std::string_view text) {
    for (char c : text) s.stream_put(static_cast<std::uint8_t>(c));
}

struct CursorCase {
    const char* name;
    bool console_write;
    std::string_view text;
    int start_column, start_row;
    int column, row;   // expected cursor, 0-based
};

class CursorMoves : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorMoves, EndsWhereTheRulesSay) {
    const auto& c = GetParam();
    TextScreen s;
    s.move_to(c.start_column, c.start_row);
    c.console_write ? console(s, c.text) : stream(s, c.text);
    EXPECT_EQ(s.column(), c.column);
    EXPECT_EQ(s.row(), c.row);
}

// Wrapping happens as soon as column 79 is filled: eight characters from column 72 leave the
// cursor at the start of row 8, so the line feed after them goes on to row 9 and row 8 stays
// empty. A tab from column 75 aims at 80, which is column 0 of the next row.
INSTANTIATE_TEST_SUITE_P(
    Writers, CursorMoves,
    ::testing::Values(
        CursorCase{"ConsoleLineFeedKeepsColumn", true, "ab\n", 4, 2, 6, 3},
        CursorCase{"ConsoleReturnGoesToColumnOne", true, "ab\r", 4, 2, 0, 2},
        CursorCase{"ConsoleLineFeedThenReturn", true, "\n\r", 10, 0, 0, 1},
        CursorCase{"SevenLineFeedsReachRowEight", true, "\n\n\n\n\n\n\n", 0, 0, 0, 7},
        CursorCase{"StreamLineFeedGoesToColumnOne", false, "ab\n", 4, 2, 0, 3},
        CursorCase{"StreamTabToNextMultipleOfEight", false, "\t", 3, 0, 8, 0},
        CursorCase{"StreamTabOnAStopMovesAWholeStop", false, "\t", 8, 0, 16, 0},
        CursorCase{"StreamTabsAndSpaces", false, "\t\t\t  ", 0, 0, 26, 0},
        CursorCase{"WrapRightAfterColumnEighty", true, "x", 79, 0, 0, 1},
        CursorCase{"StreamWrapThenLineFeedLeavesEmptyRow", false, "12345678\n", 72, 7, 0, 9},
        CursorCase{"TabAtRowEndWraps", false, "\t", 75, 4, 0, 5},
        CursorCase{"ConsoleLineFeedOnLastRowScrolls", true, "\n", 5, 24, 5, 24}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextScreen, ConsoleWriteSetsAttributeStreamWriteKeepsIt) {
    TextScreen s;
    s.set_attribute(0x0C);
    s.clear();                       // cells take light red
    s.set_attribute(0x0E);
    console(s, "A");                 // yellow
    // B lands in column 1, the tab blanks columns 2 to 7, and C follows in column 8.
    stream(s, "B\tC");               // cells keep light red
    EXPECT_EQ(s.attr_at(0, 0), 0x0E);
    EXPECT_EQ(s.attr_at(1, 0), 0x0C);
    EXPECT_EQ(s.char_at(8, 0), 'C');
    EXPECT_EQ(s.attr_at(8, 0), 0x0C);
    EXPECT_EQ(s.char_at(4, 0), ' ');   // the tab wrote blanks
}

TEST(TextScreen, StreamLineFeedOnRow25ScrollsWholeScreen) {
    TextScreen s;
    s.move_to(0, 0);
    stream(s, "top");
    s.move_to(16, 23);
    console(s, "label");
    s.move_to(0, 24);
    // The scroll lifts the number from row 24 to 23 and the label from 23 to 22, so the two stay
    // on neighbouring rows.
    stream(s, "42\n");
    EXPECT_EQ(row_text(s, 23, 0, 2), "42");
    EXPECT_EQ(row_text(s, 22, 16, 5), "label");
    EXPECT_EQ(row_text(s, 0, 0, 3), "   ");   // "top" scrolled off
    EXPECT_EQ(row_text(s, 24, 0, 80), std::string(80, ' '));
    EXPECT_EQ(s.row(), 24);
    EXPECT_EQ(s.column(), 0);
}

TEST(TextScreen, ScrollLeavesMemoryBeyondTheScreenAlone) {
    TextScreen s;
    // This byte is the character of row 25, column 0. A scroll that copied one row too many would
    // overwrite it, or bring the Z up into row 24.
    s.memory[25 * TextScreen::kRowBytes] = 'Z';   // first byte past the 25-row screen
    s.move_to(0, 24);
    stream(s, "\n");
    EXPECT_EQ(s.memory[25 * TextScreen::kRowBytes], 'Z');
    EXPECT_EQ(s.memory[24 * TextScreen::kRowBytes], ' ');
}

TEST(TextScreen, ClearUsesCurrentAttributeAndHomesCursor) {
    TextScreen s;
    s.move_to(10, 10);
    s.set_attribute(0x1F);
    s.clear();
    EXPECT_EQ(s.column(), 0);
    EXPECT_EQ(s.row(), 0);
    EXPECT_EQ(s.attr_at(79, 24), 0x1F);
    // Row 25 exists in memory though 25-row mode doesn't show it; a clear of the whole buffer
    // would fail here.
    EXPECT_EQ(s.attr_at(0, 25), TextScreen::kNormalAttribute);   // outside the visible rows
}

TEST(TextScreen, ClearToEndOfRowStartsAtCursor) {
    TextScreen s;
    console(s, "abcdef");
    s.move_to(2, 0);
    s.set_attribute(0x20);
    s.clear_to_end_of_row();
    EXPECT_EQ(row_text(s, 0, 0, 4), "ab  ");
    EXPECT_EQ(s.attr_at(1, 0), TextScreen::kNormalAttribute);
    EXPECT_EQ(s.attr_at(2, 0), 0x20);
    EXPECT_EQ(s.attr_at(79, 0), 0x20);
}

TEST(TextScreen, Mode64HasFiftyRowsAndMode3TwentyFive) {
    TextScreen s;
    s.set_mode(64);
    EXPECT_EQ(s.rows(), 50);
    s.move_to(0, 49);
    EXPECT_EQ(s.row(), 49);
    // The cursor is still on row 49 here. The final expectation of row 0 needs the mode change to
    // home it as well as the later move to be ignored.
    s.set_mode(3);
    EXPECT_EQ(s.rows(), 25);
    s.move_to(0, 30);   // off the screen: ignored
    EXPECT_EQ(s.row(), 0);
}

TEST(TextScreen, ColourKeepsBackgroundAndBlink) {
    TextScreen s;
    s.set_attribute(0x17);
    s.set_colour(14);
    EXPECT_EQ(s.attribute(), 0x1E);
    // Bit 7 of the colour turns blink on: background 0x10, blink 0x80 and colour 0x0C make 0x9C.
    s.set_colour(0x8C);
    EXPECT_EQ(s.attribute(), 0x9C);
}

TEST(TextScreen, EraseBackBlanksThePreviousCell) {
    TextScreen s;
    stream(s, "ab");
    s.erase_back();
    EXPECT_EQ(s.column(), 1);
    EXPECT_EQ(s.char_at(1, 0), ' ');
    EXPECT_EQ(s.char_at(0, 0), 'a');
}

}  // namespace
}  // namespace pc::detail
