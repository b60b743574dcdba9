// The tutor's keyboard: keys read with their key sounds and the key mode box
// (Shift+F12), a musical key reader, the key code explorer, line entry in a
// fixed field, one edit step of a caller's line, and the DELAY time unit.
#pragma once

// Key codes: a plain key's character, or an extended key's second code.
namespace Kod {
inline constexpr int Backspace = 8, Enter = 13, Esc = 27;
inline constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, Up = 72, PgUp = 73, Left = 75, Down = 80, PgDn = 81,
                     Alt_F4 = 107, F12 = 134, Shift_F12 = 136;
}  // namespace Kod

extern char SS;         // the last key read by Klaw_(), K_mus or WS (the second code of an extended key)
extern int UU;          // 1 when SS is an extended key's code, 0 for a plain key
extern char SGB[81];    // the edit buffer of WS

// Reads a key into ss (Nt '~') or takes Nt instead, and sounds it at the hold
// factor dl. Og 'W' polls: no key waiting gives ss '~' and 2 at once.
// Returns 0 plain key, 1 extended key, 2 given character (or no key).
int Klaw_(char& ss, int dl, char Nt, char Og);
int Klaw_();            // UU = Klaw_(SS, 10, '~', 'L'); returns UU

char K_mus();           // a key into SS with its tone; F12 switches the tone off and on
int Kod_Klaw();         // the key code explorer; returns 0

// Applies the key ss (kind uu) to the text a (room for is characters and a
// terminator), shown in a field of Md cells at column mX, row mY.
void WWS_go_(char* a, int is, int mX, int mY, int Md, int uu, char ss);

// Line entry in a field of Dlina cells at column X, row Y that must end before
// column N. Returns SGB (the field, trailing blanks included); the second form
// also copies it into PP (room for the field and a terminator) and returns PP.
char* WS(int Dlina, int X, int Y, int N);
char* WS(char* PP, int Dlina, int X, int Y, int N);

// Waits NNN units of the platform's clock (DELAY_UNIT_MS each).
inline constexpr unsigned DELAY_UNIT_MS = 1;
void DELAY(int NNN);
