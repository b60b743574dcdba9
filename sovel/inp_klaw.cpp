// The tutor's keyboard: keys with their key sounds, the key mode box, line
// entry and the DELAY unit. Keys are waited for on the platform's timed key
// wait, so a waiting tutor uses no processor.
#include "inp_klaw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "ekran.h"
#include "pc/console.h"
#include "sound_.h"

char SS;
int UU;
char SGB[81];

void DELAY(int NNN) {
    if (NNN > 0) pc::delay(static_cast<unsigned>(NNN) * DELAY_UNIT_MS);
}

namespace {

constexpr unsigned kTickMs = 2 * DELAY_UNIT_MS;     // one waiting tick of Klaw_, DELAY(2)
constexpr unsigned kLongWaitMs = 3'600'000;         // a key wait with nothing to cut at its end

// Pitch tables: a key's pitch number is its place, from 1, first occurrence.
constexpr std::string_view kLatin = "QWERTYUIOP{}ASDFGHJKL:ZXCVBNM<>?`1234567890-=qwertyuiop[]asdfghjkl;''zxcvbnm,./";
constexpr std::string_view kCyrillic = "~ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ~!#;:,.*()+йцукенгшщзхъфывапролджэячсмитьбюё_";
static_assert(kLatin.size() == 79 && kCyrillic.size() == 79);

// The pitch number of a key in a table, or 0.
int pitch_number(std::string_view table, char key) {
    const auto at = table.find(key);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// 20 * 2^(g / 12) Hz, whole-number part.
unsigned pitch(int g) {
    const double factor = std::log(2.0) / 12;
    return static_cast<unsigned>(20 * std::exp(g * factor));
}

// A frequency worked out from a signed key code: a negative one reaches the
// speaker as the large unsigned value it was on the PC.
void sound_at(int frequency) { pc::sound(static_cast<unsigned>(frequency)); }

int signed_code(char key) { return static_cast<signed char>(key); }

// The key's own glyph in the cell at the cursor (a control code is shown, not
// obeyed), the cursor one cell on.
void put_glyph(char key) {
    const int x = pc::wherex();
    const int y = pc::wherey();
    const long at = (y - 1) * 160L + (x - 1) * 2L;
    if (at >= 0 && at < static_cast<long>(pc::kVideoMemorySize)) pc::video_memory()[at] = static_cast<unsigned char>(key);
    pc::gotoxy(x + 1, y);
}

// Step 1 of Klaw_: ticks of DELAY(2) while no key is waiting; the held tone
// is cut when ii reaches dl * 10. False when polling found no key.
bool wait_for_key(int& ii, int dl, bool poll) {
    const long long cut = 10LL * dl;
    if (poll) {
        if (pc::kbhit()) return true;
        ++ii;
        pc::wait_key(kTickMs);
        if (ii >= cut) {
            pc::nosound();
            ii = 0;
        }
        return false;
    }
    const long long ticks = std::max(cut - ii, 1LL);
    if (pc::wait_key(static_cast<unsigned>(std::min<long long>(ticks * kTickMs, kLongWaitMs)))) return true;
    pc::nosound();
    ii = 0;
    // The speaker is silent now: the later cuts of the tick loop change nothing.
    while (!pc::wait_key(kLongWaitMs)) {
    }
    return true;
}

// Reads a key into ss: 0 plain, 1 extended (ss its second code).
int read_key(char& ss) {
    const int key = pc::getch();
    if (key != 0) {
        ss = static_cast<char>(key);
        return 0;
    }
    ss = static_cast<char>(pc::getch());
    return 1;
}

constexpr const char* kModeBox[] = {
    "\t\t                                            \n",
    "\t\t  ╔══════════════════════════════════════╗  \n",
    "\t\t  ║   Р Е Ж И М Ы     Р А Б О Т Ы        ║  \n",
    "\t\t  ╟──────────────────────────────────┬───╢  \n",
    "\t\t  ║ - беззвучное нажатие             │ 0 ║  \n",
    "\t\t  ╟──────────────────────────────────┼───╢  \n",
    "\t\t  ║ - звуковое сопровождение клавиши │ 1 ║  \n",
    "\t\t  ╟──────────────────────────────────┼───╢  \n",
    "\t\t  ║ - индикация кода нажатой клавиши │ 2 ║  \n",
    "\t\t  ╟──────────────────────────────────┼───╢  \n",
    "\t\t  ║   Задайте режим  . . . . . . . . │   ║  \n",
    "\t\t  ╚══════════════════════════════════╧═══╝  \n",
    "\t\t                                            \n",
};

// The Shift+F12 box: asks for the key mode until it is 0, 1 or 2.
void choose_mode(char& ll) {
    const int x = pc::wherex();
    const int y = pc::wherey();
    MVK_('Z', 1);
    CLRSCR_Ekran(0);
    pc::gotoxy(1, 8);
    for (const char* line : kModeBox) std::fputs(line, stdout);
    for (;;) {
        pc::gotoxy(56, 18);
        ll = static_cast<char>(pc::getch());
        std::putchar(static_cast<unsigned char>(ll));
        if (ll == '0' || ll == '1' || ll == '2') break;
        pc::gotoxy(23, 10);
        Sig_(2, 10, 0);
        pc::highvideo();
        pc::cprintf("РЕЖИМ  НЕПОНЯТЕН - ПОВТОРИТЕ !!!");
    }
    pc::normvideo();
    MVK_('V', 1);
    pc::gotoxy(x, y);
}

// Mode 2: the key and its code on row 1.
void show_code_line(char ss, int result) {
    const int x = pc::wherex();
    const int y = pc::wherey();
    pc::gotoxy(1, 1);
    pc::clreol();
    pc::cprintf("           ВВедено - [");
    put_glyph(ss);
    pc::cprintf("]   ");
    pc::cprintf("   Управляющая -%d-]     Код= %d", result, signed_code(ss));
    pc::gotoxy(x, y);
    DELAY(100);
}

void tone_for(int frequency, int units) {
    sound_at(frequency);
    DELAY(units);
}

// A tone of its own: sound, silence, and a pause after it.
void beep(int frequency, int units, int pause) {
    tone_for(frequency, units);
    pc::nosound();
    DELAY(pause);
}

// Step 7 of Klaw_: the key's sound; a pitch of the tables is left on.
void sound_key(char ss, int result) {
    const int f = signed_code(ss) * 10 + 10;
    if (result == 1) {
        tone_for(2 * f, 15);
        tone_for(3 * f, 10);
        tone_for(f, 20);
        pc::nosound();
        return;
    }
    if (const int g = pitch_number(kLatin, ss); g != 0) {
        pc::sound(pitch(g));
        return;
    }
    if (ss == Kod::Enter) return;
    if (const int h = pitch_number(kCyrillic, ss); h != 0) {
        const auto m = static_cast<int>(pitch(h));
        beep(2 * m, 40, 20);
        sound_at(m);
        return;
    }
    beep(f, 40, 10);
    beep(2 * f, 20, 10);
    beep(3 * f, 20, 0);
}

}  // namespace

int Klaw_(char& ss, int dl, char Nt, char Og) {
    static char ll = '1';
    static int ii = 0;
    if (Nt == '~' && !wait_for_key(ii, dl, Og == 'W')) {
        ss = '~';
        return 2;
    }
    pc::nosound();
    DELAY(10);
    ii = 0;
    int result = 2;
    if (Nt == '~') {
        result = read_key(ss);
    } else {
        ss = Nt;
    }
    if (result == 1 && static_cast<unsigned char>(ss) == Kod::Shift_F12) choose_mode(ll);
    if (ll == '0') return result;
    if (ll == '2') show_code_line(ss, result);
    sound_key(ss, result);
    return result;
}

int Klaw_() {
    UU = Klaw_(SS, 10, '~', 'L');
    return UU;
}

char K_mus() {
    static char B = 1;
    UU = read_key(SS);
    if (UU == 1 && static_cast<unsigned char>(SS) == Kod::F12) B = static_cast<char>(-B);
    if (B < 0) return SS;
    const int code = signed_code(SS);
    const int f = code * code / 8;
    if (code < 0) beep(f, 40, 40);
    beep(f, 100, 0);
    return SS;
}

int Kod_Klaw() {
    CLRSCR_Ekran(0);
    pc::gotoxy(11, 8);
    // There is no system ROM to add up here: the line says so.
    pc::cprintf("Сумма кодов BIOS = нет данных");
    Sig_(0, 0, 7);
    pc::gotoxy(23, 11);
    pc::cprintf("Клавишу нажми !!!");
    pc::getch();
    pc::gotoxy(16, 15);
    pc::cprintf("Перейдёшь в режим определения кодов клавиш.");
    do {
        const int result = Klaw_();
        pc::gotoxy(11, 11);
        CLRSCR_Ekran(0);
        pc::cprintf("Код клавиши:      uu = %d       Символ = ", result);
        put_glyph(SS);
        pc::cprintf("  Дес.эквив. = %d    ", signed_code(SS));
        pc::gotoxy(16, 15);
        pc::cprintf("Выход - '~'. Клавиша . . . ");
    } while (SS != '~');
    CLRSCR_Ekran(0);
    pc::nosound();
    constexpr int kRows = 25, kWidth = 7;
    for (int code = -127; code <= 127; ++code) {
        const int entry = code + 127;
        pc::gotoxy(entry / kRows * kWidth + 1, entry % kRows + 1);
        pc::cprintf("%d ", code);
        if (code == 26) {
            pc::cprintf("***");
        } else {
            put_glyph(static_cast<char>(code));
        }
        DELAY(10);
        pc::nosound();
    }
    Sig_(0, 0, 9);
    pc::getch();
    return 0;
}

char* WS(int Dlina, int X, int Y, int N) {
    if (X + Dlina > N) Dlina = N - X;
    // The field lives in SGB: at most 80 cells, none when it cannot fit.
    Dlina = std::clamp(Dlina, 0, static_cast<int>(sizeof SGB) - 1);
    std::memset(SGB, ' ', static_cast<std::size_t>(Dlina));
    SGB[Dlina] = '\0';
    int c = 0;
    for (;;) {
        pc::gotoxy(X, Y);
        pc::cprintf("%s", SGB);
        pc::gotoxy(X + c, Y);
        UU = Klaw_(SS, 10, '~', 'L');
        if (UU == 0 && SS == Kod::Enter) return SGB;
        if (UU == 0 && SS == Kod::Backspace) {
            if (c > 0) SGB[--c] = ' ';
        } else if (c == Dlina) {
            Pik(10, 1);
        } else {
            SGB[c++] = SS;
        }
    }
}

char* WS(char* PP, int Dlina, int X, int Y, int N) {
    return std::strcpy(PP, WS(Dlina, X, Y, N));
}

void WWS_go_(char* a, int is, int mX, int mY, int Md, int uu, char ss) {
    if (is < Md) {
        Cmt_("Масс.строки в программе меньше области редактирования. WWS_go  {точка 1}", 2, 2);
        Md = is;
    }
    Md = std::max(Md, 0);
    int n = static_cast<int>(strnlen(a, static_cast<std::size_t>(Md) + 1));
    if (n > Md) {
        // The text is cut to the field; its terminator stays inside the array.
        Cmt_("Отсутствует ограничитель строки - ' 0'. П/п WWS_go  {точка 2}", 2, 2);
        a[Md] = '\0';
        n = Md;
    }
    if ((uu == 1 && ss == Kod::Left) || ss == Kod::Backspace) {
        if (n > 0) --n;
    } else if (n == Md) {
        Sig_(1, 10, 0);
    } else {
        a[n++] = ss;
    }
    a[n] = '\0';
    pc::gotoxy(mX, mY);
    pc::cprintf("%*s", Md, "");
    pc::gotoxy(mX, mY);
    pc::cprintf("%s", a);
}
