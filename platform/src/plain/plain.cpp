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

// Output waits in a buffer of this size at most between two waits of the program.
constexpr std::size_t kOutputBuffer = 64 * 1024;

// Output is gathered and written at the program's next wait (for a key, a
// line, a pause), when the buffer fills, and at the end: a prompt is out
// before its answer is read, and a table goes out in a few writes, not one a
// piece of text.
class Plain final : public Presenter {
public:
    void wait_key(Model& m) override {
        flush();
        auto ch = input_.next_char();
        if (!ch) input_ended();   // no more keys will come
        queue_key(m, typed_char(*ch));
    }

    // Waits on standard input; its end ends the program, as for a key wait.
    void wait_key_for(Model& m, unsigned ms) override {
        flush();
        const std::uint64_t deadline = m.clock.ms() + ms;
        for (;;) {
            if (input_.ready(m.clock.ms_until(deadline))) return wait_key(m);
            if (input_.ended()) input_ended();
            if (m.clock.ms() >= deadline) return;
        }
    }

    // A program that polls again without drawing anything waits for a key as
    // surely as one blocked in getch: at the end of input that ends it too.
    void poll_keys(Model& m, bool idle) override {
        flush();
        if (input_.ready()) {
            if (auto ch = input_.next_char()) queue_key(m, typed_char(*ch));
        } else if (idle && input_.ended()) {
            input_ended();
        }
    }

    void pause(Model&, unsigned ms) override {
        flush();
        timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }

    std::optional<std::string> read_line(Model&, std::size_t max) override {
        flush();
        return input_.line(max);
    }

    // Positions and colours are dropped: "\r" and the console's other controls
    // vanish, everything else goes out as UTF-8.
    void text_written(std::string_view bytes) override {
        if (output_lost()) return;
        for (char c : bytes) {
            const auto b = static_cast<std::uint8_t>(c);
            if (b == '\n' || b == '\t') out_ += c;
            else if (b == '\r' || b == '\a' || b == '\b' || b == 0) continue;
            else append_utf8(out_, cp866_to_unicode(b));
        }
        if (out_.size() >= kOutputBuffer) flush();
    }

    bool open_graphics(Model&) override { return false; }

    void finish(Model&, int) override { flush(); }

private:
    // A write that fails loses the output from then on, said once.
    void flush() {
        if (!out_.empty() && !output_lost() && !write_all(1, out_)) lose_output(errno);
        out_.clear();
    }

    TextInput input_{0};
    std::string out_;   // UTF-8 not yet written
};

}  // namespace

std::unique_ptr<Presenter> make_plain() { return std::make_unique<Plain>(); }

}  // namespace pc::detail
