// twonums: asks for two integers, reads them and ends.

#include <pc/console.h>

#include <cstdint>
#include <cstdio>

int main() {
    std::int16_t a = 0;
    std::int16_t b = 0;

    pc::clrscr();
    std::printf("Input first number : ");
    std::scanf("%hd", &a);
    std::printf("Input second number : ");
    std::scanf("%hd", &b);
    return 0;
}
