#include "std_streams.h"

#include <sys/types.h>

#include <cstdio>
#include <cstring>
#include <ext/stdio_sync_filebuf.h>
#include <iostream>
#include <string>

#include "runtime.h"

namespace pc::detail {
namespace {

ssize_t write_console(void*, const char* bytes, size_t size) {
    enter();
    stream_write(std::string_view(bytes, size));
    return static_cast<ssize_t>(size);
}

// What was read of standard input and not yet handed to the C library, which
// asks for it in pieces of its buffer's size.
std::string pending_input;
std::size_t pending_at = 0;

ssize_t read_console(void*, char* out, size_t size) {
    if (pending_at == pending_input.size()) {
        pending_input = read_input_line(size);
        pending_at = 0;
        if (pending_input.empty()) return 0;   // end of input
    }
    const size_t n = std::min(size, pending_input.size() - pending_at);
    std::memcpy(out, pending_input.data() + pending_at, n);
    pending_at += n;
    return static_cast<ssize_t>(n);
}

}  // namespace

void install_std_streams() {
    static std::ios_base::Init iostreams;   // the C++ streams exist before we rebind them

    std::FILE* out = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, write_console, nullptr, nullptr});
    std::FILE* in = fopencookie(nullptr, "r", cookie_io_functions_t{read_console, nullptr, nullptr, nullptr});
    if (!out || !in) {
        std::perror("platform: cannot open the console streams");
        std::_Exit(2);
    }
    std::setvbuf(out, nullptr, _IONBF, 0);
    stdout = out;
    stdin = in;

    // Never destroyed: the C++ streams flush through them at exit.
    std::cout.rdbuf(new __gnu_cxx::stdio_sync_filebuf<char>(stdout));
    std::cin.rdbuf(new __gnu_cxx::stdio_sync_filebuf<char>(stdin));
}

}  // namespace pc::detail
