/*
 * Turns typed text into a storable float: decimal_prefix marks off the longest decimal prefix by
 * hand and gives strtod only that copy, then entry_value checks the range, narrows the number and
 * writes it unless it is zero.
 */
#include "entry.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

const char* digits(const char* p) {
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    return p;
}

}  // namespace

double decimal_prefix(const char* text) {
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    const char* whole = p;
    p = digits(p);
    bool any = p != whole;
    if (*p == '.') {
        const char* fraction = p + 1;
        const char* after = digits(fraction);
        if (any || after != fraction) p = after;
        any = any || after != fraction;
    }
    if (!any) return 0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        // Without exponent digits p stays before the e: "2e+" reads as 2.
        if (const char* after = digits(q); after != q) p = after;
    }
    return std::strtod(std::string(start, p).c_str(), nullptr);
}

bool entry_value(const char* text, float* value) {
    const double d = decimal_prefix(text);
    if (!(std::fabs(d) <= FLT_MAX)) return false;
    const auto v = static_cast<float>(d);
    // Tested after narrowing, so "1e-60", which becomes 0 as a float, is refused too.
    if (v == 0) return false;
    *value = v;
    return true;
}
