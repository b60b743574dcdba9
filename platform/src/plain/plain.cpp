#include "plain.h"

#include <cerrno>
#include <ctime>
#include <string>

#include "core/cp866.h"
#include "core/fd_write.h"
#include "core/runtime.h"
#include "core/text_input.h"

namespace pc::detail {
namespace {

class Plain final : public Presenter {
public:
    void wait_key(Model& m) override {
        auto ch = input_.next_char();
        if (!ch) end_program(0);   // no more keys will come
        queue_key(m, typed_char(*ch));
    }

    // Waits on standard input; its end ends the program, as for a key wait.
    void wait_key_for(Model& m, unsigned ms) override {
        const std::uint64_t deadline = m.clock.ms() + ms;
        for (;;) {
            if (input_.ready(m.clock.ms_until(deadline))) return wait_key(m);
            if (input_.ended()) end_program(0);
            if (m.clock.ms() >= deadline) return;
        }
    }

    // A program that polls again without drawing anything waits for a key as
    // surely as one blocked in getch: at the end of input that ends it too.
    void poll_keys(Model& m, bool idle) override {
        if (input_.ready()) {
            if (auto ch = input_.next_char()) queue_key(m, typed_char(*ch));
        } else if (idle && input_.ended()) {
            end_program(0);
        }
    }

    void pause(Model&, unsigned ms) override {
        timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }

    std::optional<std::string> read_line(Model&, std::size_t max) override { return input_.line(max); }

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
        if (!output_lost() && !write_all(1, out)) lose_output(errno);
    }

    bool open_graphics(Model&) override { return false; }

private:
    TextInput input_{0};
};

}  // namespace

std::unique_ptr<Presenter> make_plain() { return std::make_unique<Plain>(); }

}  // namespace pc::detail
