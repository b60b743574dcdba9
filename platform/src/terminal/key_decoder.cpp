#include "key_decoder.h"

#include <array>
#include <utility>

#include "core/cp866.h"

namespace pc::detail {
namespace {

constexpr char kEsc = '\x1b';

KeyCode scan_only(std::uint8_t scan) { return static_cast<KeyCode>(scan << 8); }

// The editing and cursor keys: how xterm names them in its modified forms
// (CSI 1;m A for the letter keys, CSI n;m ~ for the numbered ones), their code,
// and the scan codes the keyboard gives them with Ctrl and with Alt. With Shift
// they give their plain code.
struct EditingKey {
    char letter;   // final byte of CSI 1;m X, or 0
    int number;    // n of CSI n;m ~, or 0
    KeyCode plain;
    std::uint8_t ctrl_scan;
    std::uint8_t alt_scan;
};
constexpr std::array<EditingKey, 10> kEditingKeys = {{
    {'A', 0, key::Up, 0x8D, 0x98},
    {'B', 0, key::Down, 0x91, 0xA0},
    {'C', 0, key::Right, 0x74, 0x9D},
    {'D', 0, key::Left, 0x73, 0x9B},
    {'H', 0, key::Home, 0x77, 0x97},
    {'F', 0, key::End, 0x75, 0x9F},
    {0, 2, key::Ins, 0x92, 0xA2},
    {0, 3, key::Del, 0x93, 0xA3},
    {0, 5, key::PgUp, 0x84, 0x99},
    {0, 6, key::PgDn, 0x76, 0xA1},
}};

KeyCode with_modifier(const EditingKey& k, Modifier m) {
    switch (m) {
    case Modifier::Ctrl: return scan_only(k.ctrl_scan);
    case Modifier::Alt: return scan_only(k.alt_scan);
    default: return k.plain;
    }
}

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4). The keyboard knows
// one modifier per key and looks at Alt first, then Ctrl, then Shift.
constexpr std::array<std::pair<int, Modifier>, 7> kXtermModifiers = {{
    {2, Modifier::Shift}, {3, Modifier::Alt}, {4, Modifier::Alt}, {5, Modifier::Ctrl},
    {6, Modifier::Ctrl}, {7, Modifier::Alt}, {8, Modifier::Alt},
}};

// F1..F12 in the numbered form CSI n ~ of the VT220, which rxvt, the Linux
// console and xterm (from F5 on) send.
constexpr std::array<int, 12> kFunctionNumbers = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};

using Rows = std::vector<std::pair<std::string, KeyCode>>;

std::string csi(std::string_view body) { return std::string("\x1b[") + std::string(body); }
std::string ss3(std::string_view body) { return std::string("\x1bO") + std::string(body); }

void add_plain_keys(Rows& rows) {
    for (const auto& k : kEditingKeys) {
        if (k.letter) {
            rows.emplace_back(csi(std::string(1, k.letter)), k.plain);
            rows.emplace_back(ss3(std::string(1, k.letter)), k.plain);   // keypad transmit mode
        } else {
            rows.emplace_back(csi(std::to_string(k.number) + "~"), k.plain);
        }
    }
    // Home and End as the VT220 (tmux, screen, the Linux console) and rxvt send them.
    rows.emplace_back(csi("1~"), key::Home);
    rows.emplace_back(csi("4~"), key::End);
    rows.emplace_back(csi("7~"), key::Home);
    rows.emplace_back(csi("8~"), key::End);
    rows.emplace_back(csi("Z"), key::ShiftTab);
    // The numeric keypad in keypad transmit mode sends SS3 and a letter.
    constexpr std::string_view kKeypadLetters = "jklmnopqrstuvwxyX";
    constexpr std::string_view kKeypadChars = "*+,-./0123456789=";
    for (std::size_t i = 0; i < kKeypadLetters.size(); ++i)
        rows.emplace_back(ss3(kKeypadLetters.substr(i, 1)), typed_char(static_cast<std::uint8_t>(kKeypadChars[i])));
    rows.emplace_back(ss3("M"), key::Enter);
}

void add_modified_editing_keys(Rows& rows) {
    for (const auto& k : kEditingKeys) {
        for (auto [param, modifier] : kXtermModifiers) {
            const std::string p = std::to_string(param);
            const std::string body = k.letter ? "1;" + p + k.letter : std::to_string(k.number) + ";" + p + "~";
            rows.emplace_back(csi(body), with_modifier(k, modifier));
        }
    }
}

// The plain forms of F`f`: the VT220's numbered one, xterm's SS3 one for F1-F4,
// the Linux console's for F1-F5.
std::vector<std::string> plain_function_key(int f) {
    std::vector<std::string> forms = {csi(std::to_string(kFunctionNumbers[f - 1]) + "~")};
    if (f <= 4) forms.push_back(ss3(std::string(1, "PQRS"[f - 1])));
    if (f <= 5) forms.push_back(csi(std::string("[") + static_cast<char>('A' + f - 1)));
    return forms;
}

