/*
 * Runs the lesson reader as a small state machine: a pass of the loop fills the window from the
 * open file, shows it, or waits for one key and acts on it. Actions that change the place, colours
 * or screen size leave the text to later passes: they set the shared globals, and UR then asks for
 * a refill. A link goes through Podkl_F, which puts the name in LLL.S_File, then Podkl_Text, which
 * opens it and keeps the stack St in step. Start must come before the loop, as it reads the paths
 * and opens the first file.
 */
#include "sovel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "ekran.h"
#include "exper_code.h"
#include "file_tab.h"
#include "inp_klaw.h"
#include "pc/console.h"
#include "sound_.h"

int EY = 25;
int Dlina_Buf = 24;
int Schag = 20;
int XX = 1;
int YY = EY;
int Zweta_Fon_Simv = 90;
int Kl_Yes_No = 0;
int Regim = 0;
int Help_K = 0;

char Oglawlen[81];
char Textes[81];
char Progr_ist[81];
char Progr_test[81];
char MAIN_test[81];

Stac St;
Sovel LLL;

namespace {

inline constexpr unsigned char Param_mark = 0xBA;   // "║" before a parameter's value
inline constexpr std::size_t Param_mark_at = 32;

inline constexpr unsigned char Forward = 130;
inline constexpr unsigned char Back = 141;

// The last key read, as an unsigned code.
int Kod_SS() { return static_cast<unsigned char>(SS); }

// The value of a parameter line: from the first non-blank character after the
// mark up to the next blank or the line's end.
std::string_view Param_value(const char* line) {
    std::string_view rest(line);
    // Needs a line longer than Param_mark_at, which Init_Param checks before the call.
    rest.remove_prefix(Param_mark_at + 1);
    const std::size_t from = rest.find_first_not_of(" \t");
    if (from == std::string_view::npos) return {};
    rest.remove_prefix(from);
    return rest.substr(0, rest.find_first_of(" \t\r\n"));
}

// The bar row the window was left at, kept within the reader's rows.
int Kept_row(int row) { return std::clamp(row, 1, EY); }

void Text_mode(int mode, int rows) {
    pc::textmode(mode);
    pc::textattr(Zweta_Fon_Simv);
    pc::clrscr();
    EY = rows;
    Dlina_Buf = rows - 1;
    Schag = rows == 45 ? 40 : 20;
}

// Colours the bar's row, its characters untouched.
void Paint_bar_row(int attribute) { Pr_Zw(0, YY - 1, 80, 1, attribute % 16, attribute / 16, 0); }

// Moves the bar one row and puts the cursor on it.
void Move_bar(int step) {
    // Both paint calls work on row YY, so the old row gets its colour back before YY changes.
    Wosst_Ponta();
    YY += step;
    Pont();
    pc::gotoxy(XX, YY);
}

// A pass of a busy state: a key typed now is dropped (F1 beeps), then the
// window is filled or shown.
void Busy_pass() {
    if (pc::kbhit()) {
        Klaw_();
        if (UU == 1 && Kod_SS() == Kod::F1) {
            pc::sound(500);
            DELAY(300);
            pc::nosound();
        }
    }
    if (Regim == 0) {
        Zapoln_Buf();
        UR(1, 1);
    } else if (Regim == 1) {
        Ekran_Buf();
        UR(0, 0);
    }
}

void Enter_key() {
    switch (Podkl_F()) {
    case 1:
        // Only a link that opened asks for a refill; after a failed one the old window stays.
        if (Podkl_Text(Forward) == 1) UR(1, 0);
        break;
    case 2:
        Exper_Code();
        break;
    default:
        break;
    }
}

// Acts on an extended key; false once the user has left.
bool Extended_key(int kod) {
    switch (kod) {
    case Kod::F1: Help_(); break;
    case Kod::F2: Zwet_SF(); UR(1, 0); break;
    case Kod::F3: Ekran_45(); UR(1, 0); break;
    case Kod::F4: Ekran_25(); UR(1, 0); break;
    case Kod::Up: Wwerh(); break;
    case Kod::Down: Wniz(); break;
    // The result becomes Kl_Yes_No: 1 starts a refill, 0 keeps waiting for keys.
    case Kod::PgUp: UR(Minus_Buf(), 0); break;
    case Kod::PgDn: UR(Plus_Buf(), 0); break;
    case Kod::F12: Oglawl(); UR(1, 0); break;
    case Kod::Alt_F4: Alles(); return false;
    default: break;
    }
    return true;
}

// The wait state: one key, and its action; false once the user has left.
bool Key_pass() {
    Klaw_();
    if (UU == 1) return Extended_key(Kod_SS());
    if (Kod_SS() == Kod::Enter) {
        Enter_key();
    } else if (Kod_SS() == Kod::Esc) {
        Wozw_TF();
        UR(1, 0);
    }
    return true;
}

}  // namespace

