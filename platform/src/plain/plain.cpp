#include "plain.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "core/cp866.h"
#include "core/runtime.h"

namespace pc::detail {
namespace {

// Standard input read with read(2), shared by key waits and line reads.
class Input {
public:
    // One byte, waiting for it; nullopt at the end of input.
    std::optional<char> byte() {
        if (pos_ == buffer_.size() && !fill(true)) return std::nullopt;
        return buffer_[pos_++];
    }
    bool ready() { return pos_ < buffer_.size() || fill(false); }
    bool ended() const { return ended_; }

private:
    bool fill(bool wait) {
        if (!wait) {
            pollfd fd{0, POLLIN, 0};
            if (::poll(&fd, 1, 0) <= 0) return false;
        }
        char chunk[4096];
        ssize_t n;
        do n = ::read(0, chunk, sizeof chunk);
        while (n < 0 && errno == EINTR);
        if (n <= 0) {
            ended_ = true;
            return false;
        }
        buffer_.assign(chunk, static_cast<std::size_t>(n));
        pos_ = 0;
        return true;
    }

    std::string buffer_;
    std::size_t pos_ = 0;
    bool ended_ = false;
};

void write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(1, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

class Plain final : public Presenter {
public:
    void wait_key(Model& m) override {
        auto ch = next_char();
        if (!ch) end_program(0);   // no more keys will come
        m.keys.push(typed_char(*ch));
    }

    // A program that polls again without drawing anything waits for a key as
    // surely as one blocked in getch: at the end of input that ends it too.
    void poll_keys(Model& m, bool idle) override {
        if (input_.ready()) {
            if (auto ch = next_char()) m.keys.push(typed_char(*ch));
        } else if (idle && input_.ended()) {
            end_program(0);
        }
    }

    void pause(Model&, unsigned ms) override {
        timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }

    std::optional<std::string> read_line(Model&) override {
        std::string line;
        while (auto ch = next_char()) {
            line += static_cast<char>(*ch == '\r' ? '\n' : *ch);
            if (line.back() == '\n') break;
        }
        return line;
    }

    // Positions and colours are dropped: "\r" and the console's other controls
    // vanish, everything else goes out as UTF-8.
    void text_written(std::string_view bytes) override {
        std::string out;
        for (char c : bytes) {
            const auto b = static_cast<std::uint8_t>(c);
            if (b == '\n' || b == '\t') out += c;
            else if (b == '\r' || b == '\a' || b == '\b' || b == 0) continue;
            else append_utf8(out, cp866_to_unicode(b));
        }
        write_all(out);
    }

    bool open_graphics(Model&) override { return false; }

private:
    // The next character typed, as a code page 866 byte; characters that have
    // none arrive as '?'. A newline is Enter.
    std::optional<std::uint8_t> next_char() {
        auto first = input_.byte();
        if (!first) return std::nullopt;
        const auto lead = static_cast<unsigned char>(*first);
        if (lead == '\n') return '\r';
        if (lead < 0x80) return lead;
        std::string seq(1, *first);
        const int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
        for (int i = 0; i < extra; ++i) {
            auto more = input_.byte();
            if (!more) break;
            seq += *more;
        }
        std::size_t pos = 0;
        auto code = next_utf8(seq, pos);
        auto byte = code ? unicode_to_cp866(*code) : std::nullopt;
        return byte.value_or('?');
    }

    Input input_;
};

}  // namespace

std::unique_ptr<Presenter> make_plain() { return std::make_unique<Plain>(); }

}  // namespace pc::detail
