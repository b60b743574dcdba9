// Text typed or piped into a file descriptor, read with read(2): UTF-8 coming
// in, code page 866 characters going out, one at a time or a line at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pc::detail {

class TextInput {
public:
    explicit TextInput(int fd) : fd_(fd) {}

    // The next character as a code page 866 byte, waiting for it; a newline
    // comes as Enter ('\r'), a character that has no byte as '?'. nullopt at
    // the end of the input.
    std::optional<std::uint8_t> next_char();
    // One line, its newline included, or "" at the end of the input; at most
    // `max` bytes of it, the rest left for the next call.
    std::string line(std::size_t max = std::string::npos);
    // Whether a character can be read without waiting, after waiting up to
    // `timeout_ms` for one (-1: as long as it takes).
    bool ready(int timeout_ms = 0) { return pos_ < buffer_.size() || fill(timeout_ms); }
    bool ended() const { return ended_; }

private:
    std::optional<char> byte();
    bool fill(int timeout_ms);

    int fd_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool ended_ = false;
};

}  // namespace pc::detail
