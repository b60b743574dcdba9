/*
 * Turns the text of a key script into a list of items, in the order written. parse_key_script
 * splits the text at white space and takes quoted runs itself; a bare token goes to parse_token,
 * which tries the prefixed forms, then key names, and last plain text typed character by
 * character. Errors travel as strings, an empty one meaning success, and the first one stops the
 * parse.
 */
#include "key_script.h"

#include <cctype>
#include <charconv>

#include "core/calendar.h"
#include "core/cp866.h"

namespace pc::detail {
namespace {

// The cast matters: isspace is undefined for a negative char, which a UTF-8 byte can be.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Types each character of UTF-8 `text` as one key; false when a character has
// no code page 866 byte.
bool type_text(std::string_view text, std::vector<ScriptItem>& out) {
    // Keys are added as they are decoded, so those before a bad character stay in `out` on
    // failure.
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto code = next_utf8(text, pos);
        if (!code) return false;
        auto byte = unicode_to_cp866(*code);
        if (!byte) return false;
        out.push_back(ScriptItem::key(typed_char(*byte)));
    }
    return true;
}

std::optional<unsigned> parse_unsigned(std::string_view text, int base) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text has to be digits: "12x" stops early and is refused, as are an empty text and
    // a number too big for unsigned.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string bad(std::string_view token, std::string_view why) {
    return "key script: " + std::string(why) + ": '" + std::string(token) + "'";
}

// calendar:YYYY-MM-DDTHH:MM:SS[.mmm], the calendar in UTC when the script
// starts: only before every key, wait and snapshot, and once.
std::string parse_calendar_token(std::string_view token, KeyScript& script) {
    // `items` still being empty is what shows that no key, wait or snapshot came earlier.
    if (!script.items.empty() || script.calendar_ms)
        return bad(token, "calendar comes once, before every key, wait and snapshot");
    script.calendar_ms = parse_calendar(token.substr(9));
    if (!script.calendar_ms) return bad(token, "calendar must be YYYY-MM-DDTHH:MM:SS or YYYY-MM-DDTHH:MM:SS.mmm in UTC");
    return "";
}

// One bare token (not quoted). Returns an error text or "".
std::string parse_token(std::string_view token, KeyScript& script) {
    if (token.starts_with("calendar:")) return parse_calendar_token(token, script);
    auto& out = script.items;
    // byte:0xNN is a key with that character code and scan code 0; scan:0xNN
    // an extended key with that scan code (character code 0).
    for (auto [prefix, shift] : {std::pair{std::string_view{"byte:"}, 0}, std::pair{std::string_view{"scan:"}, 8}}) {
        if (!token.starts_with(prefix)) continue;
        auto hex = token.substr(prefix.size());
        const std::string range = std::string(prefix.substr(0, 4)) + " value must be 0x00 to 0xFF";
        if (!hex.starts_with("0x") && !hex.starts_with("0X")) return bad(token, range);
        // from_chars takes no "0x" in base 16, so the prefix is checked and cut off first.
        auto value = parse_unsigned(hex.substr(2), 16);
        if (!value || *value > 0xFF) return bad(token, range);
        // The scan code sits in the high byte: scan:0x3B becomes 0x3B00, while byte:0x41 stays
        // 0x0041.
        out.push_back(ScriptItem::key(static_cast<KeyCode>(*value << shift)));
        return "";
    }
    if (token == "window:close" || token == "input:end") {   // a closed window, the end of standard input
        out.push_back(ScriptItem::close());
        return "";
    }
    if (token.starts_with("wait:")) {
        auto ms = parse_unsigned(token.substr(5), 10);
        if (!ms) return bad(token, "wait needs a number of milliseconds");
        out.push_back(ScriptItem::wait(*ms));
        return "";
    }
    if (token.starts_with("snap:")) {
        auto name = token.substr(5);
        // With no slash in the set and no leading dot, a name can't lead to another folder or be
        // "..".
        const bool safe = !name.empty() && name.find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.") == std::string_view::npos
            && name[0] != '.';
        if (!safe) return bad(token, "snap name must be letters, digits, '_', '-' or '.'");
        out.push_back(ScriptItem::snap(std::string(name)));
        return "";
    }
    // Names are tried before text, so a word that is also a key name has to be quoted to be typed.
    if (auto code = named_key(token)) {
        out.push_back(ScriptItem::key(*code));
        return "";
    }
    // A word that looks like a key name but is none is a typo, not text to type.
    const bool looks_named = token.find('+') != std::string_view::npos || token.find(':') != std::string_view::npos
        || (token.size() >= 2 && token[0] == 'F' && std::isdigit(static_cast<unsigned char>(token[1])));
    // Text such as a+b, when it names no key, must be quoted too; a lone "F" is still typed.
    if (looks_named) return bad(token, "unknown key");
    if (!type_text(token, out)) return bad(token, "not code page 866 text");
    return "";
}

}  // namespace

// On an error the items parsed so far remain in the script, so callers must check `error` before
// using it.
ScriptResult parse_key_script(std::string_view text) {
    ScriptResult result;
    auto& items = result.script.items;
    std::size_t pos = 0;
    while (true) {
        while (pos < text.size() && is_space(text[pos])) ++pos;
        if (pos >= text.size()) break;
        if (text[pos] == '"') {
            std::string quoted;
            std::size_t end = pos + 1;
            bool bad_escape = false;
            for (; end < text.size() && text[end] != '"'; ++end) {
                // Stepping over the backslash here keeps an escaped quote from ending the loop. A
                // backslash that is the very last character is kept as it is, and the text then
                // fails as unterminated.
                if (text[end] == '\\' && end + 1 < text.size()) {
                    ++end;
                    bad_escape |= text[end] != '"' && text[end] != '\\';
                }
                quoted += text[end];
            }
            // This comes before the other checks because they quote the token up to its closing
            // quote, which must exist.
            if (end >= text.size()) {
                result.error = bad(text.substr(pos), "unterminated quote");
                return result;
            }
            if (bad_escape) {
                result.error = bad(text.substr(pos, end + 1 - pos), "only \\\" and \\\\ are escapes in quoted text");
                return result;
            }
            if (!type_text(quoted, items)) {
                result.error = bad(text.substr(pos, end + 1 - pos), "not code page 866 text");
                return result;
            }
            // Scanning resumes right after the closing quote, so a token may follow it without a
            // space. A quote inside a bare token opens nothing: ab"c d" splits at the space.
            pos = end + 1;
            continue;
        }
        std::size_t end = pos;
        while (end < text.size() && !is_space(text[end])) ++end;
        if (auto error = parse_token(text.substr(pos, end - pos), result.script); !error.empty()) {
            result.error = error;
            return result;
        }
        pos = end;
    }
    return result;
}

}  // namespace pc::detail