void Soob(const char* label, int Powt, int temp, int dlit) {
    Soob_W_Tabl_(label, Sovel_txt, Powt, temp, dlit, 'N');
}

std::string Path_of(const char* prefix, const char* name) {
    std::string path = std::string(prefix) + name;
    if (path.size() > 80) path.clear();
    return path;
}

void UR(int new_Kl, int new_Reg) {
    Kl_Yes_No = new_Kl;
    Regim = new_Reg;
}

void Init_Param() {
    std::FILE* f = Open_file(Sovel_ns_txt, 'r', 0);
    // Parameters are told apart by order alone: the first marked line fills Oglawlen, the fifth
    // MAIN_test.
    char (*const params[])[81] = {&Oglawlen, &Textes, &Progr_ist, &Progr_test, &MAIN_test};
    std::size_t found = 0;
    char line[128];
    while (found < std::size(params) && std::fgets(line, sizeof line, f)) {
        // The length test keeps the index inside the text. Where char is signed, 0xBA would
        // compare as -70 without the cast.
        if (std::strlen(line) > Param_mark_at && static_cast<unsigned char>(line[Param_mark_at]) == Param_mark)
            Kop(*params[found++], Param_value(line));
    }
    std::fclose(f);
}

void Start() {
    Zweta_Fon_Simv = 112;
    pc::textattr(Zweta_Fon_Simv);
    pc::clrscr();
    Ekran_Kod_('N');
    Sig_(0, 0, 4);
    Soob_W_Tabl_("Автор___", Sovel_txt, 3, 2, 1000, 'N');
    // Must precede the next two steps: one opens the file named in Oglawlen, the other copies that
    // path into the stack entries.
    Init_Param();
    LLL.Init_Sovel(Oglawlen, 'r');
    for (Stac_Str& entry : St.SS) entry.Init_Stac_Str();
    Help_K = 0;
}

// Help pages: "Помощь__", "Помощь_1", "Помощь__", and so on round.
void Help_() {
    MVK_statik('Z');
    const char* page = Help_K == 1 ? "Помощь_1" : "Помощь__";
    Help_K = Help_K == 0 ? 1 : Help_K == 1 ? 2 : 0;
    W_Tabl_(page, Sovel_txt);
    pc::getch();
    MVK_statik('V');
}

void Zwet_SF() {
    pc::gotoxy(1, EY);
    std::fputs("Задайте через пробел коды фона + символа (0-15) . . . ", stdout);
    int Z_Fon = 0, Z_Sim = 0;
    const bool two = std::scanf("%d%d", &Z_Fon, &Z_Sim) == 2;
    // Rejected text and the newline stay unread after scanf; left there, they would answer the
    // next prompt.
    for (int c = 0; c != '\n' && c != EOF;) c = std::getchar();   // the rest of the line
    // Input "1 14" gives 1 * 16 + 14 = 30. Anything but two numbers counts as -1 and so falls back
    // to 90.
    const long value = two ? long{Z_Fon} * 16 + Z_Sim : -1;
    Zweta_Fon_Simv = value < 0 || value > 255 ? 90 : static_cast<int>(value);
    pc::textattr(Zweta_Fon_Simv);
    pc::clrscr();
}

void Ekran_45() { Text_mode(pc::C4350, 45); }
void Ekran_25() { Text_mode(pc::C80, 25); }

void Alles() {
    std::fclose(LLL.LER);
    LLL.LER = nullptr;
    Ekran_Kod_('N');
    pc::delay(500);
    W_Tabl_("Половина", Sovel_txt);
    pc::delay(500);
    Sig_(0, 0, 1);
}

void Zapoln_Buf() {
    // Zp_Buf leaves the rows past the end of the file alone, so without this reset they would keep
    // text from the previous place.
    LLL.Sbros_Buf();
    LLL.Zp_Buf();
}

void Ekran_Buf() {
    // In the window's own colours: the key mode box leaves normal intensity.
    pc::textattr(Zweta_Fon_Simv);
    pc::clrscr();
    for (int d = 0; d < Dlina_Buf; ++d) std::fputs(LLL.Buf_Ist[d].s, stdout);
    XX = 1;
    // After a return YY is negative: -7 puts the bar on row 7, and -40 in the 25-row mode is
    // clamped to 25. YY is positive again afterwards, so the request works once.
    YY = YY < 0 ? Kept_row(-YY) : EY;
    pc::gotoxy(XX, YY);
    Pont();
}

