// The PC speaker: a square wave of the frequency now sounding, played through
// SDL2 audio when an output device opens. Without one there is no speaker and
// the program runs the same, silent. SDL's dummy driver is not used as a
// stand-in: its thread would wake every buffer for nothing, while the
// program waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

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

    // Opens audio output (SDL_AUDIODRIVER chooses the driver as usual);
    // nullptr when no device opens. Says nothing either way, and quiets the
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
// program that never sounds never wakes an audio thread.
class LazySpeaker {
public:
    void set_frequency(unsigned hz) {
        if (!tried_) {
            speaker_ = Speaker::open();
            tried_ = true;
        }
        if (speaker_) speaker_->set_frequency(hz);
    }
    void close() { speaker_.reset(); }

private:
    std::unique_ptr<Speaker> speaker_;   // null when no audio device opened: silent
    bool tried_ = false;
};

}  // namespace pc::detail
