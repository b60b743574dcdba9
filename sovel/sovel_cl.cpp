#include "sovel_cl.h"

#include <algorithm>
#include <cstring>

#include "file_tab.h"
#include "sovel.h"

namespace {

// Reads the next line of a lesson file, at most 127 characters with its
// newline; a longer line comes as several. False at the end of the file: a
// last line without its newline is not read.
bool Read_line(std::FILE* f, char (&line)[128]) {
    if (!std::fgets(line, sizeof line, f)) return false;
    const std::size_t n = std::strlen(line);
    if (n + 1 == sizeof line || (n > 0 && line[n - 1] == '\n')) return true;
    return !std::feof(f);
}

}  // namespace

Stroka::Stroka() { Sbros_Stroka(); }

void Stroka::Sbros_Stroka() {
    std::memset(s, '.', 79);
    s[79] = '\n';
    s[80] = 0;
    std::memset(dop_s, 0, sizeof dop_s);
}

void Stroka::Zp_Stroka(const char* sc) {
    if (sc[0] == '$') {
        Kop(dop_s, sc);   // a longer "$" line keeps its first 80 characters
        return;
    }
    if (std::strlen(sc) + 1 > sizeof s) {
        std::memcpy(s, sc, 79);
        s[79] = '\n';
        s[80] = 0;
        Soob("Прев_дли", 2, 3, 200);
        return;
    }
    Kop(s, sc);
}

int Stroka::St_Podkl() const {
    return std::strpbrk(s, Link_markers) ? 1 : 0;
}

void Sovel::Init_Sovel(const char* file, char regim) {
    LER = Open_file(file, regim, 0);
    N_nachala = 0;
    End = 0;
    Sbros_Buf();
}

void Sovel::Sbros_Buf() {
    std::for_each(Buf_Ist, Buf_Ist + Dlina_Buf, [](Stroka& line) { line.Sbros_Stroka(); });
}

int Sovel::Zp_Buf() {
    std::rewind(LER);
    N_okna = N_nachala;
    // End tells of this fill: a refill of a smaller window at the same place
    // (F4 after the 50-line mode met the end) may stop short of the end.
    End = 0;
    char line[128];
    for (int k = 0; k < N_nachala; ++k) {
        if (!Read_line(LER, line)) {
            End = 1;
            return 0;
        }
    }
    int d = 0;
    while (d < Dlina_Buf) {
        if (!Read_line(LER, line)) {
            End = 1;
            return 0;
        }
        if (line[0] != '$') {
            Buf_Ist[d++].Zp_Stroka(line);
        } else if (d > 0) {          // attached to the text line before it
            Buf_Ist[d - 1].Zp_Stroka(line);
            ++N_nachala;
        }                            // a "$" line at the window's top is dropped
    }
    while (Read_line(LER, line) && line[0] == '$') {
        Buf_Ist[d - 1].Zp_Stroka(line);
        ++N_nachala;
    }
    return 0;
}

void Stac_Str::Init_Stac_Str() {
    Kop(PS, Oglawlen);
    NS = -1;
    S_YY = EY;
}

void Stac::Schreibe_Stac(const char* str, int NN) {
    SS[31].NS = NN;
    SS[31].S_YY = YY;
    std::copy(SS + 2, SS + 32, SS + 1);
    Kop(SS[31].PS, str);
    SS[31].NS = -2;
}

void Stac::Minus_Stac() { std::copy_backward(SS, SS + 31, SS + 32); }
