#include "recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "calendar.h"
#include "cp866.h"

namespace pc::detail {
namespace {

const KeyCode kMarkKey = named_key(Recorder::kMarkKeyName).value();

// Typed text that a quoted run can hold: a visible character with the code
// its key gives (the no-break space 0xFF is written as byte:0xFF, to be seen).
bool is_text(KeyCode code) {
    const auto byte = static_cast<std::uint8_t>(code & 0xFF);
    return byte >= 0x20 && byte != 0xFF && code == typed_char(byte);
}

std::string quoted_char(KeyCode code) {
    const auto byte = static_cast<std::uint8_t>(code & 0xFF);
    std::string out;
    if (byte == '"' || byte == '\\') out += '\\';
    append_utf8(out, cp866_to_unicode(byte));
    return out;
}

std::string hex_token(std::string_view kind, unsigned value) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", value & 0xFF);
    return std::string(kind) + hex;
}

// The token of a key that is not typed text: its name, or its scan code for
// an extended key that has none, or its character code.
std::string key_token(KeyCode code) {
    if (auto name = key_name(code)) return *name;
    if ((code & 0xFF) == 0) return hex_token("scan:", code >> 8);
    return hex_token("byte:", code);
}

}  // namespace

std::unique_ptr<Recorder> Recorder::open(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<Recorder>(fd, path);
}

Recorder::Recorder(int fd, std::string path)
    : fd_(fd), path_(std::move(path)), seekable_(::lseek(fd, 0, SEEK_CUR) != -1) {}

Recorder::~Recorder() { ::close(fd_); }

void Recorder::heading(std::int64_t calendar_ms) {
    put("calendar:" + format_calendar(calendar_ms) + "\n");
    heading_size_ = size_;
}

void Recorder::calendar_read(std::int64_t calendar_ms, std::uint64_t now) {
    if (calendar_read_ || heading_size_ == 0 || !seekable_) return;
    calendar_read_ = true;
    const auto clock = static_cast<std::int64_t>(program_now(now) - dropped_);   // the replay's clock
    const std::string line = "calendar:" + format_calendar(calendar_ms - clock) + "\n";
    if (line.size() == heading_size_) put_at(line, 0);
}

void Recorder::wait_begins(Wait kind, unsigned limit, std::uint64_t now) {
    wait_ = kind;
    limit_ = limit;
    wait_start_ = now;
}

void Recorder::wait_ends(std::uint64_t now) {
    if (!wait_) return;
    if (*wait_ == Wait::Pause) {
        clock_ += limit_;   // a delay has passed whole
    } else if (asking() && !arrivals_.empty() && arrivals_.front().at <= program_now(now)) {
        // Ended by a key: the replay gives it at its arrival, so the clock
        // stands there, not at the moment the presenter got round to returning.
        clock_ = std::max(clock_, arrivals_.front().at);
    } else {
        clock_ = program_now(now);
    }
    wait_.reset();
}

// The program's clock: its waits so far, and as much of the current one as counts.
std::uint64_t Recorder::program_now(std::uint64_t now) const {
    if (!wait_) return clock_;
    const std::uint64_t elapsed = now > wait_start_ ? now - wait_start_ : 0;
    switch (*wait_) {
    case Wait::BusyPoll: return clock_;
    case Wait::Pause:
    case Wait::TimedKey: return clock_ + std::min<std::uint64_t>(elapsed, limit_);
    default: return clock_ + elapsed;
    }
}

// Every platform call between two waits happens at one moment of the replay's
// clock: a moment at least a millisecond into the wait is one that only the
// calls after this wait have reached.
std::uint64_t Recorder::moment_in_wait(std::uint64_t now) const { return std::max(program_now(now), clock_ + 1); }

bool Recorder::asking() const {
    return wait_ == Wait::Key || wait_ == Wait::TimedKey || wait_ == Wait::IdlePoll;
}

bool Recorder::typed(KeyCode code, std::uint64_t now) {
    // A mark typed behind keys the program has not taken yet goes after them.
    if (code != kMarkKey || !arrivals_.empty()) arrivals_.push_back({code, program_now(now), std::nullopt});
    else mark(now, wait_ == Wait::Key);
    return code != kMarkKey;
}

// A program blocked for a key shows what the person marked until the next
// key: the snapshot is taken when the replay gives that key. Amid running
// work, or in a timed key wait or a poll, whose end may change the screen
// before any key comes, it is taken at its moment.
void Recorder::mark(std::uint64_t now, bool blocked) {
    const std::string token = "snap:mark" + std::to_string(++marks_);
    if (blocked && !timed_mark_) {
        put(" " + token);
        run_open_ = false;
    } else {
        write_timed(token, moment_in_wait(now));
        timed_mark_ = true;
    }
}

