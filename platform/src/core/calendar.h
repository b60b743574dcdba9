// A moment of the calendar as the key script writes it, to the millisecond in
// UTC: 2026-12-22T10:32:56.417 (the milliseconds may be left out).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc::detail {

// Milliseconds since 1970-01-01 00:00:00 UTC, written and read back.
std::string format_calendar(std::int64_t ms);
std::optional<std::int64_t> parse_calendar(std::string_view text);

}  // namespace pc::detail
