// The line reader behind standard input: the plain presenter's reader of a
// descriptor (UTF-8 in, code page 866 out), and the line editor that builds
// scanf's and fgets's lines from keys.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/text_input.h"
#include "harness.h"

namespace {

// The descriptor's text read in pieces the first bytes choose.
void read_descriptor(fuzz::Input& in) {
    const std::string_view ops = in.take(8);
    const std::string_view text = in.rest();
    const int fd = memfd_create("stdin", 0);
    if (fd < 0) return;
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return;
    }
    pc::detail::TextInput input(fd);
    std::size_t produced = 0;
    for (std::size_t k = 0; !input.ended() && k < 4096; ++k) {
        const auto op = static_cast<std::uint8_t>(ops.empty() ? 0 : ops[k % ops.size()]);
        if (op % 3 == 0) {
            const std::string line = input.line(op / 3 == 0 ? std::string::npos : op / 3);
            if (op / 3 != 0 && line.size() > op / 3u) fuzz::fail("line longer than asked for");
            if (line.empty()) break;
            produced += line.size();
        } else if (op % 3 == 1) {
            if (!input.next_char()) break;
            ++produced;
        } else {
            input.ready(0);
        }
    }
    ::close(fd);
    // Every character comes from at least one byte.
    if (produced > text.size()) fuzz::fail("more characters than bytes");
}

// Keys typed into the line editor, read by the C library.
void edit_lines(fuzz::Input& in) {
    const std::uint8_t how = in.byte();
    fuzz::run(in.rest(), [how] {
        char line[16];
        int a = 0;
        double b = 0;
        char word[8];
        for (;;) {
            switch (how % 3) {
            case 0:
                if (!std::fgets(line, sizeof line, stdin)) return;
                if (std::strlen(line) >= sizeof line) fuzz::fail("fgets overran its buffer");
                break;
            case 1: {
                const int read = std::scanf("%d%lf", &a, &b);
                // What is no number stays for the next read: taken by hand.
                if (read == EOF || (read == 0 && std::getchar() == EOF)) return;
                break;
            }
            default:
                if (std::scanf("%7s", word) == EOF) return;
                break;
            }
        }
    });
    std::clearerr(stdin);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    if (in.byte() % 2 == 0) read_descriptor(in);
    else edit_lines(in);
    return 0;
}
