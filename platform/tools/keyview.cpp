// Key viewer: shows the codes that getch returns for each key, so a report of
// a key that does not arrive can be checked on any presenter. Esc twice ends it.
#include <cstdio>

#include <pc/console.h>

int main() {
    pc::clrscr();
    std::printf("Press keys; Esc twice ends.\n");
    int previous = -1;
    for (;;) {
        const int first = pc::getch();
        if (first == 0) {
            std::printf("getch 0 %d\n", pc::getch());
            previous = -1;
            continue;
        }
        std::printf("getch %d\n", first);
        if (first == 27 && previous == 27) return 0;
        previous = first;
    }
}
