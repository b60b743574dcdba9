// Turns the bytes a terminal sends into keyboard codes. Pure: fed bytes and the
// time they came, it knows nothing of the terminal, so it can be tested on its own.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/keys.h"

namespace pc::detail {

class KeyDecoder {
public:
    // How long an Esc waits for the rest of a sequence: short, so that Esc alone
    // answers at once; too short would split sequences on a slow line.
    static constexpr unsigned kDefaultEscDelayMs = 25;

    // Knows the sequences of the xterm family (tmux, screen and most terminal
    // emulators among them), rxvt and the Linux console.
    explicit KeyDecoder(unsigned esc_delay_ms = kDefaultEscDelayMs);

    // Adds `sequence` (which starts with Esc) as `code`, or makes it that code.
    void define(std::string_view sequence, KeyCode code);

    // Bytes that arrived at `now_ms`; the keys they complete are appended to `keys`.
    void feed(std::string_view bytes, std::uint64_t now_ms, std::vector<KeyCode>& keys);
    // When the bytes held back (an Esc that may begin a sequence, a part of a
    // UTF-8 character) are due to be taken as they are; nullopt when none are held.
    std::optional<std::uint64_t> deadline() const;
    // Takes the held bytes as they are once `now_ms` has reached the deadline.
    void expire(std::uint64_t now_ms, std::vector<KeyCode>& keys);

private:
    enum class Match { None, Prefix, Exact, ExactAndPrefix };
    Match match(std::string_view bytes, KeyCode& code) const;
    void resolve(std::vector<KeyCode>& keys, bool timed_out);
    std::size_t take_escape(std::vector<KeyCode>& keys, bool timed_out);
    std::size_t take_unknown_escape(std::vector<KeyCode>& keys, bool timed_out) const;
    std::size_t take_utf8(std::vector<KeyCode>& keys, bool timed_out) const;

    std::map<std::string, KeyCode, std::less<>> sequences_;
    std::string pending_;
    std::uint64_t last_byte_ms_ = 0;
    unsigned esc_delay_ms_;
};

}  // namespace pc::detail
