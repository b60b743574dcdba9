#include "curses_screen.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "core/cp866.h"
#include "core/fd_write.h"
#include "terminfo.h"

namespace pc::detail {
namespace {

constexpr std::uint32_t kUnknown = 0xFFFFFFFF;
constexpr int kColumns = TextScreen::kColumns;
// A motion repeated more often than this is never the shortest.
constexpr int kMostRepeats = 8;

// PC colour number to ANSI colour number: the PC counts blue, green, red where
// ANSI counts red, green, blue.
constexpr std::array<int, 16> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

std::string repeated(const std::optional<std::string>& motion, int times) {
    if (!motion || times > kMostRepeats) return {};
    std::string out;
    for (int i = 0; i < times; ++i) out += *motion;
    return out;
}

std::string with(const std::optional<std::string>& motion, int parameter) {
    return motion ? terminfo::format(*motion, parameter) : std::string();
}

// The parameters of a plain ANSI attribute sequence, "\e[31m" -> "31"; empty
// when `sequence` is anything else.
std::string_view ansi_parameters(std::string_view sequence) {
    if (sequence.size() < 4 || !sequence.starts_with("\x1b[") || !sequence.ends_with('m')) return {};
    const auto inner = sequence.substr(2, sequence.size() - 3);
    const bool plain = std::all_of(inner.begin(), inner.end(), [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
    return plain ? inner : std::string_view();
}

// Two attribute sequences as one where both are plain ANSI: "\e[91m" and
// "\e[44m" make "\e[91;44m".
std::string joined(const std::string& a, const std::string& b) {
    const auto pa = ansi_parameters(a), pb = ansi_parameters(b);
    if (pa.empty() || pb.empty()) return a + b;
    return "\x1b[" + std::string(pa) + ";" + std::string(pb) + "m";
}

int from_environment(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    const int n = value ? std::atoi(value) : 0;
    return n > 0 ? n : otherwise;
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
    const bool known = terminfo::load(term, out_fd);
    const char* const refusal = !known                     ? " is not known here"
                              : !terminfo::string("cup")   ? " can't place the cursor"
                                                           : nullptr;
    if (refusal) {
        terminfo::unload();
        error = std::string("the terminal type TERM=") + term + refusal +
                "; set TERM to a known one (xterm-256color, tmux-256color) or use PC_BACKEND=plain";
        return false;
    }
    out_fd_ = out_fd;
    started_ = true;
    set_modes(in_fd);
    read_sequences();
    for (const char* name : {"smcup", "smkx"})   // the full screen, and the keypad sending its keys' sequences
        if (const auto value = terminfo::string(name)) update_ += *value;
    resized();
    send();
    return true;
}

// Keys come one at a time without echo; Ctrl+S, Ctrl+Q, Ctrl+V and Ctrl+Z
// reach the program as keys, and bytes come in unchanged. Ctrl+C and the quit
// key (Ctrl+Backslash) still end it.
void CursesScreen::set_modes(int in_fd) const {
    termios modes{};
    if (tcgetattr(in_fd, &modes) != 0) return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ISTRIP | INLCR | IGNCR | ICRNL);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    modes.c_lflag |= ISIG;
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(in_fd, TCSANOW, &modes);
}

void CursesScreen::read_sequences() {
    const std::pair<const char*, std::optional<std::string> Sequences::*> kNames[] = {
        {"cup", &Sequences::cup},     {"cub1", &Sequences::cub1},   {"cub", &Sequences::cub},
        {"cuf1", &Sequences::cuf1},   {"cuf", &Sequences::cuf},     {"cuu1", &Sequences::cuu1},
        {"cuu", &Sequences::cuu},     {"cud", &Sequences::cud},     {"hpa", &Sequences::hpa},
        {"vpa", &Sequences::vpa},     {"cr", &Sequences::cr},       {"sgr0", &Sequences::sgr0},
        {"bold", &Sequences::bold},   {"rev", &Sequences::rev},     {"clear", &Sequences::clear},
        {"civis", &Sequences::civis}, {"cnorm", &Sequences::cnorm},
    };
    for (const auto& [name, member] : kNames) seq_.*member = terminfo::string(name);
    seq_.overflows_corner = terminfo::flag("am") && !terminfo::flag("xenl");
    seq_.insert_one = terminfo::string("ich1");
    if (const auto ich = terminfo::string("ich"); ich && !seq_.insert_one) seq_.insert_one = terminfo::format(*ich, 1);
    const auto setaf = terminfo::string("setaf"), setab = terminfo::string("setab");
    const int colours = setaf && setab ? terminfo::number("colors") : 0;
    colours_ = colours >= 16 ? Colours::Sixteen : colours >= 8 ? Colours::Eight : Colours::None;
    if (colours_ == Colours::None) return;
    for (int c = 0; c < (colours_ == Colours::Sixteen ? 16 : 8); ++c) {
        seq_.setaf[c] = terminfo::format(*setaf, c);
        seq_.setab[c] = terminfo::format(*setab, c);
    }
}

void CursesScreen::stop() {
    if (!started_) return;
    if (!terminfo::string("rmcup")) move_to(lines_ - 1, 0);   // the text stays: go on below it
    update_ += leave_bytes();
    send();
    terminfo::unload();
    started_ = false;
}

void CursesScreen::resized() {
    winsize size{};
    if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        lines_ = size.ws_row;
        columns_ = size.ws_col;
    } else {   // not a terminal that knows its size: what the environment or the description says
        lines_ = from_environment("LINES", std::max(terminfo::number("lines"), 1));
        columns_ = from_environment("COLUMNS", std::max(terminfo::number("cols"), 1));
    }
    repaint();
}

void CursesScreen::repaint() { forget_shown(); }

void CursesScreen::forget_shown() {
    shown_.assign(shown_.size(), kUnknown);
    notice_.clear();
    clear_first_ = true;   // also what lay beyond the cells: a notice, a screen of more rows
}

// With 16 colours every attribute shows as it is. With 8 a bright foreground
// is bold, and a bright background is lost. Without colours a background
// lighter than the foreground is shown reversed.
CursesScreen::Look CursesScreen::look_of(std::uint8_t attribute) const {
    const int fg = attribute & 15;
    const int bg = attribute >> 4;
    switch (colours_) {
    case Colours::Sixteen: return {kPcToAnsi[fg], kPcToAnsi[bg], false, false};
    case Colours::Eight: return {kPcToAnsi[fg & 7], kPcToAnsi[bg & 7], (fg & 8) != 0, false};
    case Colours::None: break;
    }
    return {-1, -1, (fg & 8) != 0, (bg & 7) > (fg & 7)};
}

void CursesScreen::show(const TextScreen& text) {
    const int rows = text.rows();
    if (lines_ < rows || columns_ < kColumns) {
        show_size_notice(rows);
        return;
    }
    if (!notice_.empty() || rows != shown_rows_) {
        shown_.resize(static_cast<std::size_t>(rows) * kColumns);
        shown_rows_ = rows;
        forget_shown();
    }
    if (clear_first_) clear_screen();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const std::uint8_t ch = text.char_at(column, row);
            const std::uint8_t attribute = text.attr_at(column, row);
            auto& shown = shown_[static_cast<std::size_t>(row) * kColumns + column];
            const std::uint32_t cell = ch | attribute << 8;
            if (shown == cell) continue;
            shown = cell;
            if (seq_.overflows_corner && row == lines_ - 1 && column == columns_ - 1) {
                put_corner(row, column, cell);
                continue;
            }
            fill_gap(row, column);
            move_to(row, column);
            set_look(look_of(attribute));
            put(ch);
        }
    }
    move_to(text.row(), std::min(text.column(), kColumns - 1));
    show_cursor(true);
    send();
}

