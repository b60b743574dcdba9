// The fuzz targets' harness: a program's own code called again and again in
// one process, one input at a time, on the platform's model without a screen.
//
// Keys come from the input; a wait for a key with none left (blocking, an
// idle poll, or a timed wait of a minute or more), the program's designed
// exits (pc::quit) and the platform's own ends go back to the target, which
// then takes the next input. Shorter timed waits and pauses pass on a
// virtual clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fuzz {

// The front of an input, taken piece by piece; a piece past the end is empty.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t byte();
    std::string_view take(std::size_t n);
    // Up to the next `separator` (dropped), or all that is left.
    std::string_view until(char separator);
    std::string_view rest() { return take(rest_.size()); }
    bool empty() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// Runs `program` on a fresh text screen with `keys` queued: each byte a typed
// character, a 0 byte followed by a scan code an extended key. Returns the
// exit status when the program ended (124 when it waited for a key with none
// left), -1 when `program` returned.
int run(std::string_view keys, const std::function<void()>& program);

// A scratch folder of this process, the current directory while the target
// runs. clear() empties it; write() makes a file in it, folders included.
namespace scratch {
void clear();
void write(const std::string& path, std::string_view bytes);
// Every file and folder under the scratch folder but those under `except`,
// with its size, as "path size" lines.
std::string listing(std::string_view except = {});
}  // namespace scratch

// Ends the process as a crash, naming what went wrong: a finding.
[[noreturn]] void fail(std::string_view what);

}  // namespace fuzz
