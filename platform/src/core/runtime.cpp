#include "runtime.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "plain/plain.h"
#include "std_streams.h"
#include "terminal/terminal.h"
#include "window/window.h"

namespace pc::detail {
namespace {

struct Runtime {
    Model model;
    std::unique_ptr<Presenter> presenter;
    std::FILE* tone_log = nullptr;
    std::unique_ptr<Recorder> recorder;
    bool finished = false;
    int failure_status = 0;
    bool output_lost = false;
};

Runtime& runtime() {
    static Runtime* instance = new Runtime;   // lives until _exit; never destroyed under a running program
    return *instance;
}

[[noreturn]] void refuse(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::_Exit(2);
}

std::string presenter_name() {
    const char* wanted = std::getenv("PC_BACKEND");
    return wanted && *wanted ? wanted : isatty(1) ? "terminal" : "plain";
}

std::unique_ptr<Presenter> choose_presenter(Model& m, const std::string& name) {
    using Maker = std::unique_ptr<Presenter> (*)(Model&, std::string&);
    Maker make = name == "headless" ? make_headless
               : name == "terminal" ? make_terminal
               : name == "window"   ? make_window
                                    : nullptr;
    if (name == "plain") return make_plain();
    if (!make) refuse("PC_BACKEND=" + name + " is not a presenter; use terminal, window, headless or plain");
    std::string error;
    auto presenter = make(m, error);
    if (!presenter) refuse(error);
    return presenter;
}

void finish_once(int status) {
    auto& rt = runtime();
    if (rt.finished) return;
    rt.finished = true;
    if (rt.presenter) rt.presenter->finish(rt.model, status);
    if (rt.tone_log) std::fflush(rt.tone_log);
    if (rt.recorder) {
        rt.recorder->finish(rt.model.clock.ms());
        // Said once the screen is given back: a recording that lost keys fails the run.
        if (const auto& error = rt.recorder->error(); !error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            rt.failure_status = std::max(rt.failure_status, 2);
        }
    }
}

// A failure of the run replaces the status the program passed to exit, as
// it does for the standard tools; the program's files are flushed first, as
// exit would have.
void finish_at_exit() {
    finish_once(-1);
    if (const int status = runtime().failure_status) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
}

// A standard descriptor that is closed is opened on /dev/null, so that nothing
// opened later takes its number (the tone log receiving the program's text).
// Read-only, so that writes to 1 and 2 still fail and lost output is reported.
void fill_closed_standard_fds() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (opened < 0) continue;
        if (opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        } else {
            ::fcntl(fd, F_SETFD, 0);   // a standard descriptor stays open across exec
        }
    }
}

void open_tone_log() {
    const char* path = std::getenv("PC_SOUND_LOG");
    if (!path || !*path) return;
    runtime().tone_log = std::fopen(path, "w");
    if (!runtime().tone_log) refuse(std::string("cannot write the tone log ") + path + ": " + std::strerror(errno));
}

// A live session is recorded (PC_RECORD) under every presenter but the
// headless one, whose keys are a script already. The file is opened before
// the terminal is taken, so that a refusal leaves the terminal as it was.
void open_recording(const std::string& presenter) {
    const char* path = std::getenv("PC_RECORD");
    if (!path || !*path || presenter == "headless") return;
    std::string error;
    runtime().recorder = Recorder::open(path, error);
    if (!runtime().recorder) refuse(error);
    runtime().recorder->heading(runtime().model.clock.calendar_ms_at_start());
}

// Runs before main: the model, the presenter and the standard streams are in
// place before the program's first line.
__attribute__((constructor(101))) void start_platform() {
    fill_closed_standard_fds();
    auto& rt = runtime();
    const std::string name = presenter_name();
    open_recording(name);
    rt.presenter = choose_presenter(rt.model, name);
    active = {&rt.model, rt.presenter.get()};
    open_tone_log();
    install_std_streams();
    std::atexit(finish_at_exit);
}

}  // namespace

Active active;
void (*end_hook)(int status) = nullptr;

void console_write(std::string_view bytes) {
    auto& m = model();
    for (char c : bytes) m.text.console_put(static_cast<std::uint8_t>(c));
    drawn(m);
    presenter().text_written(bytes);
}

