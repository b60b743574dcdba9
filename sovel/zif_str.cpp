// Number to text: the worker writes a double right-aligned into a field,
// rounded to its decimals, its integer digits grouped by three on request.
// The other forms convert their number and call it.
#include "zif_str.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ekran.h"
#include "pc/console.h"
#include "sound_.h"

char GLOBAL_CHAR_MASS[32];

namespace {

constexpr double kLargest = 9'007'199'254'740'991.0;   // 2^53 - 1
constexpr std::int64_t kPart = 1'000'000'000;            // the split into high and low parts
constexpr int kLowDigits = 9;
constexpr int kGlobalWidth = static_cast<int>(sizeof GLOBAL_CHAR_MASS) - 1;

[[noreturn]] void too_large() {
    MVK_('Z', 1);
    CLRSCR_Ekran(0);
    pc::gotoxy(1, 11);
    std::fputs("\n\tМодуль числа, переводимого к виду текстовой строки, превышает значение\n\n"
               " \t\t\t\t 9 007 199 254 740 991.     ,\n\n"
               "  \t\t\t  поэтому вычисления прерываются !!!", stdout);
    Sig_(0, 0, 1);
    pc::getch();
    MVK_('V', 1);
    pc::quit(6);
}

// The field was too narrow: says what did not fit and asks whether to go on.
// remaining is the value of the digits not written (0 when only the sign is left).
void too_narrow(bool negative, std::int64_t remaining, const char* Rez) {
    const int x = pc::wherex();
    const int y = pc::wherey();
    MVK_('Z', 1);
    CLRSCR_Ekran(0);
    pc::gotoxy(1, 8);
    std::fputs("        Разрядности строки недостаточно для размешения числа\n\n", stdout);
    std::fputs("                        {", stdout);
    if (negative) std::fputs("-", stdout);
    if (remaining != 0) std::printf("%lld", static_cast<long long>(remaining));
    std::printf("} %s", Rez);
    std::fputs("\n\n               Не убралась часть, расположенная в {}", stdout);
    std::fputs("\n\n\t        Для выхода из программы нажать - Q", stdout);
    std::fputs("\n\n    Продолжить программу с отгрызенным куском - любой другой символ", stdout);
    Sig_(3, 1, 0);
    const int key = pc::getch();
    MVK_('V', 1);
    if (key == 'Q' || key == 'q' || key == static_cast<unsigned char>('Й') || key == static_cast<unsigned char>('й'))
        pc::quit(8);
    pc::gotoxy(x, y);
}

// The integer digits of high * 10^9 + low, written leftwards from position
// pos. Returns false, having shown the message, when they do not all fit.
bool write_integer(char* Rez, int pos, std::int64_t high, std::int64_t low, bool negative, int raz) {
    bool in_low = true;
    int low_digits = 0;     // digits written of the low part
    int since_gap = 0;
    for (;;) {
        if (pos < 0) {
            // Digits are left: all of them, high part and low part, are shown.
            std::int64_t remaining = low;
            if (in_low && high != 0) {
                std::int64_t scale = 1;
                for (int d = low_digits; d < kLowDigits; ++d) scale *= 10;
                remaining += high * scale;
            }
            too_narrow(negative, remaining, Rez);
            return false;
        }
        Rez[pos--] = static_cast<char>('0' + low % 10);
        low /= 10;
        ++since_gap;
        // The low part is padded with zeros to nine digits before the high part.
        if (in_low && ++low_digits == kLowDigits && high != 0) {
            low = high;
            high = 0;
            in_low = false;
        }
        const bool more = low != 0 || high != 0;
        if (!more) break;
        if (raz != 0 && since_gap == 3 && pos > 0) {
            --pos;
            since_gap = 0;
        }
    }
    if (!negative) return true;
    if (pos < 0) {
        too_narrow(negative, 0, Rez);
        return false;
    }
    Rez[pos] = '-';
    return true;
}

}  // namespace

void ZS_(double aaa, char* Rez, int Dlstr, int dr, int raz) {
    const bool negative = aaa < 0;
    const double magnitude = std::fabs(aaa);
    if (!(magnitude <= kLargest)) too_large();   // also a value that is no number

    std::int64_t high = static_cast<std::int32_t>(magnitude / static_cast<double>(kPart));
    double rest = magnitude - static_cast<double>(high) * static_cast<double>(kPart);
    rest += dr > 0 ? 0.5 * std::pow(10.0, -dr) : 0.5;
    std::int64_t low = static_cast<std::int64_t>(rest);
    double frac = rest - static_cast<double>(low);
    // The rounding may carry into the high part (1999999999.5 is 2000000000).
    high += low / kPart;
    low %= kPart;

    const int width = std::max(Dlstr, 0);
    std::fill_n(Rez, width, ' ');
    Rez[width] = '\0';

    int p0 = width;
    if (dr >= 0) {
        p0 = width - dr - 1;
        if (p0 < 0) {
            // The point falls outside the field: no digit fits.
            too_narrow(negative, high * kPart + low, Rez);
            return;
        }
        Rez[p0] = '.';
        for (int d = 1; d <= dr; ++d) {
            frac *= 10;
            const int digit = static_cast<int>(frac);
            Rez[p0 + d] = static_cast<char>('0' + digit);
            frac -= digit;
        }
    }
    write_integer(Rez, p0 - 1, high, low, negative, raz);
}

char* ZS_(double dou, int Dlstr, int dr, int raz) {
    ZS_(dou, GLOBAL_CHAR_MASS, std::min(Dlstr, kGlobalWidth), dr, raz);
    return GLOBAL_CHAR_MASS;
}

void ZS_(float flo, char* Rez, int Dlstr, int dr, int raz) { ZS_(static_cast<double>(flo), Rez, Dlstr, dr, raz); }

char* ZS_(float flo, int Dlstr, int dr, int raz) { return ZS_(static_cast<double>(flo), Dlstr, dr, raz); }

// A whole number ends at the right edge of its field: the worker's field one
// wider with a point at its end, which the terminator then takes away, is the
// same field as one without a point, and needs no byte past Rez's Dlstr + 1.
void ZS_(long ish, char* Rez, int Dlstr, int raz) { ZS_(static_cast<double>(ish), Rez, Dlstr, -1, raz); }

char* ZS_(long ish, int Dlstr, int raz) { return ZS_(static_cast<double>(ish), Dlstr, -1, raz); }

void ZS_(int ish, char* Rez, int Dlstr, int raz) { ZS_(static_cast<long>(ish), Rez, Dlstr, raz); }

char* ZS_(int ish, int Dlstr, int raz) { return ZS_(static_cast<long>(ish), Dlstr, raz); }

void ZS_L_rub_kop(long ish, char* Rez, int Dlstr, int raz) { ZS_(static_cast<double>(ish) / 100.0, Rez, Dlstr, 2, raz); }

char* ZS_L_rub_kop(long ish, int Dlstr, int raz) { return ZS_(static_cast<double>(ish) / 100.0, Dlstr, 2, raz); }
