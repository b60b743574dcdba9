// The running platform: the model, the chosen presenter, and the way out.
#pragma once

#include <string_view>

#include "model.h"
#include "presenter.h"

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

// Writes `bytes` as a console write or a standard-output write.
void console_write(std::string_view bytes);
void stream_write(std::string_view bytes);

// Blocks for a whole key (bioskey(0)); the line editor and getch stand on it.
KeyCode wait_whole_key();

// One line of standard input: from the presenter, or edited from keys with echo.
std::string read_input_line();

void set_frequency(unsigned frequency);

// Ends the program now with `status`, the presenter finishing first. Safe to call
// from inside a standard-stream callback.
[[noreturn]] void end_program(int status);
// Shows one line about a fatal error and ends the program with `status`.
[[noreturn]] void fatal(std::string_view message, int status);

}  // namespace pc::detail