// Each plain form also comes after an Esc as Alt with the key: rxvt's Alt, and
// Esc pressed just before the key where the desktop keeps Alt+F4 for itself.
void add_function_keys(Rows& rows) {
    constexpr std::string_view kPqrs = "PQRS";
    for (int f = 1; f <= 12; ++f) {
        for (const auto& form : plain_function_key(f)) {
            rows.emplace_back(form, function_key(f));
            rows.emplace_back(std::string(1, kEsc) + form, function_key(f, Modifier::Alt));
        }
        const std::string number = std::to_string(kFunctionNumbers[f - 1]);
        for (auto [param, modifier] : kXtermModifiers) {
            const std::string p = std::to_string(param);
            if (f <= 4) {
                rows.emplace_back(csi("1;" + p + kPqrs[f - 1]), function_key(f, modifier));
                rows.emplace_back(ss3(p + kPqrs[f - 1]), function_key(f, modifier));   // older xterm, konsole
            } else {
                rows.emplace_back(csi(number + ";" + p + "~"), function_key(f, modifier));
            }
        }
    }
}

// rxvt marks Shift with '$' and Ctrl with '^' in place of '~'. rxvt and the Linux console send Shift+F3 to
// Shift+F10 as the VT220's F13 to F20 (Shift+F1 and Shift+F2 come as F11 and F12).
void add_rxvt_and_console_keys(Rows& rows) {
    constexpr std::string_view kArrows = "abcd";
    constexpr std::array<KeyCode, 4> kArrowKeys = {key::Up, key::Down, key::Right, key::Left};
    for (std::size_t i = 0; i < kArrows.size(); ++i) {
        rows.emplace_back(csi(kArrows.substr(i, 1)), kArrowKeys[i]);                  // Shift+arrow
        rows.emplace_back(ss3(kArrows.substr(i, 1)), with_modifier(kEditingKeys[i], Modifier::Ctrl));
    }
    for (const auto& k : kEditingKeys) {
        if (!k.number) continue;
        rows.emplace_back(csi(std::to_string(k.number) + "$"), k.plain);
        rows.emplace_back(csi(std::to_string(k.number) + "^"), with_modifier(k, Modifier::Ctrl));
    }
    rows.emplace_back(csi("7$"), key::Home);
    rows.emplace_back(csi("8$"), key::End);
    rows.emplace_back(csi("7^"), with_modifier(kEditingKeys[4], Modifier::Ctrl));
    rows.emplace_back(csi("8^"), with_modifier(kEditingKeys[5], Modifier::Ctrl));

    constexpr std::array<int, 8> kShiftedNumbers = {25, 26, 28, 29, 31, 32, 33, 34};   // Shift+F3..F10
    for (int f = 3; f <= 10; ++f)
        rows.emplace_back(csi(std::to_string(kShiftedNumbers[f - 3]) + "~"), function_key(f, Modifier::Shift));
    for (int f = 1; f <= 12; ++f) {
        const std::string number = std::to_string(kFunctionNumbers[f - 1]);
        rows.emplace_back(csi(number + "^"), function_key(f, Modifier::Ctrl));
        if (f >= 11) rows.emplace_back(csi(number + "$"), function_key(f, Modifier::Shift));
    }
}

Rows builtin_rows() {
    Rows rows;
    add_plain_keys(rows);
    add_modified_editing_keys(rows);
    add_function_keys(rows);
    add_rxvt_and_console_keys(rows);
    return rows;
}

// A lone byte below 0x80: Del (0x7F), which most terminals send for Backspace,
// is Backspace; NUL (Ctrl+Space, Ctrl+2) has the code of Ctrl+2.
KeyCode single_byte(std::uint8_t byte) {
    if (byte == 0x7F) return key::Backspace;
    if (byte == 0) return scan_only(0x03);
    return typed_char(byte);
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// No key's control sequence is longer: one that runs on past this without
// its final byte is no key, and is dropped without waiting for its end (each
// byte held is looked at again with every byte that comes).
constexpr std::size_t kLongestSequence = 32;

// How far `bytes` (Esc, '[', ...) is a control sequence: ECMA-48's parameter
// bytes, then intermediate bytes, then one final byte.
enum class Csi { Malformed, Incomplete, Complete };
Csi csi_state(std::string_view bytes, std::size_t& length) {
    std::size_t i = 2;
    while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;
    if (i == bytes.size()) return Csi::Incomplete;
    if (bytes[i] < 0x40 || bytes[i] > 0x7E) return Csi::Malformed;
    length = i + 1;
    return Csi::Complete;
}

}  // namespace