// On the cursor's row, a few cells before (row, column) that already show in
// the look in force are written again when that is shorter than the motion
// over them.
void CursesScreen::fill_gap(int row, int column) {
    if (row != cursor_row_ || cursor_column_ < 0 || column <= cursor_column_ || !pen_) return;
    std::string gap;
    for (int c = cursor_column_; c < column; ++c) {
        const std::uint32_t cell = shown_[static_cast<std::size_t>(row) * kColumns + c];
        if (cell == kUnknown || look_of(static_cast<std::uint8_t>(cell >> 8)) != *pen_) return;
        append_utf8(gap, cp866_to_unicode(static_cast<std::uint8_t>(cell & 0xFF)));
    }
    if (gap.size() >= motion(row, column).size()) return;
    update_ += gap;
    cursor_column_ = column;
}

void CursesScreen::clear_screen() {
    if (seq_.sgr0) update_ += *seq_.sgr0;   // cleared in the terminal's own colours
    pen_ = seq_.sgr0 ? std::optional<Look>(Look{}) : std::nullopt;
    if (seq_.clear) {
        update_ += *seq_.clear;
        cursor_row_ = cursor_column_ = 0;
    } else {
        for (int row = 0; row < lines_; ++row) {
            move_to(row, 0);
            update_.append(static_cast<std::size_t>(columns_ - (row == lines_ - 1)), ' ');
            cursor_row_ = cursor_column_ = -1;
        }
    }
    clear_first_ = false;
}

