// Text to number: a field of a given width read as a parsed number (Zifra)
// and yielded as a double, float, long, int or an amount in hundredths.
#pragma once

#include <cstdint>

// The success flag of the latest SZ reading: 1 valid, 0 rejected.
extern int END;

// 1 when the first Dl characters (or up to a terminator) are a valid number.
int Kontrol_Zifr(const char* zifr, int Dl);

class Zifra {
public:
    std::int32_t Znak;      // 1 or -1
    std::int32_t Zeloe;     // the integer part
    std::int32_t Chisl;     // the digits after the point, as a whole number
    std::int32_t Znam;      // 10 to the number of those digits

    Zifra();
    // Parses the field; 1 on success, 0 (the object unchanged) when rejected.
    int Perevod(const char* s, int Dl);
    std::int32_t Znak_() const { return Znak; }
    std::int32_t Zeloe_() const { return Zeloe; }
    std::int32_t Chisl_() const { return Chisl; }
    std::int32_t Znam_() const { return Znam; }
};

double SZD_(const char* g, int dl);         // Znak * (Zeloe + Chisl / Znam)
float SZF_(const char* g, int dl);          // the same as float
std::int32_t SZL_(const char* g, int dl);   // Znak * Zeloe
int SZI_(const char* g, int dl);            // Znak * Zeloe kept to 16 bits
std::int32_t SZ_RK(const char* g, int dl);  // the amount in hundredths
