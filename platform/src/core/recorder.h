// A live session written down as a key script (PC_RECORD=FILE): every key the
// program takes, with the wait before it, so that the headless presenter
// replays the session to the same screens.
//
// The waits are counted on the program's own clock, the one the headless
// presenter keeps: the time the program spent waiting in the presenter (a
// delay exactly its length, a busy poll nothing, any other wait as long as it
// lasted), not the time it spent computing and drawing. A key's wait runs
// from the moment the program first saw the key before it (a poll that found
// it, or its taking) to the key's arrival; the replay holds the key back just
// so long, so that a program polling the keyboard between delays sees it at the
// same poll, and a program blocked for it gets it at the same moment.
//
// Every token goes out with one write(2) as the key is taken, so the file
// holds every key taken however the session ends. Typed text that the program
// took blocked for it is grouped into a quoted run, whose closing quote each
// new character overwrites (pwrite), so that the file parses at every moment.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "keys.h"

namespace pc::detail {

class Recorder {
public:
    // The key the programs never use that marks a snapshot while recording.
    static constexpr std::string_view kMarkKeyName = "Ctrl+F12";
    // A wait this long or longer starts a new line of the file.
    static constexpr std::uint64_t kPauseMs = 1000;

    // The ways the program waits in the presenter.
    enum class Wait {
        Key,        // blocked for a key or a line
        TimedKey,   // the timed key wait, at most `limit` ms
        IdlePoll,   // a poll of a program plainly waiting for a key
        BusyPoll,   // a poll amid running work: takes no time
        Pause,      // a delay of exactly `limit` ms
    };

    // Starts a new recording in the file at `path`; nullptr with `error` set.
    static std::unique_ptr<Recorder> open(const std::string& path, std::string& error);
    Recorder(int fd, std::string path);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The file's first line: the calendar (milliseconds since the epoch) when
    // the program's clock started, so that a replay draws the same times and
    // random numbers.
    void heading(std::int64_t calendar_ms);
    // The program reads the calendar, which stands at `calendar_ms`. The first
    // reading puts the heading right, so that the replay's calendar, moved only
    // by the program's waits, reads the same then, to the millisecond.
    void calendar_read(std::int64_t calendar_ms, std::uint64_t now);

    // The program's waits, with the real clock's milliseconds at their start and end.
    void wait_begins(Wait kind, unsigned limit, std::uint64_t now);
    void wait_ends(std::uint64_t now);

    // A key typed, as a presenter queues it; false for the mark key, which is
    // written as snap:markN and goes no further.
    bool typed(KeyCode code, std::uint64_t now);
    // The program saw the key at the front of its queue without taking it (kbhit).
    void seen(std::uint64_t now);
    // The program takes the key at the front of its queue.
    void taken(KeyCode code, std::uint64_t now);
    // A whole line the presenter read from standard input ("" at its end),
    // written as the keys that type it.
    void line_read(std::string_view line, std::uint64_t now);
    // The window was closed: the session ends here.
    void window_closed(std::uint64_t now);
    // Standard input ended where the program waits for a key (plain): the session ends here.
    void input_ended(std::uint64_t now);
    // The session has ended: the file gets the program's last wait and its last newline.
    void finish(std::uint64_t now);

    // Why the file could not be written, or "" while it could.
    const std::string& error() const { return error_; }

private:
    struct Arrival {
        KeyCode code;
        std::uint64_t at;                     // on the program's clock
        std::optional<std::uint64_t> seen;    // first seen by a poll
    };

    std::uint64_t program_now(std::uint64_t now) const;
    // A moment inside the current wait that the replay can tell from the calls before the wait.
    std::uint64_t moment_in_wait(std::uint64_t now) const;
    bool asking() const;
    void mark(std::uint64_t now, bool blocked);
    void write_key(KeyCode code, std::uint64_t at, std::uint64_t seen, bool polled);
    void write_timed(std::string_view token, std::uint64_t at);
    void ended(std::string_view token, std::uint64_t now);
    std::string wait_token(std::uint64_t at);
    void put(std::string_view text);
    void put_at(std::string_view text, std::uint64_t offset);
    void failed(int error);

    int fd_;
    std::string path_;
    bool seekable_;
    std::uint64_t size_ = 0;            // bytes in the file
    std::uint64_t heading_size_ = 0;    // bytes of the heading line
    bool calendar_read_ = false;        // the heading has been put right
    std::string error_;

    std::uint64_t clock_ = 0;           // the program's clock at the end of its last wait
    std::optional<Wait> wait_;          // the wait in progress
    unsigned limit_ = 0;
    std::uint64_t wait_start_ = 0;      // on the real clock

    std::deque<Arrival> arrivals_;      // keys queued, not yet taken
    std::uint64_t reference_ = 0;       // what the next wait is counted from
    bool run_open_ = false;             // the file ends with a quoted run that may go on
    bool line_open_ = false;            // the last line read whole had no newline
    bool closed_ = false;               // the window was closed or the input ended: nothing follows
    std::uint64_t dropped_ = 0;         // waits of characters written into runs, which a replay doesn't wait
    bool timed_mark_ = false;           // a timed snapshot since the last key
    unsigned marks_ = 0;
};

}  // namespace pc::detail
