// The terminal as its terminfo description drives it: the text screen's cells
// in their colours and the cursor, or a notice when the terminal is too small
// for them. Only the cells that changed since the last show are sent, with
// the shortest cursor motion that gets there and only the colours that
// differ from those in force; an update goes out in one write.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/keys.h"
#include "core/text_screen.h"

namespace pc::detail {

class CursesScreen {
public:
    enum class Colours { Sixteen, Eight, None };

    // Takes the terminal on `in_fd` / `out_fd` into full-screen mode; false with
    // `error` when its description can't be loaded (TERM unset or unknown).
    bool start(int in_fd, int out_fd, std::string& error);
    // Leaves full-screen mode.
    void stop();

    void show(const TextScreen& text);
    // Shows `lines` centred on a blank terminal in place of the text screen,
    // until the next show().
    void show_notice(const std::vector<std::string>& lines);
    // The terminal's size may have changed: ask it, and draw everything anew.
    void resized();
    // Something else drew on the terminal: draw everything anew.
    void repaint();

    // The key sequences the terminal's description names.
    std::vector<std::pair<std::string, KeyCode>> key_sequences() const;
    // What puts the terminal back from full-screen mode, for the signal handlers.
    std::string leave_bytes() const;

private:
    // How a cell's attribute shows: colour numbers of the terminal (-1: its
    // default), bold, reverse.
    struct Look {
        int fg = -1;
        int bg = -1;
        bool bold = false;
        bool reverse = false;
        bool operator==(const Look&) const = default;
    };

    // The sequences an update is made of, read once from the description.
    struct Sequences {
        std::optional<std::string> cup, cub1, cub, cuf1, cuf, cuu1, cuu, cud, hpa, vpa, cr;
        std::optional<std::string> sgr0, bold, rev, clear, civis, cnorm;
        std::array<std::string, 16> setaf, setab;   // foreground and background by terminal colour number
        bool overflows_corner = false;              // writing the bottom right cell scrolls the screen
        std::optional<std::string> insert_one;      // inserts a blank at the cursor, the line's end dropped
    };

    void set_modes(int in_fd) const;
    void read_sequences();
    Look look_of(std::uint8_t attribute) const;
    void show_size_notice(int rows);
    void forget_shown();
    void clear_screen();

    std::string motion(int row, int column) const;

    // Each appends to the update being made.
    void fill_gap(int row, int column);
    void move_to(int row, int column);
    void set_look(const Look& look);
    void put(std::uint8_t ch);
    void put_corner(int row, int column, std::uint32_t cell);
    void show_cursor(bool visible);
    void send();   // the update to the terminal

    int out_fd_ = -1;
    bool started_ = false;
    Colours colours_ = Colours::None;
    Sequences seq_;
    int lines_ = 0;
    int columns_ = 0;
    std::string update_;                 // bytes not yet sent
    std::vector<std::uint32_t> shown_;   // char | attribute << 8 as last drawn; kUnknown when not known
    int shown_rows_ = 0;
    bool clear_first_ = true;            // the screen is to be cleared before the next cells
    std::vector<std::string> notice_;    // the notice on show, if any
    int cursor_row_ = -1;                // where the terminal's cursor is; -1 when not known
    int cursor_column_ = -1;
    std::optional<Look> pen_;            // the look in force on the terminal, when known
    int cursor_state_ = -1;
};

}  // namespace pc::detail
