// The tutor's reader on lessons of the input's own: the window filled from
// the lesson file, paged, its links followed and retraced, a program link's
// try-out, all through the tutor's own key loop. Whatever the lessons hold,
// the tutor writes nothing outside its test folder.
//
// Input: the number of keys and the keys (each byte one of the reader's
// keys), then, separated by byte 0x1A, the contents file, a lesson
// uroki/a.txt, an example program progr/a.c and its include file progr/a.h.
#include <cstring>
#include <iterator>
#include <string>

#include "harness.h"
#include "sovel.h"
#include "tutor.h"

namespace {

// Up, Down, PgUp, PgDn, Enter, Esc, F12, F1, F3, F4, F2 with its colour
// codes, Shift+F12 and Alt+F4.
constexpr std::string_view kKeys[] = {
    {"\0\x48", 2}, {"\0\x50", 2}, {"\0\x49", 2}, {"\0\x51", 2}, "\r", "\x1b", {"\0\x86", 2}, {"\0\x3b", 2},
    {"\0\x3d", 2}, {"\0\x3e", 2}, {"\0\x3c", 2}, "1", " ", "14", {"\0\x88", 2}, {"\0\x6b", 2},
};

std::string reader_keys(std::string_view bytes) {
    std::string keys;
    for (const char b : bytes) keys += kKeys[static_cast<std::uint8_t>(b) % std::size(kKeys)];
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::string keys = reader_keys(in.take(in.byte()));
    fuzz::scratch::clear();
    fuzz::tutor::reset();
    fuzz::tutor::install_data_files();
    for (const char* name : {"uroki/oglavl.txt", "uroki/a.txt", "progr/a.c", "progr/a.h"})
        fuzz::scratch::write(name, in.until('\x1A'));
    fuzz::scratch::write("test/.keep", "");
    const std::string before = fuzz::scratch::listing("test/");

    fuzz::run(keys, [] {
        Start();
        UR(1, 0);
        Cikl_Klaw();
    });
    if (fuzz::scratch::listing("test/") != before) fuzz::fail("the reader wrote outside its test folder");
    // The text fields inside the window and the stack, where the sanitizers
    // see no bounds of their own: each ends within its field.
    auto ended = [](const char* field, std::size_t size) { return strnlen(field, size) < size; };
    bool fields_ended = ended(LLL.S_File, sizeof LLL.S_File);
    for (const Stroka& line : LLL.Buf_Ist) fields_ended &= ended(line.s, sizeof line.s) && ended(line.dop_s, sizeof line.dop_s);
    for (const Stac_Str& place : St.SS) fields_ended &= ended(place.PS, sizeof place.PS);
    if (!fields_ended) fuzz::fail("a text field of the window or the stack runs past its end");
    return 0;
}

