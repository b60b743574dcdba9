// Text to number. Each SZ reading parses a fresh Zifra and leaves its success
// flag in END; a rejected field reads as 0.
#include "str_zif.h"

#include <cstdint>
#include <limits>

int END;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr std::int64_t kLongMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kLongMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kFractionLimit = 1'000'000'000;   // nine digits after the point

}  // namespace

int Kontrol_Zifr(const char* zifr, int Dl) {
    bool digit = false, sign = false, point = false;
    for (int i = 0; i < Dl && zifr[i] != '\0'; ++i) {
        const char c = zifr[i];
        if (c == ' ') continue;
        if (is_digit(c)) {
            digit = true;
        } else if (c == '+' || c == '-') {
            if (digit || sign) return 0;
            sign = true;
        } else if (c == '.') {
            if (point) return 0;
            point = true;
        } else {
            return 0;
        }
    }
    return 1;
}

Zifra::Zifra() : Znak(1), Zeloe(0), Chisl(0), Znam(1) {}

int Zifra::Perevod(const char* s, int Dl) {
    if (!Kontrol_Zifr(s, Dl)) return 0;
    std::int64_t znak = Znak, zeloe = Zeloe, chisl = Chisl, znam = Znam;
    int i = 0;
    for (; i < Dl && s[i] != '\0'; ++i) {
        const char c = s[i];
        if (c == '-') {
            znak = -znak;
        } else if (is_digit(c)) {
            zeloe = zeloe * 10 + (c - '0');
            // An integer part beyond the 32-bit field rejects the field.
            if (zeloe > kLongMax) return 0;
        } else if (c == '.') {
            ++i;
            break;
        }
    }
    for (; i < Dl && s[i] != '\0'; ++i) {
        const char c = s[i];
        if (c == ' ') continue;
        // Digits after the ninth are below the precision of the fields: dropped.
        if (znam >= kFractionLimit) continue;
        chisl = chisl * 10 + (c - '0');
        znam *= 10;
    }
    Znak = static_cast<std::int32_t>(znak);
    Zeloe = static_cast<std::int32_t>(zeloe);
    Chisl = static_cast<std::int32_t>(chisl);
    Znam = static_cast<std::int32_t>(znam);
    return 1;
}

namespace {

Zifra read_field(const char* g, int dl) {
    Zifra z;
    END = z.Perevod(g, dl);
    return z;
}

long double value_of(const Zifra& z) {
    return z.Znak * (static_cast<long double>(z.Zeloe) + static_cast<long double>(z.Chisl) / z.Znam);
}

}  // namespace

double SZD_(const char* g, int dl) { return static_cast<double>(value_of(read_field(g, dl))); }

float SZF_(const char* g, int dl) { return static_cast<float>(value_of(read_field(g, dl))); }

std::int32_t SZL_(const char* g, int dl) {
    const Zifra z = read_field(g, dl);
    return z.Znak * z.Zeloe;
}

int SZI_(const char* g, int dl) { return static_cast<std::int16_t>(SZL_(g, dl)); }

std::int32_t SZ_RK(const char* g, int dl) {
    const Zifra z = read_field(g, dl);
    const std::int64_t hundredths =
        z.Znak * (std::int64_t{z.Zeloe} * 100 + std::int64_t{z.Chisl} * 100 / z.Znam);
    // An amount beyond the 32-bit long is rejected like a field that is no number.
    if (hundredths > kLongMax || hundredths < kLongMin) {
        END = 0;
        return 0;
    }
    return static_cast<std::int32_t>(hundredths);
}
