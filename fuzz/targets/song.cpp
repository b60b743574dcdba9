// The song file player: any text as the song file, played for a key
// character of the input; a key from the input ends the song.
//
// Input: the song's key character, the number of keys and the keys, the song file.
#include <string>

#include "harness.h"
#include "sound_.h"
#include "tutor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const char k = static_cast<char>(in.byte());
    const std::string keys(in.take(in.byte() % 4));
    fuzz::scratch::clear();
    fuzz::tutor::reset();
    fuzz::scratch::write("pesni.txt", in.rest());
    fuzz::run(keys, [k] { Pesnja("pesni.txt", k); });
    return 0;
}
