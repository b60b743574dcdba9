// The PC speaker: a square wave of the frequency now sounding, played through
// SDL2 audio when an output device opens, silent otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace pc::detail {

// The wave itself, pulled a buffer at a time; testable without a device.
class SquareWave {
public:
    explicit SquareWave(int sample_rate) : rate_(sample_rate) {}
    void set_frequency(unsigned hz) { frequency_ = hz; }
    // Fills `out` with `count` samples; the phase carries across calls and changes of frequency.
    void read_samples(std::int16_t* out, std::size_t count);

private:
    int rate_;
    unsigned frequency_ = 0;
    double phase_ = 0;
};

class Speaker {
public:
    // Opens audio output; nullptr (and not a word said) when there is no device.
    static std::unique_ptr<Speaker> open();
    ~Speaker();
    void set_frequency(unsigned hz);   // 0 for silence; heard within 10 ms

    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

private:
    Speaker() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pc::detail
