// Key codes as the keyboard gives them: scan code * 256 + character code.
// Extended keys have character code 0.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace pc::detail {

using KeyCode = std::uint16_t;

namespace key {
inline constexpr KeyCode Esc = 0x011B;
inline constexpr KeyCode Enter = 0x1C0D;
inline constexpr KeyCode Backspace = 0x0E08;
inline constexpr KeyCode Tab = 0x0F09;
inline constexpr KeyCode ShiftTab = 0x0F00;
inline constexpr KeyCode Space = 0x3920;
inline constexpr KeyCode Up = 0x4800;
inline constexpr KeyCode Down = 0x5000;
inline constexpr KeyCode Left = 0x4B00;
inline constexpr KeyCode Right = 0x4D00;
inline constexpr KeyCode PgUp = 0x4900;
inline constexpr KeyCode PgDn = 0x5100;
inline constexpr KeyCode Home = 0x4700;
inline constexpr KeyCode End = 0x4F00;
inline constexpr KeyCode Ins = 0x5200;
inline constexpr KeyCode Del = 0x5300;
}  // namespace key

enum class Modifier { None, Shift, Ctrl, Alt };

// F1..F12 with a modifier.
KeyCode function_key(int number, Modifier modifier = Modifier::None);
// Ctrl+letter, letter 'A'..'Z'.
KeyCode ctrl_letter(char letter);
// Alt+letter, letter 'a'..'z' or 'A'..'Z': the letter's scan code, no character.
KeyCode alt_letter(char letter);
// A typed character (code page 866 byte) with the scan code of its key on a US keyboard,
// or 0 for characters that have no key of their own there.
KeyCode typed_char(std::uint8_t ch);
// The names of the key script and of the key viewer: "Enter", "F5", "Shift+F12", "Ctrl+C"...
std::optional<KeyCode> named_key(std::string_view name);
// The key script's name of `code`, or nullopt for a key that has none.
std::optional<std::string> key_name(KeyCode code);

// Keys typed and not yet read. getch splits an extended key into 0 and its scan code.
class KeyQueue {
public:
    void push(KeyCode code) { keys_.push_back(code); }
    bool empty() const { return keys_.empty() && !pending_second_; }
    bool has_whole_key() const { return !keys_.empty(); }
    KeyCode peek() const { return keys_.front(); }
    KeyCode take();              // the whole key (bioskey)
    int take_char();             // getch: the character, or 0 and then the scan code
    bool second_half_due() const { return pending_second_.has_value(); }   // getch's scan code is next
    void clear() { keys_.clear(); pending_second_.reset(); }

private:
    std::deque<KeyCode> keys_;
    std::optional<std::uint8_t> pending_second_;
};

}  // namespace pc::detail