int Plus_Buf() {
    if (LLL.End == 0) {
        LLL.N_nachala += Schag;
        return 1;
    }
    Soob("Дно_Сниз", 3, 1, 300);
    return 0;
}

int Minus_Buf() {
    if (LLL.N_nachala <= 0) {
        Soob("Крыша_СВ", 3, 1, 300);
        LLL.N_nachala = 0;
        return 0;
    }
    LLL.N_nachala -= Schag;
    LLL.End = 0;
    if (LLL.N_nachala < 0) {
        LLL.N_nachala = 0;
        Soob("Крыша_СВ", 3, 1, 300);
    }
    return 1;
}

void Pont() { Paint_bar_row(Pont_Fon_Simv); }
void Wosst_Ponta() { Paint_bar_row(Zweta_Fon_Simv); }

void Wwerh() {
    do {
        if (YY <= 1) {
            Soob("Экран_СВ", 3, 1, 300);
            return;
        }
        Move_bar(-1);
    } while (!LLL.Buf_Ist[YY - 1].St_Podkl());
}

void Wniz() {
    // Goes down row by row to the next line with a link marker. Row EY has no line behind it, and
    // in the 45-row mode its index 44 would lie past Buf_Ist, so the loop condition tests the row
    // first.
    do {
        if (YY >= EY) {
            Soob("Экран_НЗ", 3, 1, 300);
            return;
        }
        Move_bar(+1);
    } while (YY >= EY || !LLL.Buf_Ist[YY - 1].St_Podkl());
}

int Podkl_F() {
    if (YY >= EY) {
        Soob("НЕТ_подк", 2, 2, 800);
        return 0;
    }
    const Stroka& bar_line = LLL.Buf_Ist[YY - 1];
    const char* line = bar_line.s;
    // The arrow keys stop at markers in the visible text, but an attached "$" line replaces that
    // text as the source of the link.
    if (bar_line.dop_s[0] == '$') {
        line = bar_line.dop_s;
        Soob("Под_Ф_ск", 2, 2, 800);
    }
    const char* marker = std::strpbrk(line, Link_markers);
    if (!marker) {
        Soob("НЕТ_подк", 5, 2, 500);
        return 0;
    }
    const char* end = std::strchr(marker + 1, *marker);
    if (!end) {
        Soob("ПодНЕзав", 5, 2, 500);
        return 0;
    }
    Kop(LLL.S_File, std::string_view(marker + 1, end - marker - 1));
    if (LLL.S_File[0] == '$') {
        Soob("НЕТ_СкСт", 2, 2, 800);
        return 0;
    }
    return *marker == Text_marker ? 1 : 2;
}

int Podkl_Text(unsigned char rr) {
    std::string path;
    if (rr == Forward) {
        Soob("Подкл_ТФ", 3, 1, 500);
        path = Path_of(Textes, LLL.S_File);
        // Recorded before the open, so that a failure can undo it with Minus_Stac.
        St.Schreibe_Stac(path.c_str(), LLL.N_okna);
    } else {
        Soob("Возвр_ТФ", 3, 1, 500);
        const Stac_Str& top = St.SS[31];
        path = top.PS;
        LLL.N_nachala = top.NS;
        YY = -top.S_YY;
        // A reset entry has start line -1: no place was recorded, so the contents file opens from
        // its top.
        if (LLL.N_nachala < 0) {
            Soob("НЕТ_Отка", 3, 1, 500);
            LLL.N_nachala = 0;
        }
    }
    // For read and update, or only for reading when it can't be updated.
    std::FILE* file = Open_text(path.c_str(), 'r');
    if (!file) {
        Soob("НЕТ___ТФ", 2, 5, 1500);
        St.Minus_Stac();
        return 0;
    }
    // The new file is already open here, so a failed open leaves LER as it was.
    if (LLL.LER) std::fclose(LLL.LER);
    LLL.LER = file;
    if (rr == Forward) LLL.N_nachala = 0;
    LLL.End = 0;
    return 1;
}

void Wozw_TF() {
    // The pop comes first because Podkl_Text reads the place to return to from SS[31].
    St.Minus_Stac();
    Podkl_Text(Back);
}

void Oglawl() {
    Soob("Оглавлен", 3, 1, 500);
    if (LLL.LER) std::fclose(LLL.LER);
    LLL.LER = nullptr;   // closed, also when the contents can't be opened again
    LLL.Init_Sovel(Oglawlen, 'r');
    St.Schreibe_Stac(Oglawlen, LLL.N_nachala);
}

void Cikl_Klaw() {
    for (;;) {
        if (Kl_Yes_No != 0) {
            Busy_pass();
        } else if (!Key_pass()) {
            return;
        }
    }
}

int Rabota() {
    Start();
    UR(1, 0);
    Cikl_Klaw();
    return 0;
}
