// The tutor's screen services, written straight into the platform's cell
// memory. Every write is clipped to the 32 768 bytes of that memory, so a
// rectangle, a text or a segment that runs past its end is cut there.
#include "ekran.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>

#include "pc/console.h"
#include "sound_.h"

namespace {

constexpr long kSlotBytes = 4000;
constexpr int kSlots = 8;
constexpr long kMemoryBytes = static_cast<long>(pc::kVideoMemorySize);
constexpr long kRowBytes = 160;
constexpr std::uint8_t kBlankAttribute = 7;
constexpr int kFirstSaveLevel = 2;      // slots 0 and 1 are not save levels

// Bytes [from, from + count) of the cell memory, cut to the memory.
std::span<std::uint8_t> bytes(long long from, long long count) {
    const long long begin = std::clamp<long long>(from, 0, kMemoryBytes);
    const long long end = std::clamp<long long>(from + std::max<long long>(count, 0), begin, kMemoryBytes);
    return {pc::video_memory() + begin, static_cast<std::size_t>(end - begin)};
}

std::span<std::uint8_t> slot(int k) {
    if (k < 0 || k >= kSlots) return {};
    return bytes(k * kSlotBytes, kSlotBytes);
}

// The cell at a byte offset, or null outside the memory.
std::uint8_t* cell(long long offset) {
    if (offset < 0 || offset + 1 >= kMemoryBytes) return nullptr;
    return pc::video_memory() + offset;
}

long long cell_offset(long long slot_number, long long column, long long row) {
    return slot_number * kSlotBytes + row * kRowBytes + column * 2;
}

void fill(std::span<std::uint8_t> area, std::uint8_t attribute) {
    for (std::size_t i = 0; i + 1 < area.size(); i += 2) {
        area[i] = ' ';
        area[i + 1] = attribute;
    }
}

// In the 50-line mode slot 1 is rows 26-50 of the visible screen. A direct
// save into slot 1 then keeps slot 0 here instead, so rows 26-50 stay as they
// are while a message covers rows 1-25 and after it is taken away.
std::array<std::uint8_t, kSlotBytes> tall_screen_keep{};

bool slot1_is_visible() { return pc::screen_rows() > 25; }

}  // namespace

char MVK_(char s, int i) {
    const auto visible = slot(0);
    std::span<std::uint8_t> spare = slot(i);
    if (i == 1 && slot1_is_visible()) spare = tall_screen_keep;
    if (i != 0 && !spare.empty()) {
        if (s == 'Z') std::copy(visible.begin(), visible.end(), spare.begin());
        if (s == 'V') std::copy(spare.begin(), spare.end(), visible.begin());
    }
    return 'Y';
}

int MVK_statik(char s) {
    static int i = 1;
    // The level counts every save and restore so that they keep pairing, but
    // only levels 2 to 7 have a slot: deeper saves keep nothing.
    auto has_slot = [] { return i >= kFirstSaveLevel && i < kSlots; };
    if (s == 'Z') {
        ++i;
        if (has_slot()) MVK_('Z', i);
    } else if (s == 'V') {
        if (has_slot()) MVK_('V', i);
        --i;
    }
    return i;
}

void CLRSCR_Ekran(int nk) { fill(slot(nk), kBlankAttribute); }

void CLRSCR(int f, int s) { fill(slot(0), static_cast<std::uint8_t>(f * 16 + s)); }

void Pr_Zw(int Wlx, int Wly, int Dlx, int Dly, int ZwSim, int ZwFon, int nk) {
    if (Dlx <= 0 || Dly <= 0) return;
    const auto attribute = static_cast<std::uint8_t>(ZwFon * 16 + ZwSim);
    auto colour = [attribute](std::span<std::uint8_t> area) {
        for (std::size_t i = 0; i + 1 < area.size(); i += 2) area[i + 1] = attribute;
    };
    // The slot is linear: a wide rectangle continues on the next row, and
    // one of 80 cells or more a row is a single run of cells.
    const long long first = cell_offset(nk, Wlx, Wly);
    const long long row_bytes = 2LL * Dlx;
    if (row_bytes >= kRowBytes) {
        colour(bytes(first, (Dly - 1LL) * kRowBytes + row_bytes));
        return;
    }
    // Only the rows that reach into the memory are visited, each cut to it.
    const long long before = first + row_bytes < 0 ? (-first - row_bytes) / kRowBytes : 0;
    const long long past = (kMemoryBytes - first + kRowBytes - 1) / kRowBytes;
    for (long long r = before; r < std::min<long long>(Dly, past); ++r) colour(bytes(first + r * kRowBytes, row_bytes));
}

void E_(const char* st, int z, int X, int Y) {
    if (X == -1) X = pc::wherex() - 1;
    if (Y == -1) Y = pc::wherey() - 1;
    long long at = cell_offset(0, X, Y);
    for (; *st != '\0'; ++st, at += 2) {
        if (auto* p = cell(at)) {
            p[0] = static_cast<std::uint8_t>(*st);
            p[1] = static_cast<std::uint8_t>(z);
        }
    }
}