KeyDecoder::KeyDecoder(unsigned esc_delay_ms) : esc_delay_ms_(esc_delay_ms) {
    for (auto& [sequence, code] : builtin_rows()) sequences_[std::move(sequence)] = code;
}

void KeyDecoder::define(std::string_view sequence, KeyCode code) {
    if (sequence.size() >= 2 && sequence[0] == kEsc) sequences_[std::string(sequence)] = code;
}

void KeyDecoder::feed(std::string_view bytes, std::uint64_t now_ms, std::vector<KeyCode>& keys) {
    expire(now_ms, keys);   // what was held has waited long enough before these bytes came
    for (char byte : bytes) {
        pending_ += byte;
        resolve(keys, false);
    }
    last_byte_ms_ = now_ms;
}

std::optional<std::uint64_t> KeyDecoder::deadline() const {
    if (pending_.empty()) return std::nullopt;
    return last_byte_ms_ + esc_delay_ms_;
}

void KeyDecoder::expire(std::uint64_t now_ms, std::vector<KeyCode>& keys) {
    if (const auto due = deadline(); due && now_ms >= *due) resolve(keys, true);
}

KeyDecoder::Match KeyDecoder::match(std::string_view bytes, KeyCode& code) const {
    auto it = sequences_.lower_bound(bytes);
    const bool exact = it != sequences_.end() && it->first == bytes;
    if (exact) {
        code = it->second;
        ++it;
    }
    // The sequences that begin with `bytes` sort right after it.
    const bool prefix = it != sequences_.end() && std::string_view(it->first).starts_with(bytes);
    if (exact) return prefix ? Match::ExactAndPrefix : Match::Exact;
    return prefix ? Match::Prefix : Match::None;
}

// Takes whole keys off the front of the held bytes; `timed_out`: no more bytes
// will complete them.
void KeyDecoder::resolve(std::vector<KeyCode>& keys, bool timed_out) {
    while (!pending_.empty()) {
        const auto lead = static_cast<std::uint8_t>(pending_[0]);
        std::size_t used = 1;
        if (lead == static_cast<std::uint8_t>(kEsc)) used = take_escape(keys, timed_out);
        else if (lead >= 0x80) used = take_utf8(keys, timed_out);
        else keys.push_back(single_byte(lead));
        if (used == 0) return;   // wait for more
        pending_.erase(0, used);
    }
}

std::size_t KeyDecoder::take_escape(std::vector<KeyCode>& keys, bool timed_out) {
    KeyCode code = 0;
    switch (match(pending_, code)) {
    case Match::Exact:
        keys.push_back(code);
        return pending_.size();
    case Match::ExactAndPrefix:
        if (!timed_out) return 0;
        keys.push_back(code);
        return pending_.size();
    case Match::Prefix:
        if (!timed_out) return 0;
        break;
    case Match::None: break;
    }
    return take_unknown_escape(keys, timed_out);
}

// An Esc that begins no sequence we know. A control sequence of some key we
// don't know is dropped whole, so that its bytes don't arrive as typed
// characters; Esc and a letter is Alt with that letter; otherwise Esc was
// pressed alone and what follows it is read afresh.
std::size_t KeyDecoder::take_unknown_escape(std::vector<KeyCode>& keys, bool timed_out) const {
    const std::string_view held = pending_;
    if (held.size() >= 3 && (held[1] == '[' || held[1] == 'O')) {
        if (held[1] == 'O') return 3;
        std::size_t length = 0;
        switch (csi_state(held, length)) {
        case Csi::Complete: return length;
        case Csi::Incomplete: return timed_out || held.size() > kLongestSequence ? held.size() : 0;
        case Csi::Malformed: break;
        }
    }
    if (held.size() >= 2 && is_letter(held[1])) {
        keys.push_back(alt_letter(held[1]));
        return 2;
    }
    keys.push_back(key::Esc);
    return 1;
}

// A character typed in UTF-8 becomes its code page 866 byte; one that code
// page 866 lacks, or a malformed one, is dropped.
std::size_t KeyDecoder::take_utf8(std::vector<KeyCode>& keys, bool timed_out) const {
    const std::size_t length = utf8_length(static_cast<std::uint8_t>(pending_[0]));
    if (length == 0) return 1;
    for (std::size_t i = 1; i < pending_.size() && i < length; ++i)
        if ((static_cast<std::uint8_t>(pending_[i]) & 0xC0) != 0x80) return 1;
    if (pending_.size() < length) return timed_out ? pending_.size() : 0;
    std::size_t pos = 0;
    if (const auto code = next_utf8(std::string_view(pending_).substr(0, length), pos))
        if (const auto byte = unicode_to_cp866(*code)) keys.push_back(typed_char(*byte));
    return length;
}

}  // namespace pc::detail
