// The terminal as ncursesw drives it: the text screen's cells in their colours
// and the cursor, or a notice when the terminal is too small for them. Only the
// cells that changed since the last show are drawn.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/keys.h"
#include "core/text_screen.h"

struct screen;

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
    void set_modes(int in_fd) const;
    void set_up_colours();
    void show_size_notice(int rows);
    void draw_cell(int column, int row, std::uint8_t ch, std::uint8_t attribute) const;
    void show_cursor(bool visible);
    void forget_shown();

    ::screen* screen_ = nullptr;
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    int out_fd_ = -1;
    Colours colours_ = Colours::None;
    std::vector<std::uint32_t> shown_;   // char | attribute << 8 as last drawn; kUnknown when not known
    int shown_rows_ = 0;
    std::vector<std::string> notice_;    // the notice on show, if any
    int cursor_state_ = -1;
};

}  // namespace pc::detail