void stream_write(std::string_view bytes) {
    auto& m = model();
    for (char c : bytes) m.text.stream_put(static_cast<std::uint8_t>(c));
    drawn(m);
    presenter().text_written(bytes);
}

Recorder* recorder() { return runtime().recorder.get(); }

std::time_t read_calendar(const Model& m) {
    if (auto* r = recorder()) r->calendar_read(m.clock.calendar_ms(), m.clock.ms());
    return m.clock.calendar();
}

bool queue_key(Model& m, KeyCode code) {
    if (auto* r = recorder(); r && !r->typed(code, m.clock.ms())) return false;
    m.keys.push(code);
    return true;
}

void key_seen(const Model& m) {
    if (auto* r = recorder(); r && m.keys.has_whole_key()) r->seen(m.clock.ms());
}

void key_taken(const Model& m) {
    if (auto* r = recorder()) r->taken(m.keys.peek(), m.clock.ms());
}

void window_closed() {
    if (auto* r = recorder()) r->window_closed(model().clock.ms());
    end_program(0);
}

void input_ended() {
    if (auto* r = recorder()) r->input_ended(model().clock.ms());
    end_program(0);
}

KeyCode wait_whole_key() {
    auto& m = model();
    while (!m.keys.has_whole_key()) {
        RecordedWait wait(m, Recorder::Wait::Key);
        presenter().wait_key(m);
    }
    took_key(m);
    key_taken(m);
    return m.keys.take();
}

namespace {

// The line editor: typed characters are echoed, Backspace takes the last one
// back (a Tab with all the columns it moved), Enter ends the line. Ctrl+D or
// Ctrl+Z on an empty line is the end of input.
std::string edit_line() {
    std::string line;
    std::vector<int> widths;   // the columns each character's echo took
    for (;;) {
        const KeyCode code = wait_whole_key();
        const auto ch = static_cast<std::uint8_t>(code & 0xFF);
        if (ch == '\r') {
            stream_write("\n");
            return line + '\n';
        }
        if (ch == 8) {
            if (!line.empty()) {
                line.pop_back();
                for (int i = 0; i < widths.back(); ++i) model().text.erase_back();
                widths.pop_back();
                drawn(model());
            }
            continue;
        }
        if ((ch == 4 || ch == 26) && line.empty()) return "";
        if (ch == 0 || (ch < 32 && ch != '\t')) continue;   // extended and control keys edit nothing
        const int column = model().text.column();
        widths.push_back(ch == '\t' ? TextScreen::kTab - column % TextScreen::kTab : 1);
        line += static_cast<char>(ch);
        stream_write(std::string_view(line).substr(line.size() - 1));
    }
}

}  // namespace

std::string read_input_line(std::size_t max) {
    auto& m = enter();
    std::optional<std::string> line;
    {
        RecordedWait wait(m, Recorder::Wait::Key);
        line = presenter().read_line(m, max);
    }
    if (!line) return edit_line();
    if (auto* r = recorder()) r->line_read(*line, m.clock.ms());
    return *line;
}

void set_frequency(unsigned frequency) {
    auto& rt = runtime();
    if (rt.model.frequency == frequency) return;
    rt.model.frequency = frequency;
    if (rt.tone_log) {
        std::fprintf(rt.tone_log, "%llu %u\n", static_cast<unsigned long long>(rt.model.clock.ms()), frequency);
        std::fflush(rt.tone_log);
    }
    rt.presenter->sound_changed(rt.model);
}

void end_program(int status) {
    if (end_hook) end_hook(status);
    finish_once(status);
    const int failure = runtime().failure_status;
    std::_Exit(failure ? failure : status);
}

void fail_run(int status) {
    auto& failure = runtime().failure_status;
    failure = std::max(failure, status);
}

void lose_output(int error) {
    auto& rt = runtime();
    if (rt.output_lost) return;
    rt.output_lost = true;
    if (error == EPIPE) return;
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", program_invocation_short_name, std::strerror(error));
    fail_run(1);
}

bool output_lost() { return runtime().output_lost; }

void fatal(std::string_view message, int status) {
    auto& rt = runtime();
    rt.presenter->report_fatal(rt.model, message);
    end_program(status);
}

void Presenter::report_fatal(Model& m, std::string_view message) {
    std::string line = m.text.column() == 0 ? "" : "\n";
    line.append(message);
    line += '\n';
    stream_write(line);
}

}  // namespace pc::detail
