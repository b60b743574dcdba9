// A small program that exercises one platform service per command-line word,
// for the scenario tests of the presenters.
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <pc/console.h>
#include <pc/graphics.h>

using namespace pc;

namespace {

// Two numbers, then what scanf left in the input.
void scan_two() {
    int a = -1, b = -1;
    const int got = std::scanf("%d%d", &a, &b);
    std::printf("got=%d a=%d b=%d\n", got, a, b);
    const int again = std::scanf("%d", &a);
    std::printf("again=%d next=%d\n", again, std::getchar());
}

// Waits idly for a key, polling, and tells how long it waited.
void poll_idle() {
    const std::time_t start = pc::time(nullptr);
    while (!kbhit()) delay(100);
    std::printf("key=%d after=%.0f\n", getch(), pc::difftime(pc::time(nullptr), start));
}

// Polls with nothing else at all between polls.
void poll_spin() {
    const std::time_t start = pc::time(nullptr);
    while (!kbhit()) {
    }
    std::printf("key=%d after=%.0f\n", getch(), pc::difftime(pc::time(nullptr), start));
    while (!kbhit()) {
    }
}

// Busy work between polls: keys without a wait never arrive here.
void poll_busy() {
    for (int cycle = 1; cycle <= 5; ++cycle) {
        if (kbhit()) {
            std::printf("cycle %d key %d\n", cycle, getch());
            return;
        }
        std::printf("cycle %d\n", cycle);
        delay(1000);
    }
    std::printf("no key\n");
}

// Each key through the timed key wait, with the number of waits that ran out
// before it: 20 ms each.
void timed_wait() {
    for (;;) {
        unsigned waits = 0;
        while (!wait_key(20)) ++waits;
        const int key = getch();
        std::printf("key=%d waits=%u\n", key, waits);
    }
}

// One timed wait with its limit from the command line: whether a key came.
void timed_wait_once(const char* ms) {
    std::printf("waiting\n");
    const int got = wait_key(static_cast<unsigned>(std::atoi(ms)));
    std::printf("got=%d\n", got);
    if (got) std::printf("key=%d\n", getch());
}

// A loop shaped as the tutor's: a pass that polls and drops what it reads and
// draws nothing, a pass that polls and drops and then draws, then the timed
// key wait.
void two_passes() {
    for (int pass = 1;; ++pass) {
        if (kbhit()) getch();
        if (bioskey(1)) bioskey(0);
        cprintf("pass %d ", pass);
        while (!wait_key(20)) {
        }
        std::printf("key=%d\n", getch());
    }
}

// A busy pass that works for a while, then polls twice and drops what it
// reads there, each key with a short pause (its key sound); then the timed
// key wait. A key taken in the busy pass must not make the poll after it
// idle: the next key belongs to the wait.
void drop_then_wait() {
    for (int pass = 1;; ++pass) {
        delay(50);
        std::string dropped;
        for (int poll = 0; poll < 2; ++poll) {
            if (!kbhit()) continue;
            dropped += static_cast<char>(getch());
            delay(10);
        }
        cprintf("pass %d dropped [%s] ", pass, dropped.c_str());
        while (!wait_key(20)) {
        }
        std::printf("key=%d\n", getch());
    }
}

void tones() {
    sound(440);
    delay(250);
    sound(10);   // below 19 Hz: no change
    delay(250);
    sound(880);
    delay(100);
    nosound();
}

// A tone, a silence longer than the speaker stays open silent, another tone.
void tone_after_silence() {
    sound(440);
    delay(200);
    nosound();
    delay(4000);
    sound(880);
    delay(200);
    nosound();
}

// A short tone, then a wait for a key: what a program does after a signal.
void tone_then_wait() {
    sound(440);
    delay(100);
    nosound();
    std::printf("waiting\n");
    getch();
}

void draw() {
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    setcolor(14);
    line(0, 0, 639, 479);
    setfillstyle(SOLID_FILL, 1);
    bar(10, 10, 20, 20);
    outtextxy(100, 100, "Ж");
    getch();
    closegraph();
    std::printf("back in text mode\n");
    getch();
}

void draw_without_screen() {
    std::printf("before\n");
    setcolor(4);
    std::printf("not reached\n");
}

// A bar of each colour number, then two palette changes, each after a key:
// the pixels stay, what they show changes.
void palette() {
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    for (int colour = 1; colour < 16; ++colour) {
        setfillstyle(SOLID_FILL, colour);
        bar(colour * 40, 100, colour * 40 + 30, 380);
    }
    getch();
    setrgbpalette(1, 63, 32, 0);
    getch();
    setbkcolor(4);
    getch();
}


// Every attribute on one cell each, as two hex digits, rows 1 to 16; then
// every character byte on rows 18 to 21, 64 a row, written into the cell memory.
void attributes_and_characters() {
    for (int a = 0; a < 256; ++a) {
        gotoxy(1 + (a % 16) * 3, 1 + a / 16);
        textattr(a);
        cprintf("%02X", a);
    }
    std::uint8_t* cells = video_memory();
    for (int b = 0; b < 256; ++b) {
        const int at = (17 + b / 64) * 160 + (b % 64) * 2;
        cells[at] = static_cast<std::uint8_t>(b);
        cells[at + 1] = 0x07;
    }
    textattr(0x07);
    gotoxy(1, 23);
    getch();
}

// Small updates, each shown before the next: two hundred runs of cells in
// random colours and characters (box drawing and Cyrillic among them) written
// into the cell memory here and there, the last row and column included, the
// cursor moved about; then cells a short way from the cursor in every
// direction, and pairs of cells with a few unchanged ones between them, for
// the short motions; the bottom right cell alone; then "done" on the top row
// and a wait for a key.
void colour_updates() {
    std::uint8_t* cells = video_memory();
    std::uint32_t state = 1;
    const auto next = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    const auto put = [&](unsigned column, unsigned row, std::uint8_t attribute) {
        std::uint8_t* cell = cells + row * 160 + column * 2;
        cell[0] = static_cast<std::uint8_t>(next(2) ? 'A' + next(26) : 0x80 + next(128));
        cell[1] = attribute;
    };
    for (int step = 0; step < 200; ++step) {
        const unsigned row = next(25), column = next(80), length = 1 + next(12);
        const auto attribute = static_cast<std::uint8_t>(next(256));
        for (unsigned i = 0; i < length && column + i < 80; ++i) put(column + i, row, attribute);
        gotoxy(1 + static_cast<int>(next(80)), 1 + static_cast<int>(next(25)));
        delay(1);
    }
    constexpr int kNear[][2] = {{-1, 0}, {-2, 0}, {-3, 0}, {-6, 0}, {-12, 0}, {1, 0}, {2, 0}, {5, 0}, {14, 0}, {-40, 0},
                                {0, -1}, {0, -2}, {0, -5}, {0, 1}, {0, 3}, {0, 11}, {3, 2}, {-2, -7}};
    for (const auto& [dx, dy] : kNear) {
        gotoxy(41, 13);
        put(static_cast<unsigned>(40 + dx), static_cast<unsigned>(12 + dy), static_cast<std::uint8_t>(next(256)));
        delay(1);
    }
    for (unsigned gap = 1; gap <= 5; ++gap) {
        const auto attribute = static_cast<std::uint8_t>(next(256));
        for (unsigned c = 0; c < 12; ++c) put(10 + c, 20 + gap % 3, attribute);
        delay(1);
        put(10, 20 + gap % 3, attribute);
        put(11 + gap, 20 + gap % 3, attribute);
        delay(1);
    }
    put(79, 24, 0x4E);   // the bottom right cell, which scrolls some terminals when written
    delay(1);
    for (char ch : std::string_view("done")) {
        cells[0] = static_cast<std::uint8_t>(ch);
        cells[1] = 0x07;
        cells += 2;
    }
    gotoxy(5, 1);
    getch();
}

// The 50-row text mode, marked on its first and last rows.
void fifty_rows() {
    textmode(C4350);
    cprintf("row 1");
    gotoxy(1, 50);
    cprintf("row 50");
    getch();
}

// A pause with keys typed during it: whether it lasted, and the keys it queued.
void pause_with_keys() {
    std::printf("pausing\n");
    const std::time_t start = pc::time(nullptr);
    delay(2500);
    std::printf("slept=%.0f keys=", pc::difftime(pc::time(nullptr), start));
    while (kbhit()) std::printf("%d ", getch());
    std::printf("\n");
    getch();
}

void long_pause() {
    std::printf("pausing\n");
    delay(600000);
}

// A write to a page that may not be touched: a real fault, and not one the
// sanitizers would catch first.
void bad_write() {
    std::printf("crashing\n");
    delay(0);
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

// Deep enough to overflow any stack; the frames can't be folded away.
unsigned down(unsigned depth) {
    volatile char frame[4096];
    frame[depth % sizeof frame] = 1;
    return depth == 0 ? 0 : down(depth + 1) + frame[0];
}

void stack_overflow() {
    std::printf("overflowing\n");
    delay(0);
    std::printf("%u\n", down(1));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view what = argc > 1 ? argv[1] : "";
    if (what == "scan") scan_two();
    else if (what == "poll-idle") poll_idle();
    else if (what == "poll-busy") poll_busy();
    else if (what == "poll-spin") poll_spin();
    else if (what == "tones") tones();
    else if (what == "tone-after-silence") tone_after_silence();
    else if (what == "tone-then-wait") tone_then_wait();
    else if (what == "timed-wait") timed_wait();
    else if (what == "timed-wait-once" && argc > 2) timed_wait_once(argv[2]);
    else if (what == "two-passes") two_passes();
    else if (what == "drop-then-wait") drop_then_wait();
    else if (what == "draw") draw();
    else if (what == "no-screen") draw_without_screen();
    else if (what == "exit7") std::exit(7);
    else if (what == "attrs") attributes_and_characters();
    else if (what == "colour-updates") colour_updates();
    else if (what == "mode64") fifty_rows();
    else if (what == "pause-keys") pause_with_keys();
    else if (what == "long-pause") long_pause();
    else if (what == "segv") bad_write();
    else if (what == "overflow") stack_overflow();
    else if (what == "palette") palette();
    else return 2;
    return 0;
}
