#include "curses_screen.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "core/cp866.h"

namespace pc::detail {
namespace {

constexpr std::uint32_t kUnknown = 0xFFFFFFFF;
constexpr int kColumns = TextScreen::kColumns;

// PC colour number to ANSI colour number: the PC counts blue, green, red where
// ANSI counts red, green, blue.
constexpr std::array<short, 16> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

struct Look {
    short pair;
    attr_t attrs;
};

// The colour pair and attributes that show `attribute`. With 16 colours every
// attribute has a pair of its own, numbered so that light grey on black (7) is
// pair 0, the terminal's default that can't be defined; that fits the 256 pairs
// of a 16-colour terminal. With 8 colours a bright foreground is bold, and a
// bright background is lost. Without colours a background lighter than the
// foreground is shown reversed.
Look look_of(std::uint8_t attribute, CursesScreen::Colours colours) {
    const int fg = attribute & 15;
    const int bg = attribute >> 4;
    const attr_t bold = fg & 8 ? A_BOLD : A_NORMAL;
    switch (colours) {
    case CursesScreen::Colours::Sixteen: return {static_cast<short>(attribute ^ 0x07), A_NORMAL};
    case CursesScreen::Colours::Eight: return {static_cast<short>((bg & 7) * 8 + ((fg & 7) ^ 7)), bold};
    case CursesScreen::Colours::None: break;
    }
    return {0, bold | ((bg & 7) > (fg & 7) ? A_REVERSE : A_NORMAL)};
}

const char* capability(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// A capability's bytes without its padding ("$<5>"), which only slow
// terminals need and which would otherwise be sent as text.
std::string without_padding(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value.compare(i, 2, "$<") == 0) {
            if (const auto end = value.find('>', i); end != std::string_view::npos) {
                i = end;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

struct NamedSequence {
    const char* capability;
    KeyCode code;
};

}  // namespace

bool CursesScreen::start(int in_fd, int out_fd, std::string& error) {
    const char* term = std::getenv("TERM");
    if (!term || !*term) {
        error = "TERM is not set, so the terminal can't be driven; set it (TERM=xterm-256color) or use PC_BACKEND=plain";
        return false;
    }
    out_fd_ = out_fd;
    out_ = fdopen(dup(out_fd), "w");
    in_ = fdopen(dup(in_fd), "r");
    if (out_ && in_) screen_ = newterm(nullptr, out_, in_);
    const char* const refusal = !screen_                  ? " is not known here"
                              : !capability("cup")        ? " can't place the cursor"
                                                          : nullptr;
    if (refusal) {
        if (screen_) {
            endwin();
            delscreen(screen_);
            screen_ = nullptr;
        }
        error = std::string("the terminal type TERM=") + term + refusal +
                "; set TERM to a known one (xterm-256color, tmux-256color) or use PC_BACKEND=plain";
        return false;
    }
    set_term(screen_);
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    typeahead(-1);   // we read the keys ourselves: never cut a refresh short for them
    leaveok(stdscr, FALSE);
    set_modes(in_fd);
    set_up_colours();
    resized();
    return true;
}

// Beyond what cbreak() sets: Ctrl+S, Ctrl+Q, Ctrl+V and Ctrl+Z reach the program
// as keys, and bytes come in unchanged. Ctrl+C and Ctrl+\ still end it.
void CursesScreen::set_modes(int in_fd) const {
    termios modes{};
    if (tcgetattr(in_fd, &modes) != 0) return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ISTRIP | INLCR | IGNCR | ICRNL);
    modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(in_fd, TCSANOW, &modes);
    def_prog_mode();   // these are the modes ncurses comes back to
}

void CursesScreen::set_up_colours() {
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 16 && COLOR_PAIRS >= 256) {
        colours_ = Colours::Sixteen;
        assume_default_colors(kPcToAnsi[7], kPcToAnsi[0]);
        for (int a = 0; a < 256; ++a)
            if (a != 0x07) init_pair(static_cast<short>(a ^ 0x07), kPcToAnsi[a & 15], kPcToAnsi[a >> 4]);
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        colours_ = Colours::Eight;
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg)
                if (const int pair = bg * 8 + (fg ^ 7); pair != 0)
                    init_pair(static_cast<short>(pair), kPcToAnsi[fg], kPcToAnsi[bg]);
    }
}

void CursesScreen::stop() {
    if (!screen_) return;
    endwin();
    screen_ = nullptr;
}

void CursesScreen::resized() {
    winsize size{};
    if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resizeterm(size.ws_row, size.ws_col);
    repaint();
}

void CursesScreen::repaint() {
    clearok(curscr, TRUE);
    forget_shown();
}

void CursesScreen::forget_shown() {
    werase(stdscr);   // also what lay beyond the cells: a notice, a screen of more rows
    shown_.assign(shown_.size(), kUnknown);
    notice_.clear();
}

void CursesScreen::show(const TextScreen& text) {
    const int rows = text.rows();
    if (LINES < rows || COLS < kColumns) {
        show_size_notice(rows);
        return;
    }
    if (!notice_.empty() || rows != shown_rows_) {
        shown_.resize(static_cast<std::size_t>(rows) * kColumns);
        shown_rows_ = rows;
        forget_shown();
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const std::uint8_t ch = text.char_at(column, row);
            const std::uint8_t attribute = text.attr_at(column, row);
            auto& shown = shown_[static_cast<std::size_t>(row) * kColumns + column];
            const std::uint32_t cell = ch | attribute << 8;
            if (shown == cell) continue;
            draw_cell(column, row, ch, attribute);
            shown = cell;
        }
    }
    const int column = std::min(text.column(), kColumns - 1);
    wmove(stdscr, text.row(), column);
    show_cursor(true);
    wnoutrefresh(stdscr);
    doupdate();
}

