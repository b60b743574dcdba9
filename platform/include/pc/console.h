// Text console, keyboard, speaker, clock and random numbers of the PC that the
// programs were written for. Standard output and standard input (printf, puts,
// scanf, getchar) are this console's too: the platform points them at its own
// streams before main runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

namespace pc {

// Text modes.
inline constexpr int C80 = 3;       // 80 x 25 colour
inline constexpr int C4350 = 64;    // 80 x 50 colour

inline constexpr std::size_t kVideoMemorySize = 32768;

// Screen.
void clrscr();
void clreol();
void gotoxy(int x, int y);          // column, row from 1
int wherex();
int wherey();
void textattr(int attribute);       // background * 16 + foreground
void textcolor(int colour);
void highvideo();
void normvideo();
void textmode(int mode);
int screen_rows();                  // 25 or 50, as the text mode says

// Writes at the cursor in the current attribute: "\n" one row down in the same
// column, "\r" to column 1, wraps after column 80 and scrolls at the bottom.
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The cell memory: 2 bytes a cell (character, attribute), 160 bytes a row,
// the visible screen first. Writes show at the next wait.
std::uint8_t* video_memory();

// Keyboard.
int getch();                        // character code, or 0 then the extended code
int kbhit();                        // non-zero while a key waits
int bioskey(int command);           // 0: wait, scan code * 256 + character; 1: peek (0 if none)
// Waits until a key is waiting or `milliseconds` have passed, using no
// processor meanwhile; non-zero when a key is waiting. The key stays for
// getch or bioskey.
int wait_key(unsigned milliseconds);

// Speaker.
void sound(unsigned frequency);     // from 19 Hz a tone until nosound
void nosound();

// Clock.
void delay(unsigned milliseconds);
std::time_t time(std::time_t* out);
double difftime(std::time_t t1, std::time_t t0);

// Ends the program with `status`, as std::exit does. Under the fuzz targets,
// which call a program's code again and again, it goes back to the target.
[[noreturn]] void quit(int status);

// Random numbers: the same sequence on every run until randomize.
int random(int n);                  // 0 .. n - 1
void randomize();

}  // namespace pc
