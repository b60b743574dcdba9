#include "speaker.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>

#include "window/sdl_start.h"

namespace pc::detail {

void SquareWave::read_samples(std::int16_t* out, std::size_t count) {
    if (frequency_ == 0 || 2 * static_cast<long long>(frequency_) >= rate_) {
        for (std::size_t i = 0; i < count; ++i) out[i] = 0;
        return;
    }
    const double step = static_cast<double>(frequency_) / rate_;
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = phase_ < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
        phase_ += step;
        if (phase_ >= 1) phase_ -= 1;
    }
}

namespace {

// The sound library prints its failures to find a card straight to stderr,
// whoever asked. SDL loads it at run time, so it is reached the same way here
// and given a handler that says nothing; it stays loaded, so SDL gets this
// same copy with the handler in place.
void ignore_sound_library_error(const char*, int, const char*, int, const char*, ...) {}

void quiet_sound_library() {
    void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")))
        set(ignore_sound_library_error);
}

// The speaker on an audio device of its own.
class AudioSpeaker final : public Speaker {
public:
    ~AudioSpeaker() override { stop(); }
    // The first sets the pitch before the device starts, so that its first
    // buffer already sounds.
    void set_frequency(unsigned hz) override {
        frequency_.store(hz, std::memory_order_relaxed);
        if (playing_) return;
        SDL_PauseAudioDevice(device_, 0);
        playing_ = true;
    }

    // Starts the audio subsystem and opens the device, paused. Closing quits
    // the subsystem again: some drivers keep a thread of their own while it runs.
    bool start() {
        subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!subsystem_) return false;
        SDL_AudioSpec want{};
        want.freq = Speaker::kSampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = Speaker::kBufferFrames;
        want.callback = fill;
        want.userdata = this;
        SDL_AudioSpec got{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);   // SDL converts if the device differs
        if (device_ == 0) {
            stop();
            return false;
        }
        return true;
    }

private:
    // The audio thread's callback: one buffer at the frequency now set.
    static void SDLCALL fill(void* userdata, Uint8* stream, int bytes) {
        auto& self = *static_cast<AudioSpeaker*>(userdata);
        self.wave_.set_frequency(self.frequency_.load(std::memory_order_relaxed));
        self.wave_.read_samples(reinterpret_cast<std::int16_t*>(stream),
                                static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    }

    void stop() {
        if (device_ != 0) SDL_CloseAudioDevice(device_);   // waits for the audio thread
        device_ = 0;
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }

    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    bool playing_ = false;
    std::atomic<unsigned> frequency_{0};
    SquareWave wave_{Speaker::kSampleRate};   // touched only by the audio thread once the device runs
};

}  // namespace

Speaker* pc_sdl_open_speaker() {
    prepare_sdl();
    quiet_sound_library();
    auto speaker = std::make_unique<AudioSpeaker>();
    if (!speaker->start()) return nullptr;
    return speaker.release();
}

}  // namespace pc::detail
