// Puts the terminal back however the program ends. A signal that ends the
// program (Ctrl+C, SIGTERM, SIGHUP, a crash) writes a byte string prepared in
// advance and the saved settings, which is safe inside a signal handler, then
// lets the signal end the program as it would have. SIGWINCH is turned into a
// byte on a pipe that the waiting presenter watches.
#pragma once

#include <string_view>

namespace pc::detail::tty_guard {

// Saves the settings of `tty_fd` and takes over the signals. To be called before
// ncurses starts, so that ncurses leaves these signals alone.
bool arm(int tty_fd);

// What to write to the terminal to leave the full screen: known once the
// terminal's description has been read.
void set_leave_bytes(std::string_view bytes);

// Readable when the terminal's size may have changed.
int resize_fd();
// Empties the pipe; true when a SIGWINCH came since the last call.
bool take_resize();

// The orderly way out: true the first time only, and then the caller leaves the
// full screen itself (ncurses' endwin) and calls put_back().
bool begin_release();
// The saved settings and the signal handlers as they were before arm().
void put_back();

}  // namespace pc::detail::tty_guard
