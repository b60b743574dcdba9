// The headless presenter's key script: keys to type, waits and screen dumps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/keys.h"

namespace pc::detail {

struct ScriptItem {
    enum class Kind { Key, Wait, Snap, Close };
    Kind kind;
    KeyCode code = 0;    // Key
    unsigned ms = 0;     // Wait
    std::string name;    // Snap

    static ScriptItem key(KeyCode code) { return {Kind::Key, code, 0, {}}; }
    static ScriptItem wait(unsigned ms) { return {Kind::Wait, 0, ms, {}}; }
    static ScriptItem snap(std::string name) { return {Kind::Snap, 0, 0, std::move(name)}; }
    static ScriptItem close() { return {Kind::Close, 0, 0, {}}; }
};

struct KeyScript {
    std::vector<ScriptItem> items;
    // The calendar at the clock's start (calendar:, before every other token),
    // in milliseconds since the epoch; else the virtual clock's own start.
    std::optional<std::int64_t> calendar_ms;
};

// Parses the script; on a malformed token, returns the error text, which names it.
struct ScriptResult {
    KeyScript script;
    std::string error;
};
ScriptResult parse_key_script(std::string_view text);

}  // namespace pc::detail
