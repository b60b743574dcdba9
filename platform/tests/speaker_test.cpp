// The speaker's square wave, measured by its rising zero crossings, on its own
// and as written by SDL's disk audio driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/speaker.h"

namespace pc::detail {
namespace {

constexpr int kRate = Speaker::kSampleRate;
using Samples = std::vector<std::int16_t>;

Samples play(SquareWave& wave, std::size_t count, std::size_t buffer = Speaker::kBufferFrames) {
    Samples out(count);
    for (std::size_t at = 0; at < count; at += buffer) wave.read_samples(&out[at], std::min(buffer, count - at));
    return out;
}

// One steady tone found in the samples.
struct Tone {
    double hz;
    std::size_t crossings;
};

// Splits the rising zero crossings into runs of about equal period; each run
// of at least 4 crossings is a tone, at (crossings - 1) periods over its span.
std::vector<Tone> tones_in(const Samples& s) {
    std::vector<std::size_t> rising;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] <= 0 && s[i] > 0) rising.push_back(i);
    std::vector<Tone> tones;
    std::size_t first = 0;
    for (std::size_t i = 1; i <= rising.size(); ++i) {
        const bool ends = i == rising.size() ||
            (i >= first + 2 && std::abs(double(rising[i] - rising[i - 1]) - double(rising[i - 1] - rising[i - 2])) >
                                   0.2 * double(rising[i - 1] - rising[i - 2]));
        if (!ends) continue;
        const std::size_t count = i - first;
        if (count >= 4)
            tones.push_back({(count - 1) * double(kRate) / double(rising[i - 1] - rising[first]), count});
        first = i;
    }
    return tones;
}

void expect_near_percent(double got, double want, const std::string& what) {
    EXPECT_NEAR(got, want, want / 100) << what;
}

TEST(SquareWave, FrequencyWithinOnePercent) {
    for (unsigned hz : {19u, 37u, 440u, 1000u, 2793u, 12000u}) {
        SquareWave wave(kRate);
        wave.set_frequency(hz);
        const Samples s = play(wave, kRate);
        const auto tones = tones_in(s);
        ASSERT_EQ(tones.size(), 1u) << hz;
        expect_near_percent(tones[0].hz, hz, std::to_string(hz) + " Hz");
        for (auto v : s) ASSERT_TRUE(v == SquareWave::kAmplitude || v == -SquareWave::kAmplitude) << hz;
    }
}

TEST(SquareWave, BuffersOfAnySizeMakeTheSameWave) {
    SquareWave whole(kRate);
    whole.set_frequency(440);
    const Samples expected = play(whole, 9600, 9600);
    for (std::size_t buffer : {1u, 7u, 240u, 1000u}) {
        SquareWave split(kRate);
        split.set_frequency(440);
        EXPECT_EQ(play(split, 9600, buffer), expected) << "buffers of " << buffer;
    }
}

// Whatever the point of a change of pitch, the wave goes on from where it
// was: no level lasts less than half a period of the higher tone.
TEST(SquareWave, ChangeOfPitchKeepsThePhase) {
    const std::size_t shortest = kRate / (2 * 880), longest = kRate / (2 * 440) + 1;
    for (std::size_t change = 1; change < 120; ++change) {
        SquareWave wave(kRate);
        wave.set_frequency(440);
        Samples s = play(wave, 440 + change);
        wave.set_frequency(880);
        const Samples after = play(wave, 1000);
        s.insert(s.end(), after.begin(), after.end());
        std::size_t run = 0, runs = 0;
        for (std::size_t i = 1; i < s.size(); ++i) {
            ++run;
            if (s[i] == s[i - 1]) continue;
            if (runs++ > 0) {
                ASSERT_GE(run, shortest) << "change at " << change << ", level ending at " << i;
                ASSERT_LE(run, longest) << "change at " << change << ", level ending at " << i;
            }
            run = 0;
        }
    }
}

TEST(SquareWave, SilenceAtZeroAndAboveHalfTheRate) {
    for (unsigned hz : {0u, 24000u, 65535u}) {
        SquareWave wave(kRate);
        wave.set_frequency(hz);
        EXPECT_EQ(play(wave, 2400), Samples(2400, 0)) << hz;
    }
    SquareWave wave(kRate);
    wave.set_frequency(440);
    play(wave, 100);
    wave.set_frequency(0);
    EXPECT_EQ(play(wave, 480), Samples(480, 0));
    wave.set_frequency(440);
    const auto tones = tones_in(play(wave, 4800));
    ASSERT_EQ(tones.size(), 1u);
    expect_near_percent(tones[0].hz, 440, "after silence");
}

