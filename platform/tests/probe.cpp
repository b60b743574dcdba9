// A small program that exercises one platform service per command-line word,
// for the scenario tests of the presenters.
#include <cstdio>
#include <cstdlib>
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

void tones() {
    sound(440);
    delay(250);
    sound(10);   // below 19 Hz: no change
    delay(250);
    sound(880);
    delay(100);
    nosound();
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

}  // namespace

int main(int argc, char** argv) {
    const std::string_view what = argc > 1 ? argv[1] : "";
    if (what == "scan") scan_two();
    else if (what == "poll-idle") poll_idle();
    else if (what == "poll-busy") poll_busy();
    else if (what == "tones") tones();
    else if (what == "draw") draw();
    else if (what == "no-screen") draw_without_screen();
    else if (what == "exit7") std::exit(7);
    else return 2;
    return 0;
}
