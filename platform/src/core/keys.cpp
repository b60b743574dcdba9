#include "keys.h"

#include <array>
#include <charconv>
#include <string>

namespace pc::detail {
namespace {

// US keyboard rows: each character and its shifted form share the scan code.
struct KeyRow {
    std::uint8_t first_scan;
    std::string_view plain;
    std::string_view shifted;
};
constexpr std::array<KeyRow, 4> kRows = {{
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
}};

std::uint8_t scan_of(std::uint8_t ch) {
    for (const auto& row : kRows) {
        for (auto chars : {row.plain, row.shifted}) {
            if (auto at = chars.find(static_cast<char>(ch)); at != std::string_view::npos)
                return static_cast<std::uint8_t>(row.first_scan + at);
        }
    }
    return 0;
}

struct NamedKey {
    std::string_view name;
    KeyCode code;
};
constexpr std::array<NamedKey, 15> kNamed = {{
    {"Enter", key::Enter}, {"Esc", key::Esc}, {"Tab", key::Tab}, {"Backspace", key::Backspace},
    {"Space", key::Space}, {"Up", key::Up}, {"Down", key::Down}, {"Left", key::Left},
    {"Right", key::Right}, {"PgUp", key::PgUp}, {"PgDn", key::PgDn}, {"Home", key::Home},
    {"End", key::End}, {"Ins", key::Ins}, {"Del", key::Del},
}};

std::optional<int> parse_number(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

KeyCode function_key(int number, Modifier modifier) {
    // F1-F10 run from scan 0x3B (plain), 0x54 (shift), 0x5E (ctrl), 0x68 (alt);
    // F11 and F12 sit apart, from 0x85 in the order plain, shift, ctrl, alt.
    constexpr std::array<int, 4> kLow = {0x3B, 0x54, 0x5E, 0x68};
    const auto m = static_cast<int>(modifier);
    const int scan = number <= 10 ? kLow[m] + number - 1 : 0x85 + 2 * m + number - 11;
    return static_cast<KeyCode>(scan << 8);
}

KeyCode ctrl_letter(char letter) {
    const auto lower = static_cast<std::uint8_t>(letter - 'A' + 'a');
    return static_cast<KeyCode>(scan_of(lower) << 8 | (letter - 'A' + 1));
}

KeyCode alt_letter(char letter) { return static_cast<KeyCode>(scan_of(static_cast<std::uint8_t>(letter)) << 8); }

KeyCode typed_char(std::uint8_t ch) {
    switch (ch) {
    case '\r': return key::Enter;
    case 27: return key::Esc;
    case '\t': return key::Tab;
    case 8: return key::Backspace;
    case ' ': return key::Space;
    default: break;
    }
    if (ch >= 1 && ch <= 26) return ctrl_letter(static_cast<char>('A' + ch - 1));
    return static_cast<KeyCode>(scan_of(ch) << 8 | ch);
}

std::optional<KeyCode> named_key(std::string_view name) {
    for (const auto& named : kNamed)
        if (named.name == name) return named.code;
    Modifier modifier = Modifier::None;
    for (auto [prefix, m] : {std::pair{std::string_view{"Shift+"}, Modifier::Shift},
                             std::pair{std::string_view{"Ctrl+"}, Modifier::Ctrl},
                             std::pair{std::string_view{"Alt+"}, Modifier::Alt}}) {
        if (name.starts_with(prefix)) {
            modifier = m;
            name.remove_prefix(prefix.size());
            break;
        }
    }
    if (name.size() >= 2 && name[0] == 'F') {
        if (auto n = parse_number(name.substr(1)); n && *n >= 1 && *n <= 12) return function_key(*n, modifier);
        return std::nullopt;
    }
    if (modifier == Modifier::Ctrl && name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return ctrl_letter(name[0]);
    return std::nullopt;
}

std::optional<std::string> key_name(KeyCode code) {
    for (const auto& named : kNamed)
        if (named.code == code) return std::string(named.name);
    for (std::string prefix : {"", "Shift+", "Ctrl+", "Alt+"}) {
        for (int f = 1; f <= 12; ++f) {
            std::string name = prefix + "F" + std::to_string(f);
            if (named_key(name) == code) return name;
        }
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (ctrl_letter(letter) == code) return std::string("Ctrl+") + letter;
    return std::nullopt;
}

KeyCode KeyQueue::take() {
    const KeyCode code = keys_.front();
    keys_.pop_front();
    return code;
}

int KeyQueue::take_char() {
    if (pending_second_) {
        const int second = *pending_second_;
        pending_second_.reset();
        return second;
    }
    const KeyCode code = take();
    const int ch = code & 0xFF;
    if (ch == 0) pending_second_ = static_cast<std::uint8_t>(code >> 8);
    return ch;
}

}  // namespace pc::detail
