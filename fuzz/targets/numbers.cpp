// The tutor's number fields: the check, the parse and the SZ readers of a
// field of a given width, on a buffer of exactly the field's bytes and its
// terminator.
#include <cmath>
#include <string>

#include "harness.h"
#include "str_zif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const int Dl = static_cast<std::int8_t>(in.byte());
    const std::string text(in.rest());
    const char* g = text.c_str();

    const int valid = Kontrol_Zifr(g, Dl);
    Zifra z;
    const int parsed = z.Perevod(g, Dl);
    if (parsed && !valid) fuzz::fail("a field the check rejects was parsed");
    // A sign in the fraction counts as a digit of its own (".-5" is -0.25),
    // so only the fraction's digit count and the sign are bounded.
    if (parsed && (z.Znam_() <= 0 || z.Znam_() > 1'000'000'000 || (z.Znak_() != 1 && z.Znak_() != -1) || z.Zeloe_() < 0))
        fuzz::fail("a parsed field out of its ranges");

    const double d = SZD_(g, Dl);
    if (END != parsed || !std::isfinite(d)) fuzz::fail("SZD_ disagrees with the parse");
    SZF_(g, Dl);
    SZL_(g, Dl);
    SZI_(g, Dl);
    SZ_RK(g, Dl);
    return 0;
}
