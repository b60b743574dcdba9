// The terminal's description from the terminfo database, read through
// ncurses' low-level interface: the escape sequences that move the cursor,
// set colours and switch modes, and the facts about the terminal they need.
// One description at a time, for the whole process.
#pragma once

#include <optional>
#include <string>

namespace pc::detail::terminfo {

// Loads the description of `term` for the terminal on `fd`; false when the
// database has none.
bool load(const char* term, int fd);
void unload();

// A string capability, without the padding ("$<5>") that only slow terminals
// need; nullopt when the terminal lacks it.
std::optional<std::string> string(const char* name);
// A numeric capability, or -1 when the terminal lacks it.
int number(const char* name);
bool flag(const char* name);
// `capability` with its parameters filled in, padding taken out.
std::string format(const std::string& capability, int first, int second = 0);

}  // namespace pc::detail::terminfo
