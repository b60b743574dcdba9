// The terminal presenter's key decoder on the bytes a terminal may send: runs
// of bytes at times of their own, with waits that let a held Esc go.
#include <map>

#include "harness.h"
#include "terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    // A decoder for each Esc delay, made once: its table of sequences takes
    // long to build, and every input leaves it holding nothing.
    static std::map<unsigned, pc::detail::KeyDecoder> decoders;
    const unsigned delay = in.byte();
    pc::detail::KeyDecoder& decoder = decoders.try_emplace(delay, delay).first->second;
    std::vector<pc::detail::KeyCode> keys;
    std::uint64_t now = 0;
    while (!in.empty()) {
        // A run: its length, the milliseconds before it, its bytes.
        const std::size_t length = in.byte() % 16;
        now += in.byte();
        decoder.expire(now, keys);
        decoder.feed(in.take(length), now, keys);
    }
    // Once the held bytes are due, nothing stays held.
    if (const auto due = decoder.deadline()) decoder.expire(*due, keys);
    if (decoder.deadline()) fuzz::fail("bytes still held after their deadline");
    return 0;
}
