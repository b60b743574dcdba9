// Writing to a file descriptor with write(2) alone, so that it is also safe
// inside a signal handler.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace pc::detail {

// Writes all of `bytes` to `fd`, going on after interruptions; stops at an
// error and returns false, errno telling why.
inline bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace pc::detail
