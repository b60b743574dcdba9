/*
 * Whole scripts go through parse_key_script, and the tests compare the resulting items, calendar
 * time and error text with values written out by hand. Accepted scripts are checked for an empty
 * error before their items are read; refused ones are checked only for what the error says.
 * Several cases sit in pairs on either side of a limit, so a changed range shows up here.
 */
#include "headless/key_script.h"

#include <gtest/gtest.h>

namespace pc::detail {
namespace {

// Waits, snaps and closes are dropped, so tests check those through the items themselves.
std::vector<KeyCode> keys_of(const KeyScript& s) {
    std::vector<KeyCode> out;
    for (const auto& item : s.items)
        if (item.kind == ScriptItem::Kind::Key) out.push_back(item.code);
    return out;
}

TEST(KeyScript, EveryTokenKind) {
    // Scripts are UTF-8: the Cyrillic letter is spelled as its UTF-8 bytes.
    auto r = parse_key_script("1 \"2 \xD1\x8F\" Enter byte:0x00 wait:1500 snap:mid F12 ab");
    ASSERT_EQ(r.error, "");
    const auto& items = r.script.items;
    // Nine keys, one wait and one snap. The quoted space is a key while the spaces between tokens
    // are not, and the unquoted "ab" gives two keys.
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(keys_of(r.script),
              (std::vector<KeyCode>{typed_char('1'), typed_char('2'), key::Space, 0x00EF, key::Enter, 0x0000,
                                    named_key("F12").value(), typed_char('a'), typed_char('b')}));
    EXPECT_EQ(items[6].kind, ScriptItem::Kind::Wait);
    EXPECT_EQ(items[6].ms, 1500u);
    EXPECT_EQ(items[7].kind, ScriptItem::Kind::Snap);
    EXPECT_EQ(items[7].name, "mid");
}

TEST(KeyScript, QuotedTextKeepsSpacesAndEscapes) {
    auto r = parse_key_script(R"("a \"b\" c\\" wait:4294967295)");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(keys_of(r.script), (std::vector<KeyCode>{typed_char('a'), key::Space, typed_char('"'), typed_char('b'),
                                                       typed_char('"'), key::Space, typed_char('c'), typed_char('\\')}));
    EXPECT_EQ(r.script.items.back().ms, 4294967295u);   // the largest wait
}

TEST(KeyScript, ScanCodesAndTheEndsOfASession) {
    // Both endings give the same kind of item. The scan code becomes the high byte over a zero low
    // byte, 0x8d giving 0x8D00, and the prefix and digits may be in either case.
    for (const char* end : {"window:close", "input:end"}) {
        auto r = parse_key_script(std::string("scan:0x2D scan:0X8d wait:20 ") + end);
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(keys_of(r.script), (std::vector<KeyCode>{alt_letter('X'), 0x8D00}));
        EXPECT_EQ(r.script.items.back().kind, ScriptItem::Kind::Close) << end;
    }
}

TEST(KeyScript, CalendarHeadsTheScript) {
    struct Case {
        const char* script;
        std::int64_t ms;
    };
    // Milliseconds from the start of 1970 with no time zone applied: 2000-01-01 is 10957 days of
    // 86400000 ms, and half a second before 1970 is -500.
    for (const auto& c : {Case{"calendar:1970-01-01T00:00:00", 0},
                          Case{"calendar:2000-01-01T00:00:00.000 Enter", 946684800000},
                          Case{" calendar:2026-12-22T10:32:56.417\nwait:5 x", 1797935576417},
                          Case{"calendar:2024-02-29T23:59:59.999", 1709251199999},
                          Case{"calendar:1969-12-31T23:59:59.500", -500}}) {
        auto r = parse_key_script(c.script);
        ASSERT_EQ(r.error, "") << c.script;
        EXPECT_EQ(r.script.calendar_ms, c.ms) << c.script;
    }
    EXPECT_FALSE(parse_key_script("Enter").script.calendar_ms);
}

TEST(KeyScript, EmptyScriptHasNoItems) {
    auto r = parse_key_script("  \n\t ");
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.script.items.empty());
}

TEST(KeyScript, MalformedTokensAreRefusedByName) {
    // Near misses of valid tokens: 4294967296 is one past the largest wait, 0x100 one past a byte,
    // 2026 has no 29 February, and a fraction of a second needs three digits.
    for (const char* token : {"F13", "Shift+Q", "byte:0x100", "byte:12", "byte:0xZZ", "wait:abc", "wait:",
                              "snap:", "snap:../x", "snap:a/b", "Alt+", "\"unterminated", "\xE2\x82\xAC", "foo:bar",
                              "wait:4294967296", "\"a\\q\"", "\"\\n\"", "scan:0x100", "scan:45", "scan:",
                              "window:open", "window:", "input:", "input:start", "calendar:2026-12-22", "calendar:2026-02-29T00:00:00",
                              "calendar:2026-12-22T24:00:00", "calendar:2026-12-22T10:00:00.5",
                              "calendar:2026-12-22T10:00:00Z", "calendar:"}) {
        // The valid Enter in front makes sure that the error names the token at fault and not
        // merely the start of the script.
        auto r = parse_key_script(std::string("Enter ") + token);
        EXPECT_NE(r.error.find(token), std::string::npos) << token << " -> " << r.error;
    }
    // A calendar comes once, before everything else.
    for (const char* script : {"Enter calendar:2026-12-22T10:00:00", "wait:5 calendar:2026-12-22T10:00:00",
                               "calendar:2026-12-22T10:00:00 calendar:2026-12-22T10:00:00"})
        EXPECT_NE(parse_key_script(script).error.find("calendar comes once"), std::string::npos) << script;
}

}  // namespace
}  // namespace pc::detail