void Recorder::seen(std::uint64_t now) {
    if (!arrivals_.empty() && !arrivals_.front().seen) arrivals_.front().seen = program_now(now);
}

void Recorder::taken(KeyCode code, std::uint64_t now) {
    Arrival arrival{code, program_now(now), std::nullopt};
    if (!arrivals_.empty() && arrivals_.front().code == code) {
        arrival = arrivals_.front();
        arrivals_.pop_front();
    }
    write_key(code, arrival.at, arrival.seen.value_or(program_now(now)), arrival.seen.has_value());
    for (; !arrivals_.empty() && arrivals_.front().code == kMarkKey; arrivals_.pop_front()) mark(now, true);
}

void Recorder::line_read(std::string_view line, std::uint64_t now) {
    const std::uint64_t at = program_now(now);
    if (line.empty()) {
        // The end of input, as the line editor reads it; the editor gives up a
        // last line that had no newline only at Enter.
        if (line_open_) write_key(key::Enter, at, at, false);
        write_key(ctrl_letter('D'), at, at, false);
    }
    for (char c : line) {
        const auto byte = static_cast<std::uint8_t>(c);
        write_key(byte == '\n' ? key::Enter : typed_char(byte), at, at, false);
    }
    line_open_ = !line.empty() && line.back() != '\n';
}

void Recorder::window_closed(std::uint64_t now) { ended("window:close", now); }

void Recorder::input_ended(std::uint64_t now) { ended("input:end", now); }

void Recorder::ended(std::string_view token, std::uint64_t now) {
    write_timed(token, moment_in_wait(now));
    closed_ = true;
}

// A program that went on waiting after its last key (a timed key wait that
// ran out, a delay) gets a last wait a millisecond past its end: the replay's
// script is used up only after the program has reached its own end, as it did.
void Recorder::finish(std::uint64_t now) {
    const std::uint64_t end = program_now(now);
    if (!closed_ && end > reference_) put(wait_token(end + 1));
    if (size_ > heading_size_) put("\n");
    run_open_ = false;
}

// A character the program took blocked for it goes on the quoted run before
// it, unless the person paused: its wait is lost, and nothing waited on it.
// A key a poll found keeps its own wait, which decides the poll that sees it.
void Recorder::write_key(KeyCode code, std::uint64_t at, std::uint64_t seen, bool polled) {
    const std::uint64_t wait = at > reference_ ? at - reference_ : 0;
    if (is_text(code) && run_open_ && !polled && wait < kPauseMs) {
        put_at(quoted_char(code) + '"', size_ - 1);
        dropped_ += wait;   // the replay types it at once
    } else if (is_text(code) && code != key::Space) {
        put(wait_token(at) + " \"" + quoted_char(code) + '"');
        run_open_ = seekable_;
    } else {
        put(wait_token(at) + " " + key_token(code));
        run_open_ = false;
    }
    reference_ = std::max(reference_, seen);
    timed_mark_ = false;
}

void Recorder::write_timed(std::string_view token, std::uint64_t at) {
    put(wait_token(at) + " " + std::string(token));
    reference_ = std::max(reference_, at);
    run_open_ = false;
}

std::string Recorder::wait_token(std::uint64_t at) {
    const std::uint64_t wait = at > reference_ ? at - reference_ : 0;
    const char* gap = size_ == heading_size_ ? "" : wait >= kPauseMs ? "\n" : " ";
    return gap + ("wait:" + std::to_string(wait));
}

void Recorder::put(std::string_view text) {
    if (size_ == heading_size_ && !text.empty() && text[0] == ' ') text.remove_prefix(1);
    put_at(text, size_);
}

// One write per key: what was taken is in the file, whatever ends the session.
void Recorder::put_at(std::string_view text, std::uint64_t offset) {
    while (error_.empty() && !text.empty()) {
        const ssize_t n = seekable_ ? ::pwrite(fd_, text.data(), text.size(), static_cast<off_t>(offset))
                                    : ::write(fd_, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failed(n == 0 ? EIO : errno);
        text.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
        size_ = std::max(size_, offset);
    }
}

void Recorder::failed(int error) { error_ = "cannot write the recording " + path_ + ": " + std::strerror(error); }

}  // namespace pc::detail
