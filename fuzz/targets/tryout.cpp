// The program try-out: an example program of the input's own, its include
// directives rewritten into the test folder's main file and its included
// files copied beside it. Whatever the program and the link's name hold,
// nothing is written outside the test folder.
//
// Input, in parts separated by byte 0x1A: the link's name, the program
// progr/a.c, then pairs of an included file's name (under progr/) and its text.
#include <string>

#include "exper_code.h"
#include "harness.h"
#include "sovel.h"
#include "tutor.h"

namespace {

// What the harness may write: a plain name, no folder, not hidden.
bool plain_name(std::string_view name) {
    return !name.empty() && name.size() <= 40 && name[0] != '.' && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::string link(in.until('\x1A'));
    fuzz::scratch::clear();
    fuzz::tutor::reset();
    fuzz::tutor::install_data_files();
    fuzz::scratch::write("progr/a.c", in.until('\x1A'));
    while (!in.empty()) {
        const std::string_view name = in.until('\x1A');
        const std::string_view text = in.until('\x1A');
        if (plain_name(name)) fuzz::scratch::write("progr/" + std::string(name), text);
    }
    fuzz::scratch::write("test/.keep", "");
    const std::string before = fuzz::scratch::listing("test/");

    Kop(LLL.S_File, link);
    fuzz::run("", Exper_Code);
    if (fuzz::scratch::listing("test/") != before) fuzz::fail("the try-out wrote outside its test folder");
    return 0;
}
