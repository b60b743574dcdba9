/*
 * Reads a descriptor in chunks of up to 4096 bytes and decodes them into code page 866 characters.
 * byte hands out the buffer and calls fill once it is used up; next_char gathers one UTF-8
 * sequence from it, and line is built on next_char. All of them share one read position, so calls
 * can be mixed without losing input.
 */
#include "text_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "cp866.h"

namespace pc::detail {

std::optional<std::uint8_t> TextInput::next_char() {
    auto first = byte();
    if (!first) return std::nullopt;
    const auto lead = static_cast<unsigned char>(*first);
    if (lead == '\n') return '\r';
    if (lead < 0x80) return lead;
    std::string sequence(1, *first);
    for (std::size_t i = 1; i < utf8_length(lead); ++i) {
        auto more = byte();
        if (!more) break;
        sequence += *more;
    }
    std::size_t pos = 0;
    auto code = next_utf8(sequence, pos);
    auto cp866 = code ? unicode_to_cp866(*code) : std::nullopt;
    return cp866.value_or('?');
}

std::string TextInput::line(std::size_t max) {
    std::string line;
    while (line.size() < max) {
        const auto ch = next_char();
        if (!ch) break;
        // A carriage return in the input ends the line as well, since next_char gives '\r' for
        // both.
        line += static_cast<char>(*ch == '\r' ? '\n' : *ch);
        if (line.back() == '\n') break;
    }
    return line;
}

std::optional<char> TextInput::byte() {
    if (pos_ == buffer_.size() && !fill(-1)) return std::nullopt;
    return buffer_[pos_++];
}

// Call only with the buffer used up, as assign replaces it. A timeout leaves ended_ unset, so a
// later call can still read.
bool TextInput::fill(int timeout_ms) {
    if (timeout_ms >= 0) {
        pollfd fd{fd_, POLLIN, 0};
        if (::poll(&fd, 1, timeout_ms) <= 0) return false;
    }
    char chunk[4096];
    ssize_t n;
    do n = ::read(fd_, chunk, sizeof chunk);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        ended_ = true;
        return false;
    }
    buffer_.assign(chunk, static_cast<std::size_t>(n));
    pos_ = 0;
    return true;
}

}  // namespace pc::detail
