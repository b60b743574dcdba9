// What a presenter does for the platform. The platform calls it; program code
// never does, and nothing outside platform/src sees it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model.h"

namespace pc::detail {

class Presenter {
public:
    virtual ~Presenter() = default;

    // The program blocks until a key comes: on return at least one key is queued,
    // or the presenter has ended the program.
    virtual void wait_key(Model& model) = 0;
    // The timed key wait: returns when a key is queued or `ms` milliseconds
    // have passed, whichever comes first, using no processor meanwhile.
    virtual void wait_key_for(Model& model, unsigned ms) = 0;
    // kbhit: queue keys that are there, without blocking. `idle`: the program
    // is plainly waiting for a key (Model::poll_is_idle).
    virtual void poll_keys(Model& model, bool idle) = 0;
    // delay: show the screen and let `ms` milliseconds pass.
    virtual void pause(Model& model, unsigned ms) = 0;

    // Standard input up to its next newline (included), at most `max` bytes
    // of it, or "" at its end; nullopt lets the platform's line editor build
    // the line from keys, with echo.
    virtual std::optional<std::string> read_line(Model&, std::size_t /*max*/) { return std::nullopt; }
    // Bytes the program wrote, console or standard output, for presenters that stream them.
    virtual void text_written(std::string_view) {}

    virtual bool open_graphics(Model&) { return true; }
    virtual void close_graphics(Model&) {}
    virtual void sound_changed(Model&) {}

    // Called at the start of every platform call, before it acts, while the
    // presenter has set Model::watch_calls.
    virtual void platform_call(Model&) {}
    // A fatal platform error: show `message` where the user will see it.
    virtual void report_fatal(Model& model, std::string_view message);
    // The program ends with `status`: the last chance to show or save the screen.
    virtual void finish(Model&, int /*status*/) {}
};

}  // namespace pc::detail
