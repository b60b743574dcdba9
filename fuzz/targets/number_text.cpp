// The tutor's number-to-text worker and its forms: any number, field width,
// decimals and grouping, into a field of exactly the width asked for. The
// too-narrow question takes its answer from the input's keys; the too-large
// message and the answer Q end the program, which comes back here.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "zif_str.h"

namespace {

struct Case {
    double value;
    int width;
    int decimals;
    int grouping;
};

// The field and the guard bytes after its terminator, which no form may touch.
constexpr std::size_t kGuard = 8;

void check_field(const std::vector<char>& field, int width) {
    const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    if (std::strlen(field.data()) != w) fuzz::fail("a field not of its width");
    for (std::size_t k = w + 1; k < field.size(); ++k)
        if (field[k] != '#') fuzz::fail("a write past the field");
}

// The value as a float, as the float forms take it: infinite past the floats.
float single(double v) { return std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : static_cast<float>(v * 1e300 * 1e300); }

// The value as a whole number of 32 bits, as the long and int forms take it.
long whole(double v) { return std::isfinite(v) ? static_cast<long>(std::fmod(std::trunc(v), 2147483648.0)) : 0; }

void write_forms(const Case& c, std::string_view keys) {
    using Form = void (*)(const Case&, char*);
    const Form forms[] = {
        [](const Case& c, char* rez) { ZS_(c.value, rez, c.width, c.decimals, c.grouping); },
        [](const Case& c, char* rez) { ZS_(single(c.value), rez, c.width, c.decimals, c.grouping); },
        [](const Case& c, char* rez) { ZS_(whole(c.value), rez, c.width, c.grouping); },
        [](const Case& c, char* rez) { ZS_(static_cast<int>(whole(c.value)), rez, c.width, c.grouping); },
        [](const Case& c, char* rez) { ZS_L_rub_kop(whole(c.value), rez, c.width, c.grouping); },
    };
    for (const Form form : forms) {
        std::vector<char> field(static_cast<std::size_t>(std::max(c.width, 0)) + 1 + kGuard, '#');
        if (fuzz::run(keys, [&] { form(c, field.data()); }) == -1) check_field(field, c.width);
    }
    // The forms without a buffer write into the global field of 31 characters.
    fuzz::run(keys, [&] { ZS_(c.value, c.width, c.decimals, c.grouping); });
    fuzz::run(keys, [&] { ZS_(whole(c.value), c.width, c.grouping); });
    if (std::strlen(GLOBAL_CHAR_MASS) >= sizeof GLOBAL_CHAR_MASS) fuzz::fail("the global field overran");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    Case c{};
    const std::string_view bits = in.take(sizeof c.value);
    if (bits.size() != sizeof c.value) return 0;
    std::memcpy(&c.value, bits.data(), sizeof c.value);
    // Widths past the screen's 80 columns say nothing new.
    c.width = static_cast<std::int8_t>(in.byte()) % 100;
    c.decimals = static_cast<std::int8_t>(in.byte()) % 24;
    c.grouping = in.byte() % 2;
    write_forms(c, in.rest());
    return 0;
}
