// The tutor's parameter file: any text as Sovel_ns.txt, read by Init_Param;
// the five values stay within their fields, and the paths made of them too.
#include <cstring>

#include "harness.h"
#include "sovel.h"
#include "tutor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::scratch::clear();
    fuzz::tutor::reset();
    fuzz::scratch::write(Sovel_ns_txt, std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::run("", Init_Param);
    for (const char* value : {Oglawlen, Textes, Progr_ist, Progr_test, MAIN_test}) {
        if (strnlen(value, 81) > 80) fuzz::fail("a parameter past its field");
        if (Path_of(value, value).size() > 80) fuzz::fail("a path past the path fields");
    }
    return 0;
}
