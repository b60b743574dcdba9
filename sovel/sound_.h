// The tutor's speaker: the four-tone signal, the nine built-in melodies in
// key notation, the warning sweep, and the song player.
#pragma once

// e 1-9 plays that melody; any other e the four-tone signal k times at tempo t.
void Sig_(int k, int t, int e);

// Plays the first l characters of a melody in key notation: each note a key
// character, optionally "~" and a digit d for (d + 1) * 50 ms.
void Mus_str_(const char* Stroka, int l);

// The warning sweep: k steps, z times; stops at once when a key is waiting.
void Pik(int k, int z);

// Plays a song of a song file (sovel/sound_pesnja.cpp).
void Pesnja(const char* p, char k);
