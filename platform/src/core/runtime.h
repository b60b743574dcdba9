// The running platform: the model, the chosen presenter, and the way out.
#pragma once

#include <string_view>

#include "model.h"
#include "presenter.h"
#include "recorder.h"

namespace pc::detail {

// The running model and presenter, in place before main.
struct Active {
    Model* model = nullptr;
    Presenter* presenter = nullptr;
};
extern Active active;

inline Model& model() { return *active.model; }
inline Presenter& presenter() { return *active.presenter; }

// Every API function starts here: a presenter that asked to watch the calls
// sees each one before it acts.
inline Model& enter() {
    Model& m = *active.model;
    if (m.watch_calls) active.presenter->platform_call(m);
    return m;
}

// Something on a screen changed.
inline void drawn(Model& m) { m.drawn_since_poll = true; }
// The program let time pass waiting (delay, or a timed key wait with no key).
inline void waited(Model& m) { m.waited_since_poll = true; }
// The program took a key (getch, bioskey(0), a line read).
inline void took_key(Model& m) { m.key_taken_since_poll = true; }

// The recording of the session (PC_RECORD), or nullptr.
// The calendar as the program reads it (time, randomize), told to the recording.
std::time_t read_calendar(const Model& m);
Recorder* recorder();

// One wait of the program in the presenter, timed on the program's own clock
// for the recording.
class RecordedWait {
public:
    RecordedWait(const Model& m, Recorder::Wait kind, unsigned limit = 0) : m_(m), recorder_(recorder()) {
        if (recorder_) recorder_->wait_begins(kind, limit, m.clock.ms());
    }
    ~RecordedWait() {
        if (recorder_) recorder_->wait_ends(m_.clock.ms());
    }
    RecordedWait(const RecordedWait&) = delete;
    RecordedWait& operator=(const RecordedWait&) = delete;

private:
    const Model& m_;
    Recorder* recorder_;
};

// A presenter queues each key typed through this: false for a key that the
// recording keeps for itself (the mark key), which the program never sees.
bool queue_key(Model& m, KeyCode code);
// The program found the key at the front of its queue, or is about to take it.
void key_seen(const Model& m);
void key_taken(const Model& m);
// The window was closed: the program ends with status 0.
[[noreturn]] void window_closed();
// Standard input has ended where the program waits for a key: it ends with status 0.
[[noreturn]] void input_ended();

// Writes `bytes` as a console write or a standard-output write.
void console_write(std::string_view bytes);
void stream_write(std::string_view bytes);

// Blocks for a whole key (bioskey(0)); the line editor and getch stand on it.
KeyCode wait_whole_key();

// Standard input up to its next newline, at most `max` bytes of it, from the
// presenter; or a whole line edited from keys with echo. "" at its end.
std::string read_input_line(std::size_t max);

void set_frequency(unsigned frequency);

// Set only by the fuzz targets' harness: the end of the program (end_program,
// pc::quit) is handed to it, and it goes back to the target instead of ending
// the process. Null in every program.
extern void (*end_hook)(int status);

// Ends the program now with `status`, the presenter finishing first. Safe to call
// from inside a standard-stream callback.
[[noreturn]] void end_program(int status);
// Something the run is for has failed (its output, its dumps): the program
// ends with `status` instead of its own, however it ends. The highest wins.
void fail_run(int status);
// Standard output can't be written: said once on standard error with the
// reason `error` (an errno), and the run ends with status 1. A closed pipe is
// not a failure to report: what the reader didn't want is dropped.
void lose_output(int error);
bool output_lost();
// Shows one line about a fatal error and ends the program with `status`.
[[noreturn]] void fatal(std::string_view message, int status);

}  // namespace pc::detail
