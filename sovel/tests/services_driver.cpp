// Runs the tutor's service units case by case for the scenario tests:
// services_driver CASE [ARGS...]. What a case finds is written, one line
// at a time, to out.txt in the working folder (code page 866).
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ekran.h"
#include "inp_klaw.h"
#include "pc/console.h"
#include "rasnoe_.h"
#include "sound_.h"
#include "str_zif.h"
#include "zif_str.h"

namespace {

using Args = std::vector<std::string>;

// The attribute lets the compiler check each call's arguments against its format; it sits on a
// separate declaration because GCC does not accept it there on a definition.
void out(const char* format, ...) __attribute__((format(printf, 1, 2)));
void out(const char* format, ...) {
    // Opened, and emptied, at the first call and then kept open, so a case that reports nothing
    // does not touch out.txt. The flush after each line matters for the cases that loop until the
    // process ends.
    static std::FILE* file = std::fopen("out.txt", "w");
    std::va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fflush(file);
}

// A missing argument throws from at(), while text that is no number reads as 0.
int number(const Args& a, std::size_t i) { return std::atoi(a.at(i).c_str()); }

std::uint8_t* cells() { return pc::video_memory(); }

// Every cell of the visible screen gets a character and a colour of its own.
void draw_pattern() {
    for (int row = 0; row < pc::screen_rows(); ++row) {
        for (int column = 0; column < 80; ++column) {
            // A cell is two bytes, character then attribute, and a row is 160 bytes. Row 2, column
            // 3 gets 'F' and attribute 1 + 9 = 10; the attribute stays within 1 to 255.
            cells()[row * 160 + column * 2] = static_cast<std::uint8_t>('A' + (row + column) % 26);
            cells()[row * 160 + column * 2 + 1] = static_cast<std::uint8_t>(1 + (row * 3 + column) % 255);
        }
    }
}

bool same(const std::vector<std::uint8_t>& copy, std::size_t from) {
    return std::memcmp(cells() + from, copy.data(), copy.size()) == 0;
}

// Returns a snapshot that later drawing does not change, for same() to compare with the live
// memory.
std::vector<std::uint8_t> copy_of(std::size_t from, std::size_t count) {
    return {cells() + from, cells() + from + count};
}

// Keys read with Klaw_() one after another until the script ends (124).
void keys(const Args&) {
    draw_pattern();
    for (;;) {
        Klaw_();
        out("UU=%d SS=%d", UU, static_cast<unsigned char>(SS));
    }
}

// The same in the 50-line mode.
void keys50(const Args& a) {
    // The mode is set before the pattern is drawn, because draw_pattern takes its row count from
    // the current screen.
    pc::textmode(pc::C4350);
    keys(a);
}

// Keys until Enter, then melody 1.
void keys_then_melody(const Args&) {
    // Klaw_() has to stand first: SS is looked at only after the call has read a key into it.
    while (!(Klaw_() == 0 && SS == 13)) {
    }
    Sig_(0, 0, 1);
}

void poll(const Args&) {
    char ss = 0;
    const int first = Klaw_(ss, 10, '~', 'W');
    out("first=%d ss=%c", first, ss);
    while (!pc::kbhit()) pc::delay(10);
    // The waiting loop only looks for a key, so the key is still there for this call; ss goes in
    // as the first call left it.
    const int second = Klaw_(ss, 10, '~', 'W');
    out("second=%d ss=%c", second, ss);
}

void ws(const Args& a) {
    const char* field = WS(number(a, 0), number(a, 1), number(a, 2), number(a, 3));
    // Written out before the second WS call, so the result does not depend on whether that call
    // reuses the same storage.
    out("[%s]", field);
    char copy[81];
    out("[%s]", WS(copy, number(a, 0), number(a, 1), number(a, 2), number(a, 3)));
}

void cmt(const Args& a) {
    // The caller's text is exactly as large as it is: the default question
    // must not be written into it.
    std::vector<char> question(a.at(0).begin(), a.at(0).end());
    question.push_back('\0');
    // A known cursor position, so the logged one shows what Cmt_ did to it.
    pc::gotoxy(7, 9);
    const char answer = Cmt_(question.data(), 1, 1);
    out("answer=%c text=%s cursor=%d,%d", answer, question.data(), pc::wherex(), pc::wherey());
}

// WWS_go_ on a text of is characters and a terminator, exactly that large.
void wws(const Args& a) {
    const int is = number(a, 0);
    const int Md = number(a, 1);
    std::vector<char> text(static_cast<std::size_t>(is) + 1, '\0');
    const std::string start = a.at(2) == "-" ? "" : a.at(2);
    const bool terminated = a.at(3) == "t";
    // At most is + 1 bytes are copied and the rest stay zero. With is = 5 and "abc" the buffer is
    // abc and three zeros; without "t" the last of them becomes 'z'.
    std::memcpy(text.data(), start.data(), std::min(start.size(), text.size()));
    if (!terminated) text.back() = 'z';
    const int uu = number(a, 4);
    const char ss = static_cast<char>(number(a, 5));
    WWS_go_(text.data(), is, 5, 10, Md, uu, ss);
    out("[%s]", text.data());
}

void sig(const Args& a) { Sig_(number(a, 0), number(a, 1), number(a, 2)); }

// A melody text, played to its length or to the length given after it.
void mus(const Args& a) {
    // A second argument can stop the melody early: with length 2 only the first two characters are
    // played.
    Mus_str_(a.at(0).c_str(), a.size() > 1 ? number(a, 1) : static_cast<int>(a.at(0).size()));
}

void pik(const Args& a) {
    // With "key" the sweep starts only once a key is waiting. Pik leaves reading it to the caller,
    // so the getch() below reports that key; in other runs getch() may wait for one.
    if (a.at(2) == "key") {
        while (!pc::kbhit()) pc::delay(10);
    }
    Pik(number(a, 0), number(a, 1));
    out("key=%d", pc::getch());
}

void kmus(const Args&) {
    for (;;) {
        const char key = K_mus();
        out("SS=%d UU=%d", static_cast<unsigned char>(key), UU);
    }
}

void delay_units(const Args& a) {
    DELAY(number(a, 0));
    pc::sound(1000);
    pc::nosound();
}

void kod(const Args&) { out("result=%d", Kod_Klaw()); }

void hex(const Args& a) {
    for (const char c : a.at(0)) out("%c=%d", c, Preob_16_10_(c));
}

// Saves and restores of the save levels, with slot 0 redrawn in between.
void levels(const Args& a) {
    const int saves = number(a, 0);
    // Eight slots of 4000 bytes end at 32000; the 768 bytes up to the end of the memory are filled
    // and copied to show a write beyond the last slot.
    std::fill_n(cells() + 32000, 768, 0xA5);            // the bytes past slot 7
    const auto outside = copy_of(32000, 768);
    draw_pattern();
    const auto first = copy_of(0, 4000);
    std::string levels_seen;
    for (int n = 0; n < saves; ++n) {
        levels_seen += std::to_string(MVK_statik('Z')) + " ";
        // A different screen after each save gives each level its own content, so restoring in the
        // wrong order would not bring the first picture back.
        CLRSCR(n % 8, 15);
    }
    for (int n = 0; n < saves; ++n) levels_seen += std::to_string(MVK_statik('V')) + " ";
    out("levels=%s", levels_seen.c_str());
    out("slot0 as at first save: %s", same(first, 0) ? "yes" : "no");
    out("past slot 7 untouched: %s", same(outside, 32000) ? "yes" : "no");
}

// In the 50-line mode: a save level copies rows 1-25 only; a direct save
// into slot 1 leaves rows 26-50 as they are.
void tall(const Args&) {
    pc::textmode(pc::C4350);
    draw_pattern();
    const auto screen = copy_of(0, 8000);
    // Rows 26-50 start at 25 * 160 = 4000, which is also where slot 1 begins. A plain copy into
    // that slot would therefore overwrite the lower half of the visible screen.
    const auto lower = copy_of(4000, 4000);
    MVK_statik('Z');
    CLRSCR_Ekran(0);
    out("level save keeps rows 26-50: %s", same(lower, 4000) ? "yes" : "no");
    MVK_statik('V');
    out("level restore gives the screen back: %s", same(screen, 0) ? "yes" : "no");
    MVK_('Z', 1);
    CLRSCR_Ekran(0);
    out("slot 1 save keeps rows 26-50: %s", same(lower, 4000) ? "yes" : "no");
    MVK_('V', 1);
    out("slot 1 restore gives the screen back: %s", same(screen, 0) ? "yes" : "no");
}

// Rectangles, texts and segments that run past the end of the cell memory.
void clipped(const Args&) {
    Pr_Zw(0, 0, 80, 205, 14, 1, 7);             // from slot 7 on, far past the end
    Pr_Zw(-5, -3, 20, 2, 14, 1, 0);
    Pr_Zw(0, 0, 0, 25, 14, 1, 0);
    // The 32768 bytes hold 204 full rows and 64 cells of row 204, counted from 0. Column 75 of
    // that row would start at byte 32790, past the end.
    E_("far past the end of the memory", 0x1F, 75, 204);
    E_("before the start", 0x1F, -40, 0);
    Wy_Stroki(70, 204, 200, 2, 4, 'W', 't');
    Wy_Stroki(0, 3, 200, 2, 4, 'W', 't');
    Wy_Stroki(0, 0, 0, 2, 4, 'A', 't');
    // Slot numbers on both sides of the valid 0 to 7.
    MVK_('Z', 9);
    MVK_('V', -1);
    CLRSCR_Ekran(12);
    out("last byte %d, slot 7 first attribute %d", cells()[32767], cells()[28001]);
    // Taller than the memory from a row before it: every cell in it is coloured.
    Pr_Zw(-1, -1, 80, 400, 2, 3, 0);
    out("from before the start: first %d, last %d", cells()[1], cells()[32767]);
    // Column 63 is the last one present in row 204, its attribute being byte 32767. Byte 125
    // belongs to column 62, which should still have the previous call's 3 * 16 + 2 = 50.
    Pr_Zw(63, -300, 1, 600, 4, 5, 0);
    out("one column: rows 1 and 205 %d %d, beside it %d", cells()[127], cells()[32767], cells()[125]);
    // The corner plus the size still fits an int, but 1 << 30 rows of 160 bytes would not.
    // Coloured cells have attribute 7 * 16 + 6 = 118.
    Pr_Zw(-1'000'000, -1'000'000, 1 << 30, 1 << 30, 6, 7, 0);
    out("huge: first %d, last %d", cells()[1], cells()[32767]);
}

void przw(const Args&) {
    draw_pattern();
    Pr_Zw(0, 0, 80, 25, 14, 1, 0);
}

void e_(const Args&) {
    // The cursor is placed first because -1, -1 gives E_ no position of its own.
    pc::gotoxy(5, 3);
    E_("AB", 0x1F, -1, -1);
}

void wy(const Args&) {
    draw_pattern();
    // Set before row 5 is copied, so the comparison below covers this cell too. Its attribute is
    // at offset 10 * 2 + 1 = 21 in the row.
    cells()[5 * 160 + 10 * 2 + 1] = 0x8F;
    auto line = [](int row) { return copy_of(static_cast<std::size_t>(row) * 160, 160); };
    const auto row5 = line(5), row6 = line(6);
    Wy_Stroki(10, 5, 20, -1, 4, 'W', 'x');
    out("first: %02X %02X", cells()[5 * 160 + 21], cells()[5 * 160 + 23]);
    // The calls build on each other: Wy_Stroki remembers the segment it last marked, and marking
    // row 6 should first restore row 5.
    Wy_Stroki(10, 6, 20, 2, -1, 'W', 'x');
    out("second gives the first back: %s", same(row5, 5 * 160) ? "yes" : "no");
    out("second: %02X", cells()[6 * 160 + 21]);
    Wy_Stroki(0, 0, 0, -1, -1, 'A', 'x');
    out("A gives the second back: %s", same(row6, 6 * 160) ? "yes" : "no");
    Wy_Stroki(0, 0, 0, -1, -1, 'A', 'x');
    out("A with nothing saved changes nothing: %s", same(row6, 6 * 160) ? "yes" : "no");
    // Relies on the earlier restore having put 0x8F back into this cell.
    Wy_Stroki(10, 5, 1, 2, -1, 'N', 'x');
    out("blinking white on black with foreground 2: %02X", cells()[5 * 160 + 21]);
}

void chart(const Args&) { Ekran_Kod_('N'); }

// Conversion cases from cases.txt, one per line, fields separated by "|".
void convert(const Args&) {
    std::FILE* file = std::fopen("cases.txt", "r");
    char line[256];
    while (file && std::fgets(line, sizeof line, file)) {
        line[std::strcspn(line, "\n")] = '\0';
        std::vector<std::string> f;
        for (std::string_view rest = line;;) {
            // The field is stored before the test for a further bar, so the last one is kept, and
            // so are empty ones: "L||5" gives three fields.
            const auto bar = rest.find('|');
            f.emplace_back(rest.substr(0, bar));
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
        const std::string& kind = f.at(0);
        auto i = [&](std::size_t n) { return std::atoi(f.at(n).c_str()); };
        char field[128];
        // The type of the first argument picks the ZS_ overload: strtod gives double, strtof
        // float, strtol long and i() int. The kinds with a buffer write into field, the others
        // print the returned text.
        if (kind == "D") {
            ZS_(std::strtod(f.at(1).c_str(), nullptr), field, i(2), i(3), i(4));
            out("[%s]", field);
        } else if (kind == "DG") {
            out("[%s]", ZS_(std::strtod(f.at(1).c_str(), nullptr), i(2), i(3), i(4)));
        } else if (kind == "F") {
            out("[%s]", ZS_(std::strtof(f.at(1).c_str(), nullptr), i(2), i(3), i(4)));
        } else if (kind == "L") {
            ZS_(std::strtol(f.at(1).c_str(), nullptr, 10), field, i(2), i(3));
            out("[%s]", field);
        } else if (kind == "LG") {
            out("[%s]", ZS_(std::strtol(f.at(1).c_str(), nullptr, 10), i(2), i(3)));
        } else if (kind == "I") {
            out("[%s]", ZS_(i(1), i(2), i(3)));
        } else if (kind == "RK") {
            out("[%s]", ZS_L_rub_kop(std::strtol(f.at(1).c_str(), nullptr, 10), i(2), i(3)));
        } else if (kind == "SZD") {
            // Stored first because the order in which arguments are evaluated is not fixed: inside
            // the out() call END could be read before SZD_ sets it. The cases below do the same.
            const double v = SZD_(f.at(1).c_str(), i(2));
            out("%.10g END=%d", v, END);
        } else if (kind == "SZF") {
            const float v = SZF_(f.at(1).c_str(), i(2));
            out("%.7g END=%d", static_cast<double>(v), END);
        } else if (kind == "SZL") {
            const long v = SZL_(f.at(1).c_str(), i(2));
            out("%ld END=%d", v, END);
        } else if (kind == "SZI") {
            // Only 16 bits are kept: 70000 comes out as 70000 - 65536 = 4464, with END still 1.
            const int v = SZI_(f.at(1).c_str(), i(2));
            out("%d END=%d", v, END);
        } else if (kind == "RK2") {
            // "12.345" gives 1200 + 345 * 100 / 1000 = 1234, the third decimal being cut off.
            const long v = SZ_RK(f.at(1).c_str(), i(2));
            out("%ld END=%d", v, END);
        } else if (kind == "ZIFRA") {
            Zifra z;
            // "-3.25" prints 1 -1 3 25 100. A rejected field prints 0 1 0 0 1, the values the
            // constructor set.
            const int ok = z.Perevod(f.at(1).c_str(), i(2));
            out("%d %d %d %d %d", ok, z.Znak_(), z.Zeloe_(), z.Chisl_(), z.Znam_());
        } else if (kind == "CHECK") {
            out("%d", Kontrol_Zifr(f.at(1).c_str(), i(2)));
        } else if (kind == "DOB") {
            std::snprintf(field, sizeof field, "%s", f.at(1).c_str());
            for (char& c : field) c = c == '~' ? '\n' : c;   // "~" stands for a newline
            Dob_do_N(field, i(2));
            out("[%s]", field);
        } else {
            // A blank line ends up here too, as its kind is empty; the run goes on with the next
            // case.
            out("unknown case %s", kind.c_str());
        }
    }
    if (file) std::fclose(file);
}

const std::map<std::string_view, std::function<void(const Args&)>> kCases = {
    {"keys", keys},       {"keys50", keys50},     {"keys-then-melody", keys_then_melody},
    {"poll", poll},       {"ws", ws},             {"cmt", cmt},
    {"wws", wws},         {"sig", sig},           {"mus", mus},
    {"pik", pik},         {"kmus", kmus},         {"delay", delay_units},
    {"kod", kod},         {"hex", hex},           {"levels", levels},
    {"tall", tall},       {"clipped", clipped},   {"przw", przw},
    {"e", e_},            {"wy", wy},             {"chart", chart},
    {"convert", convert},
};

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, since argv[1] is null when no case is named.
    if (argc < 2 || !kCases.contains(argv[1])) {
        std::fprintf(stderr, "usage: services_driver CASE [ARGS...]\n");
        return 2;
    }
    // The case name is left out, so a.at(0) is the first argument after it. The exit status says
    // only that the case ran; its findings are in out.txt.
    kCases.at(argv[1])(Args(argv + 2, argv + argc));
    return 0;
}
