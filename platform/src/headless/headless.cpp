#include "headless.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "core/dump.h"
#include "core/runtime.h"
#include "key_script.h"

namespace pc::detail {
namespace {

// A scripted key reaches the program only when the program is idle waiting for
// one: blocked in getch, bioskey(0) or a line read, in the timed key wait, or
// polling idly (Model::poll_is_idle). A key after `wait:MS` is also seen by a
// busy poll once MS virtual milliseconds have passed since the key before it
// was taken; an idle program lets that time pass at once, up to its limit.
// window:close (and input:end, the end of standard input) ends the program
// with status 0 as a closed window does, when the next key would be given or,
// after a wait, once its time has come.
class Headless final : public Presenter {
public:
    Headless(KeyScript script, std::string dump_dir)
        : items_(std::move(script.items)), calendar_ms_(script.calendar_ms), dump_dir_(std::move(dump_dir)) {}

    void start(Model& m) {
        if (calendar_ms_) m.clock.make_virtual(*calendar_ms_);
        else m.clock.make_virtual();
        prepare(m);
    }

    void wait_key(Model& m) override { wait_until(m, std::nullopt); }

    // A timed key wait is idle: the next key comes at once, or when its wait:
    // has passed if that is within the limit; else the limit passes.
    void wait_key_for(Model& m, unsigned ms) override { wait_until(m, m.clock.ms() + ms); }

    // A program polling idly waits for a key as surely as one blocked in getch:
    // it gets the next key the same way, and the end of the script ends it.
    void poll_keys(Model& m, bool idle) override {
        if (idle) {
            wait_key(m);
        } else if (held_ && key_ahead() && m.clock.ms() >= ready_at_) {
            take_key_snaps(m);
            give_key(m);
        }
    }

    void pause(Model& m, unsigned ms) override { m.clock.advance(ms); }

    void platform_call(Model& m) override {
        take_due_snaps(m);
        if (close_ && close_->timed && m.clock.ms() >= close_->at) close_window();
    }

    void report_fatal(Model& m, std::string_view message) override {
        Presenter::report_fatal(m, message);
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    }

    void finish(Model& m, int) override {
        if (finished_) return;
        finished_ = true;
        snap(m, "final");
    }

private:
    // The program waits for a key, until `limit` if one is given: the held
    // time passes at once up to the limit, then the next key is given; a
    // script with no key left ends the run.
    void wait_until(Model& m, std::optional<std::uint64_t> limit) {
        if (held_ && limit && *limit < ready_at_) {
            m.clock.advance_to(*limit);
            take_due_snaps(m);
            return;
        }
        if (held_) m.clock.advance_to(ready_at_);
        take_due_snaps(m);
        take_key_snaps(m);
        if (close_) close_window();
        if (next_ == items_.size()) end_program(124);
        give_key(m);
    }

    // Takes what stands before the next key: its waits; the snaps that follow
    // a wait, due once it has passed; and the others, due when the key is given.
    void prepare(Model& m) {
        held_ = false;
        bool after_wait = false;
        for (; next_ < items_.size(); ++next_) {
            const auto& item = items_[next_];
            if (item.kind == ScriptItem::Kind::Wait) {
                ready_at_ = (after_wait ? ready_at_ : m.clock.ms()) + item.ms;
                held_ = after_wait = true;
            } else if (item.kind == ScriptItem::Kind::Snap && after_wait) {
                timed_snaps_.emplace_back(ready_at_, item.name);
            } else if (item.kind == ScriptItem::Kind::Snap) {
                key_snaps_.push_back(item.name);
            } else {
                if (item.kind == ScriptItem::Kind::Close) close_ = Close{after_wait, ready_at_};
                break;
            }
        }
        m.watch_calls = !timed_snaps_.empty() || (close_ && close_->timed);
    }

    // The window closes as a person's closing ends a program: with status 0.
    [[noreturn]] void close_window() { end_program(0); }

    bool key_ahead() const {
        for (std::size_t i = next_; i < items_.size(); ++i) {
            if (items_[i].kind == ScriptItem::Kind::Close) return false;
            if (items_[i].kind == ScriptItem::Kind::Key) return true;
        }
        return false;
    }

    void give_key(Model& m) {
        m.keys.push(items_[next_].code);
        ++next_;
        prepare(m);
    }

    // Timed snaps are in the order of their times.
    void take_due_snaps(Model& m) {
        std::size_t due = 0;
        while (due < timed_snaps_.size() && timed_snaps_[due].first <= m.clock.ms()) snap(m, timed_snaps_[due++].second);
        timed_snaps_.erase(timed_snaps_.begin(), timed_snaps_.begin() + static_cast<std::ptrdiff_t>(due));
        m.watch_calls = !timed_snaps_.empty() || (close_ && close_->timed);
    }

    void take_key_snaps(const Model& m) {
        for (const auto& name : key_snaps_) snap(m, name);
        key_snaps_.clear();
    }

    // A dump that can't be written fails the run: the dumps are what it is for.
    void snap(const Model& m, const std::string& name) {
        if (dump_dir_.empty() || dump_failed_) return;
        if (write_dump(m, dump_dir_, name)) return;
        dump_failed_ = true;
        fail_run(2);
        if (!finished_) end_program(2);
    }

    std::vector<ScriptItem> items_;
    std::optional<std::int64_t> calendar_ms_;
    std::size_t next_ = 0;
    std::string dump_dir_;
    bool held_ = false;                    // the next key waits for ready_at_
    std::uint64_t ready_at_ = 0;
    std::vector<std::pair<std::uint64_t, std::string>> timed_snaps_;   // (due time, name)
    std::vector<std::string> key_snaps_;   // taken when the next key is given
    // window:close, reached: at its time after a wait, else when the next key would be given.
    struct Close {
        bool timed;
        std::uint64_t at;
    };
    std::optional<Close> close_;
    bool finished_ = false;
    bool dump_failed_ = false;
};

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The whole of the file at `path`; false with `error` when it can't be read,
// a folder included.
bool read_file(const std::string& path, std::string& text, std::string& error) {
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (file) {
        std::ostringstream all;
        all << file.rdbuf();   // a folder opens, but gives nothing and sets errno
        text = all.str();
        if (!file.bad() && errno != EISDIR) return true;
    }
    error = "cannot read the key script file " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
}

}  // namespace

std::unique_ptr<Presenter> make_headless(Model& model, std::string& error) {
    std::string text;
    if (const char* keys = std::getenv("PC_KEYS")) {
        text = keys;
    } else if (const std::string path = env("PC_KEYS_FILE"); !path.empty()) {
        if (!read_file(path, text, error)) return nullptr;
    }
    auto parsed = parse_key_script(text);
    if (!parsed.error.empty()) {
        error = parsed.error;
        return nullptr;
    }
    auto headless = std::make_unique<Headless>(std::move(parsed.script), env("PC_DUMP_DIR"));
    headless->start(model);
    return headless;
}

}  // namespace pc::detail
