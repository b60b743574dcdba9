#include "terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "core/dump.h"
#include "core/fd_write.h"
#include "core/runtime.h"
#include "core/text_input.h"
#include "curses_screen.h"
#include "key_decoder.h"
#include "sound/speaker.h"
#include "tty_guard.h"
#include "window/sdl_screen.h"

namespace pc::detail {
namespace {

// A program that polls the keyboard again without having drawn anything is
// waiting for a key in a loop of its own: each such poll sleeps this long on
// the terminal, so that the loop costs no processor and a key still answers at once.
constexpr int kIdlePollMs = 10;
// How often a graphics window that has no descriptor to wait on is looked at.
constexpr int kWindowPollMs = 10;

// What the terminal shows while the graphics screen is in its window.
const std::vector<std::string> kWindowNotice = {
    "The graphics screen is open in a window of its own.",
    "Keys typed here or in the window reach the program;",
    "closing the window or Ctrl+C here ends it.",
};

unsigned esc_delay() {
    const char* value = std::getenv("ESCDELAY");   // the variable ncurses programs honour
    if (!value || !*value) return KeyDecoder::kDefaultEscDelayMs;
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    return *end == '\0' && ms >= 0 && ms <= 100000 ? static_cast<unsigned>(ms) : KeyDecoder::kDefaultEscDelayMs;
}

// Wide characters need a UTF-8 character type. Only LC_CTYPE is touched, so that
// printf keeps its decimal point whatever the user's locale says.
void use_utf8_characters() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The hint for a graphics screen that could not open in a window.
std::string display_hint(const std::string& window_error) {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const bool no_display = !set("DISPLAY") && !set("WAYLAND_DISPLAY");
    if (no_display || window_error.empty()) return "Set DISPLAY or run under xvfb-run.";
    return "Its window did not open: " + window_error;
}

// The text screen's rows from the first to the last that holds anything, as
// UTF-8 lines, trailing blanks cut: what stays in the terminal after the
// program, as the PC's screen stayed after a program ended.
std::string screen_as_text(const TextScreen& text) {
    std::vector<std::string> rows;
    for (int row = 0; row < text.rows(); ++row) {
        std::string line = row_utf8(text, row);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        rows.push_back(std::move(line));
    }
    const auto filled = [](const std::string& line) { return !line.empty(); };
    const auto first = std::find_if(rows.begin(), rows.end(), filled);
    const auto last = std::find_if(rows.rbegin(), rows.rend(), filled).base();
    std::string out;
    for (auto it = first; it < last; ++it) out += *it + "\n";
    return out;
}

// The full-screen presenter on a terminal: shows the model at every wait, reads
// keys whenever the program waits, and sleeps in poll() on the terminal, the
// signal pipe and the graphics window until a key or the end of the wait.
class Terminal final : public Presenter {
public:
    Terminal(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd), decoder_(esc_delay()) {
        if (in_fd != 0) piped_.emplace(0);
    }

    bool start(std::string& error) {
        if (!tty_guard::arm(in_fd_)) {
            error = std::string("cannot take over the terminal: ") + std::strerror(errno);
            return false;
        }
        use_utf8_characters();
        if (!curses_.start(in_fd_, out_fd_, error)) {
            tty_guard::begin_release();
            tty_guard::put_back();
            return false;
        }
        tty_guard::set_leave_bytes(curses_.leave_bytes());
        for (const auto& [sequence, code] : curses_.key_sequences()) decoder_.define(sequence, code);
        return true;
    }

    void wait_key(Model& m) override { wait(m, std::nullopt, true); }
    void wait_key_for(Model& m, unsigned ms) override { wait(m, m.clock.ms() + ms, true); }
    void poll_keys(Model& m, bool idle) override { wait(m, m.clock.ms() + (idle ? kIdlePollMs : 0), true); }
    void pause(Model& m, unsigned ms) override { wait(m, m.clock.ms() + ms, false); }

    std::optional<std::string> read_line(Model& m, std::size_t max) override {
        present(m);
        if (piped_) return piped_->line(max);
        return std::nullopt;   // the platform's line editor echoes into the model
    }

    bool open_graphics(Model&) override {
        if (!window_) window_ = SdlScreen::open(window_error_);
        if (window_) scale_notice_ = window_->scale_notice();
        return window_ != nullptr;
    }

    void close_graphics(Model&) override {
        window_.reset();
        curses_.repaint();
    }

    void sound_changed(Model& m) override { speaker_.set_frequency(m.frequency, m.clock.ms()); }

