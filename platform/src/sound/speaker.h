// The PC speaker: a square wave of the frequency now sounding, played through
// SDL2 audio when an output device opens. Without one there is no speaker and
// the program runs the same, silent. SDL's dummy driver is not used as a
// stand-in: its thread would wake every buffer for nothing, while the
// program waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace pc::detail {

// The wave itself, pulled a buffer at a time; testable without a device.
class SquareWave {
public:
    static constexpr std::int16_t kAmplitude = 8000;

    explicit SquareWave(int sample_rate) : rate_(sample_rate) {}
    // 0, and anything at or above half the sample rate (which the wave can't
    // carry), is silence.
    void set_frequency(unsigned hz) { frequency_ = hz; }
    // Fills `out` with `count` samples; the phase carries across calls and changes of frequency.
    void read_samples(std::int16_t* out, std::size_t count);

private:
    int rate_;
    unsigned frequency_ = 0;
    double phase_ = 0;   // the part of a period gone by, 0 <= phase_ < 1; high in its first half
};

class Speaker {
public:
    static constexpr int kSampleRate = 48000;
    // 5 ms: a change of pitch is heard within one buffer. A whole number of
    // milliseconds, since the dummy and disk drivers sleep whole milliseconds.
    static constexpr int kBufferFrames = 240;

    // Opens audio output (SDL_AUDIODRIVER chooses the driver as usual), which
    // starts playing at the first set_frequency; nullptr when no device opens. Says nothing either way, and quiets the
    // sound library's own messages about missing cards. One at a time.
    // SDL itself lives in a module loaded at the first open.
    static std::unique_ptr<Speaker> open();
    virtual ~Speaker() = default;   // stops the sound and closes the device
    virtual void set_frequency(unsigned hz) = 0;   // 0 for silence; heard within 10 ms

    Speaker() = default;
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;
};

// The speaker itself, defined in the SDL module: what open() calls.
extern "C" Speaker* pc_sdl_open_speaker();

// The speaker as presenters hold it: the device opens at the first tone, so a
// program that never sounds never wakes an audio thread, and closes once the
// speaker has been silent for kCloseAfterMs, since an open device's thread
// wakes for every buffer, sounding or not. The next tone opens it again.
// Times are the presenter's clock in milliseconds.
class LazySpeaker {
public:
    // Long enough that the tutor's key sounds, tens of milliseconds apart, and
    // the pauses of a melody never close it; short enough that a program
    // waiting for a key after a signal is soon idle.
    static constexpr unsigned kCloseAfterMs = 3000;

    // A device that never opened is not asked for again: the program runs
    // silent. One that opened before and fails to open again (another program
    // holds it) is asked for again at a tone kCloseAfterMs later.
    void set_frequency(unsigned hz, std::uint64_t now_ms) {
        if (hz != 0 && !speaker_ && !absent_ && (!retry_at_ || now_ms >= *retry_at_)) {
            speaker_ = Speaker::open();
            absent_ = !speaker_ && !opened_;
            retry_at_ = speaker_ ? std::nullopt : std::optional<std::uint64_t>(now_ms + kCloseAfterMs);
            opened_ = opened_ || speaker_;
        }
        if (!speaker_) return;
        speaker_->set_frequency(hz);
        silent_since_ = hz == 0 ? std::optional<std::uint64_t>(now_ms) : std::nullopt;
    }
    // When the device is due to close: it is open and silent.
    std::optional<std::uint64_t> deadline() const {
        if (!silent_since_) return std::nullopt;
        return *silent_since_ + kCloseAfterMs;
    }
    // Closes the device when it is due.
    void expire(std::uint64_t now_ms) {
        if (const auto due = deadline(); due && now_ms >= *due) close();
    }
    bool is_open() const { return speaker_ != nullptr; }
    void close() {
        speaker_.reset();
        silent_since_.reset();
    }

private:
    std::unique_ptr<Speaker> speaker_;   // null while closed, or when no audio device opens
    bool absent_ = false;                // no audio device opened: silent
    bool opened_ = false;                // a device has opened before
    std::optional<std::uint64_t> retry_at_;   // a reopen failed: not asked for again before then
    std::optional<std::uint64_t> silent_since_;   // open and silent since then
};

}  // namespace pc::detail