void CursesScreen::draw_cell(int column, int row, std::uint8_t ch, std::uint8_t attribute) const {
    const wchar_t text[2] = {static_cast<wchar_t>(cp866_to_unicode(ch)), L'\0'};
    const Look look = look_of(attribute, colours_);
    cchar_t cell{};
    setcchar(&cell, text, look.attrs, look.pair, nullptr);
    mvwadd_wch(stdscr, row, column, &cell);   // ERR in the bottom right corner, but drawn
}

// The size the screen needs, in as few words as fit.
void CursesScreen::show_size_notice(int rows) {
    show_notice({
        "This program needs a terminal of " + std::to_string(kColumns) + " x " + std::to_string(rows) + ".",
        "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ": please make it larger.",
    });
}

void CursesScreen::show_notice(const std::vector<std::string>& lines) {
    if (lines == notice_) return;
    werase(stdscr);
    const int count = static_cast<int>(lines.size());
    const int top = std::max(0, (LINES - count) / 2);
    for (int i = 0; i < count && top + i < LINES; ++i) {
        const int width = static_cast<int>(lines[i].size());
        mvwaddnstr(stdscr, top + i, std::max(0, (COLS - width) / 2), lines[i].c_str(), COLS);
    }
    show_cursor(false);
    wnoutrefresh(stdscr);
    doupdate();
    notice_ = lines;
}

void CursesScreen::show_cursor(bool visible) {
    if (cursor_state_ == static_cast<int>(visible)) return;
    curs_set(visible ? 1 : 0);
    cursor_state_ = visible;
}

std::vector<std::pair<std::string, KeyCode>> CursesScreen::key_sequences() const {
    // Only what every description numbers alike: F13 and beyond mean Shift+F1 in
    // some descriptions and Shift+F3 in others, so those come from the decoder's
    // own tables.
    static const NamedSequence kNamed[] = {
        {"kcuu1", key::Up}, {"kcud1", key::Down}, {"kcub1", key::Left}, {"kcuf1", key::Right},
        {"khome", key::Home}, {"kend", key::End}, {"kich1", key::Ins}, {"kdch1", key::Del},
        {"kpp", key::PgUp}, {"knp", key::PgDn}, {"kent", key::Enter}, {"kcbt", key::ShiftTab},
    };
    std::vector<std::pair<std::string, KeyCode>> sequences;
    for (const auto& named : kNamed)
        if (const char* value = capability(named.capability)) sequences.emplace_back(value, named.code);
    for (int f = 1; f <= 12; ++f)
        if (const char* value = capability(("kf" + std::to_string(f)).c_str())) sequences.emplace_back(value, function_key(f));
    return sequences;
}

std::string CursesScreen::leave_bytes() const {
    std::string bytes;
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"})
        if (const char* value = capability(name)) bytes += without_padding(value);
    if (!capability("rmcup")) bytes += "\r\n";   // no second screen to leave: at least start a fresh line
    return bytes;
}

}  // namespace pc::detail
