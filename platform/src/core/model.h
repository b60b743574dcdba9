// Everything the programs change through the platform, in one place. Presenters
// read it whenever the program waits; only the API changes it.
#pragma once

#include <time.h>

#include <climits>
#include <cstdint>
#include <ctime>

#include "keys.h"
#include "png.h"
#include "raster.h"
#include "text_screen.h"

namespace pc::detail {

// The 16 colours as every presenter and every dump shows them.
inline constexpr Palette kStandardPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

struct GraphicsState {
    Raster raster;
    Palette colours = kStandardPalette;   // what each colour number shows, as set by setrgbpalette
    int background = 0;                   // colour 0 shows as colours[background]
    bool open = false;
    bool failed = false;
    int colour = 15;
    int fill_colour = 15;
    int thickness = 1;

    Palette shown_palette() const {
        Palette shown = colours;
        shown[0] = colours[background];
        return shown;
    }
};

// Milliseconds for delay and calendar seconds for time: the wall clock, or a
// virtual one that moves only by the program's waits.
class Clock {
public:
    static constexpr std::time_t kVirtualStart = 946684800;   // 2000-01-01 00:00:00 UTC

    // A virtual clock whose calendar starts at `start_ms` milliseconds since the epoch.
    void make_virtual(std::int64_t start_ms = std::int64_t{kVirtualStart} * 1000) {
        virtual_ = true;
        virtual_start_ms_ = start_ms;
    }
    bool is_virtual() const { return virtual_; }

    std::uint64_t ms() const {
        if (virtual_) return virtual_ms_;
        return monotonic_ms() - start_ms_;
    }
    // The milliseconds from now until `deadline` as a poll() timeout: 0 once
    // it has passed, at most INT_MAX.
    int ms_until(std::uint64_t deadline) const {
        const std::uint64_t now = ms();
        if (deadline <= now) return 0;
        return deadline - now < INT_MAX ? static_cast<int>(deadline - now) : INT_MAX;
    }
    // The calendar in milliseconds since the epoch, and in whole seconds.
    std::int64_t calendar_ms() const {
        if (virtual_) return virtual_start_ms_ + static_cast<std::int64_t>(virtual_ms_);
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
    }
    std::time_t calendar() const {
        if (!virtual_) return std::time(nullptr);
        const std::int64_t now = calendar_ms();
        return static_cast<std::time_t>(now >= 0 ? now / 1000 : (now - 999) / 1000);   // rounded down
    }
    // The calendar when this clock read 0.
    std::int64_t calendar_ms_at_start() const { return calendar_ms() - static_cast<std::int64_t>(ms()); }
    void advance(std::uint64_t ms) { virtual_ms_ += ms; }
    void advance_to(std::uint64_t ms) {
        if (ms > virtual_ms_) virtual_ms_ = ms;
    }

private:
    bool virtual_ = false;
    std::int64_t virtual_start_ms_ = 0;
    std::uint64_t virtual_ms_ = 0;
    // <chrono> can't be used: its literals hold a character code page 866 lacks.
    static std::uint64_t monotonic_ms() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec / 1000000);
    }
    std::uint64_t start_ms_ = monotonic_ms();
};

struct Model {
    TextScreen text;
    KeyQueue keys;
    Clock clock;
    GraphicsState graphics;
    unsigned frequency = 0;               // the tone now sounding, 0 for none
    std::uint32_t random_state = 1;
    // What the program did since its last poll of the keyboard (kbhit,
    // bioskey(1)): whether it drew, whether it waited (delay, or a timed key
    // wait that ran out), whether it took a key, and how many polls in a row
    // had none of these in between.
    bool drawn_since_poll = false;
    bool waited_since_poll = false;
    bool key_taken_since_poll = false;
    bool polled = false;
    unsigned bare_polls = 0;
    // Set by a presenter that wants to see every platform call (Presenter::platform_call).
    bool watch_calls = false;

    // Polls in a row with nothing between them that make a spinning loop idle.
    static constexpr unsigned kSpinPolls = 2000;

    // Called by each poll of the keyboard: is the program idle waiting? It is
    // when it has waited and drawn nothing since its last poll, or when it has
    // polled kSpinPolls times in a row with nothing else between. A program
    // that took a key since its last poll is busy with that key, even where
    // its handling pauses (a key sound): it is not idle yet.
    bool poll_is_idle() {
        const bool busy = drawn_since_poll || key_taken_since_poll;
        const bool bare = polled && !busy && !waited_since_poll;
        bare_polls = bare ? bare_polls + 1 : 0;
        const bool idle = (polled && waited_since_poll && !busy) || bare_polls >= kSpinPolls;
        polled = true;
        drawn_since_poll = waited_since_poll = key_taken_since_poll = false;
        return idle;
    }
};

}  // namespace pc::detail
