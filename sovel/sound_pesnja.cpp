// Pesnja: the player of songs kept in a text file in solfege notation. A song
// starts at a line beginning with its key character; the next line's first
// character is the tempo digit; then one note a line: "-", the note at
// position 3, the length at 7, a dot at 8, the octave digit at 12.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "file_tab.h"
#include "pc/console.h"
#include "sound_.h"

namespace {

constexpr int kLineBuffer = 80;

// The note names in the order of their numbers 1 to 12; "*" is the rest, 0.
constexpr const char* kNotes = "дDрRмфFсSлLи";
// The lengths: a whole note divided by 1, 2, 4, 8, 16, 32.
constexpr const char* kLengths = "цпчвшт";

// Before the first note that gives them: a quarter note in octave 6, the
// middle of the song range.
constexpr int kFirstDivisor = 4;
constexpr int kFirstOctave = 6;

// The character at position pos (from 1) of a line; past the line's text, a space.
char at(const char* line, std::size_t pos) {
    return pos <= std::strcspn(line, "\n") ? line[pos - 1] : ' ';
}

// What carries over from one note to the next within a song.
struct Voice {
    int whole_ms;
    int length_ms;
    int octave = kFirstOctave;
};

// Plays one note line; a line with an unknown note is passed over. The note
// sounds (or rests) for its length or until a key is pressed; true when a key
// is waiting then.
bool play_note(const char* line, Voice& v) {
    const char name = at(line, 3);
    int n = 0;
    if (name != '*') {
        const char* found = name != '\0' ? std::strchr(kNotes, name) : nullptr;
        if (found == nullptr) return false;
        n = static_cast<int>(found - kNotes) + 1;
    }
    const char length = at(line, 7);
    if (const char* found = length != '\0' ? std::strchr(kLengths, length) : nullptr)
        v.length_ms = v.whole_ms / (1 << (found - kLengths));
    const char octave = at(line, 12);
    if (octave >= '0' && octave <= '9') v.octave = octave - '0';

    const int ms = at(line, 8) == '.' ? v.length_ms + v.length_ms / 2 : v.length_ms;
    if (n != 0) pc::sound(static_cast<unsigned>(5.0 * std::exp2((v.octave * 12 + n) / 12.0)));
    const bool key = pc::wait_key(static_cast<unsigned>(ms)) != 0;
    pc::nosound();
    return key;
}

}  // namespace

void Pesnja(const char* p, char k) {
    if (k == 'я') {
        Pik(2, 5);
        return;
    }
    std::FILE* f = Open_file(p, 'r', 0);
    char line[kLineBuffer];

    // The song's header; an "&" first, or the end of the file, means it is not there.
    for (;;) {
        if (std::fgets(line, kLineBuffer, f) == nullptr || line[0] == '&') {
            Pik(10, 4);
            std::fclose(f);
            return;
        }
        if (line[0] == k) break;
    }

    // A tempo line that does not start with a digit counts as tempo 0.
    int tempo = 0;
    if (std::fgets(line, kLineBuffer, f) != nullptr && line[0] >= '0' && line[0] <= '9') tempo = line[0] - '0';
    Voice v{tempo * 384 + 32, (tempo * 384 + 32) / kFirstDivisor};

    // A key ends the song at once, and stays for the caller.
    bool key = pc::kbhit() != 0;
    while (!key && std::fgets(line, kLineBuffer, f) != nullptr && line[0] != '&' && line[0] != '*')
        if (line[0] == '-') key = play_note(line, v);
    std::fclose(f);
}