// The whole speaker, through SDL's audio driver that writes the samples to a file.
class SpeakerOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/speaker_test_XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        path_ = name;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::remove(path_.c_str());
    }
    Samples written() const {
        std::ifstream in(path_, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Samples s(bytes.size() / 2);
        std::memcpy(s.data(), bytes.data(), s.size() * 2);
        return s;
    }
    std::string path_;
};

TEST_F(SpeakerOnDisk, PlaysEachPitchSetThenSilence) {
    {
        auto speaker = Speaker::open();
        ASSERT_TRUE(speaker);
        speaker->set_frequency(440);
        SDL_Delay(400);
        speaker->set_frequency(880);
        SDL_Delay(200);
        speaker->set_frequency(0);
        SDL_Delay(100);
    }
    const Samples s = written();
    const auto tones = tones_in(s);
    ASSERT_EQ(tones.size(), 2u) << s.size() << " samples";
    expect_near_percent(tones[0].hz, 440, "first tone");
    expect_near_percent(tones[1].hz, 880, "second tone");
    ASSERT_GE(s.size(), 240u);
    EXPECT_EQ(Samples(s.end() - 240, s.end()), Samples(240, 0)) << "silence at the end";
}

// The device closes after a silence of LazySpeaker::kCloseAfterMs, and the next
// tone opens it again: the disk driver then starts its file anew, so the file
// holds the first tone as long as the device stayed open, and only the second
// once it closed. The speaker's clock is given; the audio thread writes on the
// real one.
TEST_F(SpeakerOnDisk, ClosesAfterASilenceAndTheNextToneIsHeard) {
    constexpr unsigned kClose = LazySpeaker::kCloseAfterMs;
    struct Case {
        unsigned silence_ms;
        bool closes;
    };
    for (const Case c : {Case{kClose - 1, false}, Case{kClose, true}, Case{10 * kClose, true}}) {
        SCOPED_TRACE("a silence of " + std::to_string(c.silence_ms) + " ms");
        LazySpeaker speaker;
        speaker.set_frequency(440, 0);
        SDL_Delay(200);
        speaker.set_frequency(0, 200);
        SDL_Delay(50);
        ASSERT_EQ(speaker.deadline(), 200 + kClose);
        speaker.expire(200 + c.silence_ms);
        EXPECT_EQ(speaker.is_open(), !c.closes);
        speaker.set_frequency(880, 200 + c.silence_ms);
        EXPECT_EQ(speaker.deadline(), std::nullopt) << "a tone keeps the device open";
        SDL_Delay(200);
        speaker.close();
        const auto tones = tones_in(written());
        ASSERT_EQ(tones.size(), c.closes ? 1u : 2u);
        expect_near_percent(tones.back().hz, 880, "the tone after the silence");
        if (!c.closes) expect_near_percent(tones.front().hz, 440, "the tone before it");
    }
}

// A device that opened once and then fails to open again (another program has
// taken it during the silence) is asked for again a while later, not never.
TEST_F(SpeakerOnDisk, AFailedReopenIsTriedAgainLater) {
    constexpr unsigned kClose = LazySpeaker::kCloseAfterMs;
    LazySpeaker speaker;
    speaker.set_frequency(440, 0);
    speaker.set_frequency(0, 100);
    speaker.expire(100 + kClose);
    ASSERT_FALSE(speaker.is_open());
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    speaker.set_frequency(660, 5000);
    EXPECT_FALSE(speaker.is_open()) << "the device is taken";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    speaker.set_frequency(660, 5000 + kClose - 1);
    EXPECT_FALSE(speaker.is_open()) << "not asked for again at every tone";
    speaker.set_frequency(880, 5000 + kClose);
    ASSERT_TRUE(speaker.is_open());
    SDL_Delay(200);
    speaker.close();
    const auto tones = tones_in(written());
    ASSERT_EQ(tones.size(), 1u);
    expect_near_percent(tones[0].hz, 880, "the tone once the device is free");
}

}  // namespace
}  // namespace pc::detail
