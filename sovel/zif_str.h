// Number to text: a number written right-aligned into a field of Dlstr
// characters, with dr decimals (negative: no point), digits grouped by three
// when raz is not 0, and the money form (hundredths as units).
#pragma once

// The result field of the forms that take no buffer (at most 31 characters).
extern char GLOBAL_CHAR_MASS[32];

// The worker: Rez receives Dlstr characters and a terminator.
void ZS_(double aaa, char* Rez, int Dlstr, int dr, int raz);
char* ZS_(double dou, int Dlstr, int dr, int raz);
void ZS_(float flo, char* Rez, int Dlstr, int dr, int raz);
char* ZS_(float flo, int Dlstr, int dr, int raz);
void ZS_(long ish, char* Rez, int Dlstr, int raz);
char* ZS_(long ish, int Dlstr, int raz);
void ZS_(int ish, char* Rez, int Dlstr, int raz);
char* ZS_(int ish, int Dlstr, int raz);

// Hundredths shown as units with two decimals.
void ZS_L_rub_kop(long ish, char* Rez, int Dlstr, int raz);
char* ZS_L_rub_kop(long ish, int Dlstr, int raz);