    void report_fatal(Model& m, std::string_view message) override {
        std::string line(message);
        if (m.graphics.failed) line += ' ' + display_hint(window_error_);
        Presenter::report_fatal(m, line);
    }

    // The terminal as it was, and the last text screen left in it.
    void finish(Model& m, int) override {
        speaker_.close();
        window_.reset();
        if (!tty_guard::begin_release()) return;
        curses_.stop();
        tty_guard::put_back();
        if (!m.graphics.open) write_all(out_fd_, screen_as_text(m.text));
        if (!scale_notice_.empty()) std::fprintf(stderr, "%s\n", scale_notice_.c_str());   // once the screen is gone
    }

private:
    // Shows the model, then sleeps until a key comes (`until_key`) or `deadline`
    // passes, queueing the keys typed meanwhile.
    void wait(Model& m, std::optional<std::uint64_t> deadline, bool until_key) {
        bool got_key = false;
        for (;;) {
            present(m);
            block(m, keys_.empty() ? timeout_ms(m, deadline) : 0);
            speaker_.expire(m.clock.ms());
            got_key |= take_keys(m);
            if (until_key && got_key) return;
            if (deadline && m.clock.ms() >= *deadline) return;
        }
    }

    void present(Model& m) {
        if (!window_) {
            curses_.show(m.text);
            return;
        }
        curses_.show_notice(kWindowNotice);
        window_->show(m);
        if (!window_->pump(keys_, 0)) window_closed();   // the program with it
    }

    int timeout_ms(const Model& m, std::optional<std::uint64_t> deadline) const {
        auto until = deadline;
        for (const auto other : {decoder_.deadline(), speaker_.deadline()})
            if (other) until = until ? std::min(*until, *other) : *other;
        int timeout = until ? m.clock.ms_until(*until) : -1;
        if (window_ && window_->event_fd() < 0) timeout = timeout < 0 ? kWindowPollMs : std::min(timeout, kWindowPollMs);
        return timeout;
    }

    void block(const Model& m, int timeout) {
        std::array<pollfd, 3> fds{{
            {in_fd_, POLLIN, 0},
            {tty_guard::resize_fd(), POLLIN, 0},
            {window_ ? window_->event_fd() : -1, POLLIN, 0},
        }};
        if (::poll(fds.data(), fds.size(), timeout) <= 0) return;
        if (fds[1].revents && tty_guard::take_resize()) curses_.resized();
        if (fds[0].revents & POLLIN) read_terminal(m);
        else if (fds[0].revents) hang_up();
        if (fds[2].revents && window_ && !window_->pump(keys_, 0)) window_closed();
    }

    void read_terminal(const Model& m) {
        char buffer[4096];
        const ssize_t n = ::read(in_fd_, buffer, sizeof buffer);
        if (n > 0) {
            decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), m.clock.ms(), keys_);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            hang_up();
        }
    }

    // The terminal has gone away: end as a hangup would have ended the program.
    [[noreturn]] void hang_up() { end_program(128 + SIGHUP); }

    bool take_keys(Model& m) {
        decoder_.expire(m.clock.ms(), keys_);
        bool any = false;
        for (KeyCode code : keys_) any |= queue_key(m, code);
        keys_.clear();
        return any;
    }

    int in_fd_;
    int out_fd_;
    KeyDecoder decoder_;
    CursesScreen curses_;
    std::vector<KeyCode> keys_;              // decoded, not yet queued
    std::unique_ptr<SdlScreen> window_;      // the graphics screen, while it is open
    std::string window_error_;
    std::string scale_notice_;               // said after the program, where it stays readable
    LazySpeaker speaker_;
    std::optional<TextInput> piped_;         // standard input, when it is not the terminal: lines come from it
};

// Standard input or output if it is the terminal, else the controlling terminal.
int terminal_fd(int standard_fd) {
    if (isatty(standard_fd)) return standard_fd;
    return ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
}

}  // namespace

std::unique_ptr<Presenter> make_terminal(Model&, std::string& error) {
    const int in_fd = terminal_fd(0);
    const int out_fd = terminal_fd(1);
    if (in_fd < 0 || out_fd < 0) {
        error = "the terminal presenter needs a terminal; for pipes and files use PC_BACKEND=plain";
        return nullptr;
    }
    auto terminal = std::make_unique<Terminal>(in_fd, out_fd);
    if (!terminal->start(error)) return nullptr;
    return terminal;
}

}  // namespace pc::detail
