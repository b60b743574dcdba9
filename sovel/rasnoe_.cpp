// Small text services of the tutor.
#include "rasnoe_.h"

#include "ekran.h"
#include "pc/console.h"
#include "sound_.h"

void Dob_do_N(char* a, int N) {
    if (N <= 0) return;
    int i = 0;
    while (i < N && a[i] != '\0' && a[i] != '\n') ++i;
    // With N = 5, "ab\n" stops i at 2, so cells 2 and 3 become blanks, overwriting the newline; a
    // longer text skips this loop.
    for (; i < N - 1; ++i) a[i] = ' ';
    a[N - 1] = '\0';
}

int Preob_16_10_(char ccc) {
    if (ccc >= '0' && ccc <= '9') return ccc - '0';
    // 'C' gives 2 + 10 = 12; lowercase 'a' to 'f' fall through to the message and 0.
    if (ccc >= 'A' && ccc <= 'F') return ccc - 'A' + 10;
    Sig_(1, 2, 0);
    MVK_statik('Z');
    CLRSCR_Ekran(0);
    pc::gotoxy(11, 11);
    pc::cprintf("Символ '%c' не является 16-ричным кодом !!!", ccc);
    pc::gotoxy(11, 13);
    pc::cprintf("В качестве возвращаемого значения будет выдан - 0 !");
    pc::getch();
    MVK_statik('V');
    return 0;
}
