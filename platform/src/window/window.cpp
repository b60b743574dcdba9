#include "window.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/runtime.h"
#include "sdl_screen.h"
#include "sound/speaker.h"

namespace pc::detail {
namespace {

// How long a fatal message stays on the window before it closes, unless a key
// or the close button ends it sooner.
constexpr int kFatalShowMs = 5000;
// A program that polls kbhit again without drawing anything is waiting: each
// such poll blocks this long for an event, so that it takes no processor.
constexpr int kIdlePollMs = 10;

// The whole program in one window, on the real clock. Keys are queued as they
// are typed, also while the program pauses. Closing the window ends the
// program with status 0.
class Window final : public Presenter {
public:
    explicit Window(std::unique_ptr<SdlScreen> screen) : screen_(std::move(screen)) {}

    void wait_key(Model& m) override {
        screen_->show(m);
        while (m.keys.empty()) take_keys(m, until_speaker_closes(m, -1));
    }

    void wait_key_for(Model& m, unsigned ms) override { wait(m, ms, true); }

    void poll_keys(Model& m, bool idle) override {
        screen_->show(m);
        take_keys(m, idle ? kIdlePollMs : 0);
    }

    void pause(Model& m, unsigned ms) override { wait(m, ms, false); }

    void close_graphics(Model& m) override { screen_->show(m); }

    void sound_changed(Model& m) override { speaker_.set_frequency(m.frequency, m.clock.ms()); }

    void report_fatal(Model& m, std::string_view message) override {
        Presenter::report_fatal(m, message);
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        if (!screen_) return;
        screen_->show(m);
        keys_.clear();
        const std::uint64_t deadline = m.clock.ms() + kFatalShowMs;
        while (keys_.empty() && m.clock.ms() < deadline)
            if (!screen_->pump(keys_, m.clock.ms_until(deadline))) return;
    }

    void finish(Model&, int) override {
        speaker_.close();
        screen_.reset();
    }

private:
    // Shows the screen and lets `ms` milliseconds pass, queueing the keys typed
    // meanwhile; with `until_key`, a key ends the wait sooner.
    void wait(Model& m, unsigned ms, bool until_key) {
        screen_->show(m);
        const std::uint64_t deadline = m.clock.ms() + ms;
        take_keys(m, 0);
        while (m.clock.ms() < deadline && !(until_key && !m.keys.empty()))
            take_keys(m, until_speaker_closes(m, m.clock.ms_until(deadline)));
    }

    // `timeout_ms` (-1: none), cut short to the moment the speaker is due to close.
    int until_speaker_closes(const Model& m, int timeout_ms) const {
        const auto due = speaker_.deadline();
        if (!due) return timeout_ms;
        const int until_due = m.clock.ms_until(*due);
        return timeout_ms < 0 ? until_due : std::min(timeout_ms, until_due);
    }

    // Queues the keys typed, waiting up to `timeout_ms` for an event; the
    // window closed ends the program. A speaker silent long enough closes.
    void take_keys(Model& m, int timeout_ms) {
        keys_.clear();
        if (!screen_->pump(keys_, timeout_ms)) window_closed();
        speaker_.expire(m.clock.ms());
        for (KeyCode code : keys_) queue_key(m, code);
    }

    std::unique_ptr<SdlScreen> screen_;
    LazySpeaker speaker_;
    std::vector<KeyCode> keys_;
};

}  // namespace

std::unique_ptr<Presenter> make_window(Model&, std::string& error) {
    auto screen = SdlScreen::open(error);
    if (!screen) return nullptr;
    if (const auto& notice = screen->scale_notice(); !notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
    return std::make_unique<Window>(std::move(screen));
}

}  // namespace pc::detail
