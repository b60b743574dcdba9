// The text console, keyboard, speaker and clock as the programs call them.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/console.h"
#include "runtime.h"

namespace pc {

using detail::enter;
using detail::presenter;

void clrscr() {
    auto& m = enter();
    m.text.clear();
    detail::drawn(m);
}

void clreol() {
    auto& m = enter();
    m.text.clear_to_end_of_row();
    detail::drawn(m);
}

void gotoxy(int x, int y) { enter().text.move_to(x - 1, y - 1); }
int wherex() { return enter().text.column() + 1; }
int wherey() { return enter().text.row() + 1; }
void textattr(int attribute) { enter().text.set_attribute(attribute); }
void textcolor(int colour) { enter().text.set_colour(colour); }
void highvideo() {
    auto& text = enter().text;
    text.set_attribute(text.attribute() | 0x08);
}
void normvideo() { enter().text.set_attribute(detail::TextScreen::kNormalAttribute); }

void textmode(int mode) {
    auto& m = enter();
    m.text.set_mode(mode);
    detail::drawn(m);
}

int screen_rows() { return enter().text.rows(); }

int cprintf(const char* format, ...) {
    enter();
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return length;
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    text.pop_back();
    detail::console_write(text);
    return length;
}

std::uint8_t* video_memory() {
    auto& m = enter();
    detail::drawn(m);   // the caller may write through it
    return m.text.memory.data();
}

int getch() {
    auto& m = enter();
    while (m.keys.empty()) {
        detail::RecordedWait wait(m, detail::Recorder::Wait::Key);
        presenter().wait_key(m);
    }
    detail::took_key(m);
    if (!m.keys.second_half_due()) detail::key_taken(m);
    return m.keys.take_char();
}

namespace {

// kbhit and bioskey(1): the keys that are there are queued, without
// blocking, unless `queued` already has what the caller looks for.
void poll(detail::Model& m, bool queued) {
    const bool idle = m.poll_is_idle();
    if (!queued) {
        detail::RecordedWait wait(m, idle ? detail::Recorder::Wait::IdlePoll : detail::Recorder::Wait::BusyPoll);
        presenter().poll_keys(m, idle);
    }
    detail::key_seen(m);
}

}  // namespace

int kbhit() {
    auto& m = enter();
    poll(m, !m.keys.empty());
    return m.keys.empty() ? 0 : 1;
}

int bioskey(int command) {
    auto& m = enter();
    switch (command) {
    case 0: return detail::wait_whole_key();
    case 1:
        poll(m, m.keys.has_whole_key());
        return m.keys.has_whole_key() ? m.keys.peek() : 0;
    default: return 0;   // no shift keys held
    }
}

int wait_key(unsigned milliseconds) {
    if (milliseconds == 0) return kbhit();   // no time to wait: a poll
    auto& m = enter();
    if (m.keys.empty()) {
        detail::RecordedWait wait(m, detail::Recorder::Wait::TimedKey, milliseconds);
        presenter().wait_key_for(m, milliseconds);
    }
    detail::key_seen(m);
    const bool got = !m.keys.empty();
    // A wait that ran out is idle time, as a delay is; one that ended with a
    // key has ended the program's waiting.
    m.waited_since_poll = !got;
    return got ? 1 : 0;
}

void sound(unsigned frequency) {
    enter();
    frequency &= 0xFFFF;
    if (frequency >= 19) detail::set_frequency(frequency);
}

void nosound() {
    enter();
    detail::set_frequency(0);
}

void delay(unsigned milliseconds) {
    auto& m = enter();
    {
        detail::RecordedWait wait(m, detail::Recorder::Wait::Pause, milliseconds);
        presenter().pause(m, milliseconds);
    }
    detail::waited(m);
}

std::time_t time(std::time_t* out) {
    const std::time_t now = detail::read_calendar(enter());
    if (out) *out = now;
    return now;
}

double difftime(std::time_t t1, std::time_t t0) { return static_cast<double>(t1 - t0); }

// A linear congruential generator with 15-bit results.
int random(int n) {
    auto& m = enter();
    m.random_state = m.random_state * 1103515245u + 12345u;
    const long long r = (m.random_state >> 16) & 0x7FFF;
    return static_cast<int>(r * n / 32768);
}

void randomize() {
    auto& m = enter();
    m.random_state = static_cast<std::uint32_t>(detail::read_calendar(m));
}

void quit(int status) {
    if (detail::end_hook) detail::end_hook(status);
    std::exit(status);
}

}  // namespace pc