// The shortest of the motions the terminal has from where its cursor is.
std::string CursesScreen::motion(int row, int column) const {
    if (row == cursor_row_ && column == cursor_column_) return {};
    std::string best = terminfo::format(*seq_.cup, row, column);
    const auto consider = [&best](std::string candidate) {
        if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
    };
    if (cursor_row_ < 0 || cursor_column_ < 0) return best;
    const int right = column - cursor_column_;
    const int down = row - cursor_row_;
    if (down == 0) {
        consider(right < 0 ? repeated(seq_.cub1, -right) : repeated(seq_.cuf1, right));
        consider(right < 0 ? with(seq_.cub, -right) : with(seq_.cuf, right));
        consider(with(seq_.hpa, column));
        if (column == 0 && seq_.cr) consider(*seq_.cr);
    } else if (right == 0) {
        consider(down < 0 ? repeated(seq_.cuu1, -down) : std::string());
        consider(down < 0 ? with(seq_.cuu, -down) : with(seq_.cud, down));
        consider(with(seq_.vpa, row));
    }
    return best;
}

void CursesScreen::move_to(int row, int column) {
    update_ += motion(row, column);
    cursor_row_ = row;
    cursor_column_ = column;
}

// Bold and reverse end only with the reset of every attribute, colours too.
void CursesScreen::set_look(const Look& look) {
    if (pen_ == look) return;
    if (!pen_ || (pen_->bold && !look.bold) || (pen_->reverse && !look.reverse)) {
        if (seq_.sgr0) update_ += *seq_.sgr0;
        pen_ = Look{};
    }
    if (look.bold && !pen_->bold && seq_.bold) update_ += *seq_.bold;
    if (look.reverse && !pen_->reverse && seq_.rev) update_ += *seq_.rev;
    std::string colours;
    if (look.fg >= 0 && look.fg != pen_->fg) colours = seq_.setaf[look.fg];
    if (look.bg >= 0 && look.bg != pen_->bg) colours = joined(colours, seq_.setab[look.bg]);
    update_ += colours;
    pen_ = look;
}

// The character at the cursor, which moves on; at the terminal's last column
// it waits there to wrap, which terminals treat differently: not known then.
void CursesScreen::put(std::uint8_t ch) {
    append_utf8(update_, cp866_to_unicode(ch));
    if (cursor_column_ == columns_ - 1) cursor_row_ = cursor_column_ = -1;
    else ++cursor_column_;
}

// The bottom right cell of a terminal that would scroll after it: its
// character goes in one cell to the left and is pushed into the corner by a
// blank inserted there, which then takes the cell that belongs to it (drawn
// already). Without a way to insert, the corner stays as it is.
void CursesScreen::put_corner(int row, int column, std::uint32_t cell) {
    if (!seq_.insert_one || column == 0) return;
    const auto draw = [this, row, column](std::uint32_t c) {
        move_to(row, column - 1);
        set_look(look_of(static_cast<std::uint8_t>(c >> 8)));
        put(static_cast<std::uint8_t>(c & 0xFF));
    };
    draw(cell);
    move_to(row, column - 1);
    update_ += *seq_.insert_one;
    draw(shown_[static_cast<std::size_t>(row) * kColumns + column - 1]);
}

// The size the screen needs, in as few words as fit.
void CursesScreen::show_size_notice(int rows) {
    show_notice({
        "This program needs a terminal of " + std::to_string(kColumns) + " x " + std::to_string(rows) + ".",
        "This one is " + std::to_string(columns_) + " x " + std::to_string(lines_) + ": please make it larger.",
    });
}

void CursesScreen::show_notice(const std::vector<std::string>& lines) {
    if (lines == notice_) return;
    clear_screen();
    const int count = static_cast<int>(lines.size());
    const int top = std::max(0, (lines_ - count) / 2);
    for (int i = 0; i < count && top + i < lines_; ++i) {
        const int width = static_cast<int>(lines[i].size());
        const int left = std::max(0, (columns_ - width) / 2);
        move_to(top + i, left);
        update_ += lines[i].substr(0, static_cast<std::size_t>(columns_ - left));
        cursor_row_ = cursor_column_ = -1;
    }
    show_cursor(false);
    send();
    notice_ = lines;
}

void CursesScreen::show_cursor(bool visible) {
    if (cursor_state_ == static_cast<int>(visible)) return;
    if (const auto& change = visible ? seq_.cnorm : seq_.civis) update_ += *change;
    cursor_state_ = visible;
}

// A terminal that can't be written to any more has gone away; its input
// says so to the presenter.
void CursesScreen::send() {
    if (update_.empty()) return;
    write_all(out_fd_, update_);
    update_.clear();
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
        if (const auto value = terminfo::string(named.capability)) sequences.emplace_back(*value, named.code);
    for (int f = 1; f <= 12; ++f)
        if (const auto value = terminfo::string(("kf" + std::to_string(f)).c_str())) sequences.emplace_back(*value, function_key(f));
    return sequences;
}

std::string CursesScreen::leave_bytes() const {
    std::string bytes;
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"})
        if (const auto value = terminfo::string(name)) bytes += *value;
    if (!terminfo::string("rmcup")) bytes += "\r\n";   // no second screen to leave: at least start a fresh line
    return bytes;
}

}  // namespace pc::detail
