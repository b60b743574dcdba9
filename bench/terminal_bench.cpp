// The terminal presenter's work to bring a changed text screen up to date:
// the cell difference and the bytes that express it, written to a memory file in place
// of a terminal, so that the bytes of each update can be counted. The terminal
// is tmux-256color at 80 x 25.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "core/text_screen.h"
#include "terminal/curses_screen.h"

namespace pc::detail {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = TextScreen::kColumns;

class MemoryTerminal {
public:
    MemoryTerminal() {
        setenv("TERM", "tmux-256color", 1);
        setenv("LINES", "25", 1);   // a file has no size of its own to ask
        setenv("COLUMNS", "80", 1);
        out_ = memfd_create("terminal", MFD_CLOEXEC);
        in_ = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (out_ < 0 || in_ < 0) error_ = "cannot open a memory file";
        else screen_.start(in_, out_, error_);   // sets error_ when it fails
    }

    const std::string& error() const { return error_; }

    // Shows `text`; returns the bytes written to the terminal for it.
    std::int64_t show(const TextScreen& text) {
        screen_.show(text);
        const off_t written = lseek(out_, 0, SEEK_CUR);
        lseek(out_, 0, SEEK_SET);
        return written;
    }

private:
    CursesScreen screen_;
    int out_ = -1;
    int in_ = -1;
    std::string error_;
};

// One terminal for the whole run: ncurses keeps its screen in globals.
MemoryTerminal& terminal() {
    static auto* instance = new MemoryTerminal;
    return *instance;
}

// A screen whose cell (column, row) is cell_of(column, row): {character, attribute}.
template <typename CellOf>
TextScreen screen_of(CellOf cell_of) {
    TextScreen text;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const auto [ch, attribute] = cell_of(column, row);
            text.memory[row * TextScreen::kRowBytes + column * 2] = ch;
            text.memory[row * TextScreen::kRowBytes + column * 2 + 1] = attribute;
        }
    }
    return text;
}

// Letters from `first` on, running diagonally: a screen of capitals and one of
// small letters differ in every cell and share no row, so that no update can
// be sent as a scroll.
std::pair<std::uint8_t, std::uint8_t> letters(int column, int row, char first, std::uint8_t attribute) {
    return {static_cast<std::uint8_t>(first + (column + row) % 26), attribute};
}

// Shows `a` and `b` in turn, each an update of the other; the bytes per update
// go to the counter "bytes", and the UTF-8 bytes of the characters each update
// changes, `utf8`, to the counter "utf8".
void alternate(benchmark::State& state, const TextScreen& a, const TextScreen& b, double utf8 = 0) {
    auto& term = terminal();
    if (!term.error().empty()) {
        state.SkipWithError(term.error().c_str());
        return;
    }
    term.show(b);
    std::int64_t bytes = 0;
    bool first = true;
    for (auto _ : state) {
        bytes += term.show(first ? a : b);
        first = !first;
    }
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    state.counters["utf8"] = utf8;
}

// A screen shown again as it is: nothing to send.
void BM_TerminalNoChange(benchmark::State& state) {
    const TextScreen text = screen_of([](int c, int r) { return letters(c, r, 'A', 0x1E); });
    alternate(state, text, text);
}
BENCHMARK(BM_TerminalNoChange);

// A blank screen in `attribute` with the cursor at the prompt of resline's menu.
TextScreen blank_at_prompt(std::uint8_t attribute) {
    TextScreen text = screen_of([attribute](int, int) { return std::pair<std::uint8_t, std::uint8_t>{' ', attribute}; });
    text.move_to(62, 14);
    return text;
}

// Writes `chars` from (column, row) on in `attribute`.
void put_chars(TextScreen& text, int column, int row, std::string_view chars, std::uint8_t attribute) {
    for (char ch : chars) {
        text.memory[row * TextScreen::kRowBytes + column * 2] = static_cast<std::uint8_t>(ch);
        text.memory[row * TextScreen::kRowBytes + column * 2 + 1] = attribute;
        ++column;
    }
}

// The screen blank in the attribute of Arg 0, the changed cells in that of
// Arg 1: 7 is the normal light grey on black, 0x0C light red on black, 0x9E
// yellow on light blue, whose two colours both differ from the screen's.
std::uint8_t screen_attribute(const benchmark::State& state) { return static_cast<std::uint8_t>(state.range(0)); }
std::uint8_t cell_attribute(const benchmark::State& state) { return static_cast<std::uint8_t>(state.range(1)); }

void colour_cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"screen", "cell"})->Args({0x07, 0x07})->Args({0x0C, 0x0C})->Args({0x07, 0x9E});
}

// One cell changes at the cursor, as the line editor echoes a character and
// the cursor moves on (and back, as Backspace takes it away).
void BM_TerminalOneCellAtCursor(benchmark::State& state) {
    const TextScreen before = blank_at_prompt(screen_attribute(state));
    TextScreen after = before;
    put_chars(after, 62, 14, "4", cell_attribute(state));
    after.move_to(63, 14);
    alternate(state, before, after, 1);
}
BENCHMARK(BM_TerminalOneCellAtCursor)->Apply(colour_cases);

// `chars` change from (column, row) on, away from the cursor, which waits at
// the prompt.
void change_away(benchmark::State& state, int column, int row, std::string_view chars) {
    const TextScreen before = blank_at_prompt(screen_attribute(state));
    TextScreen after = before;
    put_chars(after, column, row, chars, cell_attribute(state));
    alternate(state, before, after, static_cast<double>(chars.size()));
}

// One cell, as a counter changes while the cursor waits at a prompt.
void BM_TerminalOneCellAway(benchmark::State& state) { change_away(state, 66, 23, "7"); }
BENCHMARK(BM_TerminalOneCellAway)->Apply(colour_cases);

// A run of ten cells in one colour, as a field of a form is filled in.
void BM_TerminalRunAway(benchmark::State& state) { change_away(state, 30, 20, "1234567890"); }
BENCHMARK(BM_TerminalRunAway)->Apply(colour_cases);

// Every cell changes. Arg 0: all in one attribute, as a page of the line's
// log; Arg 1: the attribute changes from each cell to the next, the most
// colour changes a screen can need.
void BM_TerminalFullRepaint(benchmark::State& state) {
    const bool colourful = state.range(0) != 0;
    const auto attribute = [colourful](int c, int r) {
        return static_cast<std::uint8_t>(colourful ? (c * 7 + r * 16) & 0xFF : 0x1E);
    };
    const TextScreen a = screen_of([&](int c, int r) { return letters(c, r, 'A', attribute(c, r)); });
    const TextScreen b = screen_of([&](int c, int r) { return letters(c, r, 'a', attribute(c + 1, r)); });
    alternate(state, a, b);
}
BENCHMARK(BM_TerminalFullRepaint)->ArgName("colourful")->Arg(0)->Arg(1);

}  // namespace
}  // namespace pc::detail
