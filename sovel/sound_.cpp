// The tutor's signals and melodies. Melody notes are key sounds of Klaw_, so
// the key mode silences them too; times here are the platform's milliseconds.
#include "sound_.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "inp_klaw.h"
#include "pc/console.h"

namespace {

constexpr std::string_view kMelodies[] = {
    "f~5d~2f~2g~4f~3",
    "о~5л~2ь~2г~4а~3",
    "p~4o~3i~5",
    "g~2f~2d~2s~2a~2",
    "h~3a~3h~3a~3h~3g~3g~3",
    "h~3g~3h~3j~3h~3g~3h~3j~3h~3g~3h~3j~3h~8h~3h~3э~3э~3h~3h~3s~3s~3s~8f~3s~3s~3a~6",
    "j~3j~3h~3h~3f~3f~3f~3h~3j~3j~3h~3h~3f~6f~6",
    "f~3f~3f~3f~3h~3f~6d~3h~3h~6h~3j~3h~9f~3j~3j~3j~3j~3l~3j~6h~3f~3f~3f~3s~3]~3[~9",
    "o~5g~9g~2f~3s~3f~9o~5f~9f~2g~3f~3s~9o~5s~9s~2f~3s~3j~9j~2l~2;~3l~4f~5g~6f~6s~6d~1s~4a~1s~9",
};

void tone(unsigned frequency, unsigned milliseconds) {
    pc::sound(frequency);
    pc::delay(milliseconds);
    pc::nosound();
}

constexpr unsigned kNoteMs = 50;

}  // namespace

void Sig_(int k, int t, int e) {
    if (e >= 1 && e <= 9) {
        const auto melody = kMelodies[e - 1];
        Mus_str_(melody.data(), static_cast<int>(melody.size()));
        return;
    }
    if (k <= 0 || k > 8) k = 8;
    if (t <= 0 || t > 16) t = 16;
    const auto tempo = static_cast<unsigned>(t);
    for (int n = 0; n < k; ++n) {
        tone(250, 20 * tempo);
        tone(500, 23 * tempo);
        tone(1000, 25 * tempo);
        tone(2000, 30 * tempo);
        pc::delay(20);
    }
}

void Mus_str_(const char* Stroka, int l) {
    // The melody ends at its terminator if that comes before l characters.
    const int limit = std::max(l, 0);
    const int length = static_cast<int>(strnlen(Stroka, static_cast<std::size_t>(limit)));
    for (int j = 0; j < length - 1; ++j) {
        char note = Stroka[j];
        unsigned factor = 1;
        // "~" and a digit d: (d + 1) notes long; the digit may stand just past
        // the first l characters (Stroka[j + 1] is no terminator, so it can be
        // read). A "~" without a digit after it leaves the note one note long.
        if (j + 2 <= limit && Stroka[j + 1] == '~') {
            const char d = Stroka[j + 2];
            if (d >= '0' && d <= '9') factor = static_cast<unsigned>(d - 47);
            j += 2;
        }
        Klaw_(note, 1, note, 'L');
        pc::delay(factor * kNoteMs);
    }
    pc::nosound();
}

// Each tone waits for a key rather than just passing its time, so a key that
// comes during a tone is seen at the next step as at once; a silent step of no
// time passes without waiting. The key stays in the buffer for the caller.
void Pik(int k, int z) {
    bool key_waiting = pc::kbhit() != 0;
    for (int n = 0; n < z; ++n) {
        for (int i = 1; i <= k; ++i) {
            if (key_waiting) return;
            const auto step = static_cast<unsigned>(std::abs(5 - i));
            if (step == 0) continue;
            pc::sound(step * 200);
            key_waiting = pc::wait_key(step * 40) != 0;
            pc::nosound();
        }
    }
}
