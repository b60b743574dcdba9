// Small text services of the tutor.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

// Copies a text into a fixed field, cut to the field's size.
template <std::size_t N>
void Kop(char (&to)[N], std::string_view from) {
    const std::size_t n = std::min(from.size(), N - 1);
    std::copy_n(from.data(), n, to);   // an empty text may have no data at all
    to[n] = 0;
}

// Pads or cuts the text a to N - 1 characters (it ends at its terminator or
// newline); a must have room for N characters.
void Dob_do_N(char* a, int N);

// The value 0-15 of a hexadecimal digit "0"-"9", "A"-"F"; anything else shows
// a message, waits for a key and gives 0.
int Preob_16_10_(char ccc);
