// Edge coverage for AFL++ from GCC's own instrumentation: every basic block
// compiled with -fsanitize-coverage=trace-pc calls this function, which
// counts the edge from the previous block to this one in AFL's shared map,
// as AFL's compilers do. AFL++'s runtime (afl-compiler-rt.o) maps the
// shared memory and runs the fork server and the persistent loop.
#include <cstdint>

extern "C" std::uint8_t* __afl_area_ptr;

namespace {
constexpr unsigned kMapBits = 16;   // AFL's default map of 64 KiB
thread_local std::uintptr_t previous = 0;
}  // namespace

extern "C" __attribute__((no_sanitize_address, no_sanitize_undefined)) void __sanitizer_cov_trace_pc() {
    const auto pc = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    // The block's address spread over the map's bits.
    const std::uintptr_t here = (pc * 0x9E3779B97F4A7C15ull) >> (64 - kMapBits);
    ++__afl_area_ptr[here ^ previous];
    previous = here >> 1;
}
