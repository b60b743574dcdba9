// The first tone after a silence long enough for the speaker to have closed
// its device: the call that sets the pitch opens the device again, and the
// device's first buffer already carries the tone. This measures that call, on
// SDL's dummy audio driver (the machine has no sound card): the tone is heard
// at most one buffer (Speaker::kBufferFrames, 5 ms) after it returns, plus
// what a real card adds to every buffer.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <time.h>

#include <cstdint>
#include <cstdlib>

#include "sound/speaker.h"

namespace pc::detail {
namespace {

// Seconds on the monotonic clock (<chrono> can't be compiled to code page 866).
double seconds_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_SpeakerFirstToneAfterSilence(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LazySpeaker speaker;
    std::uint64_t now = 0;
    for (auto _ : state) {
        const double start = seconds_now();
        speaker.set_frequency(440, now);
        state.SetIterationTime(seconds_now() - start);
        if (!speaker.is_open()) return state.SkipWithError("no audio device opened");
        SDL_Delay(20);   // a few buffers of the tone
        speaker.set_frequency(0, now);
        now += LazySpeaker::kCloseAfterMs;
        speaker.expire(now);
        if (speaker.is_open()) return state.SkipWithError("the device stayed open");
    }
}
BENCHMARK(BM_SpeakerFirstToneAfterSilence)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
}  // namespace pc::detail