namespace {

// The segment Wy_Stroki highlighted last, kept to give it back.
struct SavedSegment {
    int old_X = -1, old_Y = -1, old_Dl = -1;
    std::array<std::uint8_t, 160> old_Zw_{};

    void give_back(char Text) const {
        for (int c = 0; c < old_Dl; ++c) {
            auto* p = cell(cell_offset(0, old_X, old_Y) + c * 2);
            if (!p) continue;
            if (Text == 't') p[0] = old_Zw_[2 * c];
            p[1] = old_Zw_[2 * c + 1];
        }
    }

    void save(int sX, int sY, int sDl) {
        old_X = sX;
        old_Y = sY;
        old_Dl = std::clamp(sDl, 0, static_cast<int>(old_Zw_.size() / 2));
        for (int c = 0; c < old_Dl; ++c) {
            const auto* p = cell(cell_offset(0, sX, sY) + c * 2);
            old_Zw_[2 * c] = p ? p[0] : ' ';
            old_Zw_[2 * c + 1] = p ? p[1] : kBlankAttribute;
        }
    }
};

SavedSegment saved_segment;

}  // namespace

void Wy_Stroki(int sX, int sY, int sDl, int Zw_Simwol, int Zw_Fon, char Old, char Text) {
    auto& saved = saved_segment;
    if (saved.old_X != -1 && (Old == 'A' || Old == 'W')) {
        saved.give_back(Text);
        if (Old == 'A') {
            saved.old_X = -1;
            return;
        }
    }
    // At most 80 cells are saved, so at most 80 are highlighted.
    saved.save(sX, sY, sDl);
    for (int c = 0; c < saved.old_Dl; ++c) {
        auto* p = cell(cell_offset(0, sX, sY) + c * 2);
        if (!p) continue;
        int foreground = p[1] & 0x0F;
        int background = p[1] >> 4;
        if (Zw_Simwol >= 0) foreground = Zw_Simwol;
        if (Zw_Fon >= 0) background = Zw_Fon;
        p[1] = static_cast<std::uint8_t>(background * 16 + foreground);
    }
}

void Ekran_Kod_(char a) {
    static constexpr char kLabels[] = "\t0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    CLRSCR_Ekran(0);
    pc::gotoxy(1, 1);
    std::fputs("\t\t    Таблица КОДОВ цветовой гаммы дисплея.\n\n", stdout);
    std::fputs(kLabels, stdout);
    for (int b = 0; b < 16; ++b) {
        for (int f = 0; f < 16; ++f) {
            if (auto* p = cell(cell_offset(0, 4 * b + 8, f + 4))) {
                p[0] = static_cast<std::uint8_t>(kDigits[f]);
                p[1] = static_cast<std::uint8_t>(b * 16 + f);
            }
        }
    }
    pc::gotoxy(1, 21);
    std::fputs("\n", stdout);
    std::fputs(kLabels, stdout);
    std::fputs("\n\n\t   char huge *E = (char *) 0xb8000000; // Адрес видеокадра", stdout);
    std::fputs("\n   *(E+{Строка}*160+{Позиция})={Символ}; *(E+{Стр}*160+{Поз}+1) = {Цвет,Фон}", stdout);
    if (a == 'S') pc::getch();
}

namespace {

// The answer a key gives to the question line, or 0 when it is none.
char answer_of(int key) {
    if (key >= '0' && key <= '9') return static_cast<char>(key);
    if (key == 'Y' || key == 'y') return 'Y';
    if (key == 'N' || key == 'n') return 'N';
    return 0;
}

void question_row() {
    pc::gotoxy(1, 1);
    pc::clreol();
}

}  // namespace

char Cmt_(const char* t, int zw, int te) {
    // The default question is shown in place of the caller's text, which is
    // left as it is (it may be a literal, or too short for this one).
    const char* question = t[0] == '~' ? "            Комментарии отсутствуют !!!" : t;
    const int x = pc::wherex();
    const int y = pc::wherey();
    char answer = 0;
    for (;;) {
        question_row();
        pc::highvideo();
        pc::cprintf("%s", question);
        Sig_(zw, te, 0);
        const int key = pc::getch();
        std::putchar(key);
        answer = answer_of(key);
        if (answer != 0) break;
        question_row();
        Sig_(2, te, 0);
        pc::highvideo();
        pc::cprintf("    ВВЕДЕННЫЙ СИМВОЛ {%c} не из групп {Y,N};{y,n}.     Нажмите любую клавишу", key);
        pc::getch();
    }
    pc::gotoxy(1, 1);
    Sig_(1, 3 * te, 0);
    pc::normvideo();
    pc::cprintf("%s", question);
    pc::gotoxy(x, y);
    return answer;
}
