/*
 * Queries go through ncurses' global cur_term, so load must succeed before any lookup, and unload
 * ends their use; strings come back as copies with the padding cut.
 */
#include "terminfo.h"

#include <term.h>   // last: its capability macros (lines, columns, ...) name nothing here

#include <string_view>

namespace pc::detail::terminfo {
namespace {

std::string without_padding(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value.compare(i, 2, "$<") == 0) {
            // An unclosed "$<" stays as text: "a$<5>b" gives "ab", "a$<5" is unchanged.
            if (const auto end = value.find('>', i); end != std::string_view::npos) {
                i = end;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

}  // namespace

bool load(const char* term, int fd) {
    int status = 0;
    // Given a status pointer, setupterm returns an error instead of ending the program.
    return setupterm(term, fd, &status) == 0;   // OK
}

void unload() {
    if (cur_term) del_curterm(cur_term);
    // Cleared so that a second unload does nothing.
    cur_term = nullptr;
}

std::optional<std::string> string(const char* name) {
    const char* value = tigetstr(name);
    // Null means absent, -1 that the name is no string capability.
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return std::nullopt;
    return without_padding(value);
}

int number(const char* name) {
    const int value = tigetnum(name);
    return value < 0 ? -1 : value;
}

bool flag(const char* name) { return tigetflag(name) > 0; }

std::string format(const std::string& capability, int first, int second) {
    const char* filled = tiparm(capability.c_str(), first, second);
    return filled ? without_padding(filled) : std::string();
}

}  // namespace pc::detail::terminfo
