// Conversion between code page 866 bytes and Unicode, used only at the edges:
// presenters showing cells, dumps, and typed or scripted characters coming in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc::detail {

char32_t cp866_to_unicode(std::uint8_t byte);
std::optional<std::uint8_t> unicode_to_cp866(char32_t code);

void append_utf8(std::string& out, char32_t code);
std::string cp866_to_utf8(std::string_view bytes);
// How many bytes a UTF-8 character starting with `lead` has; 0 for a byte no
// character starts with.
std::size_t utf8_length(unsigned char lead);
// Decodes the character at `pos` and moves past it; nullopt on malformed input.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& pos);

}  // namespace pc::detail
