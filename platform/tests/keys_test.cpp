/*
 * Checks how keys become 16-bit codes, how the queue hands those codes out, and how code page 866
 * maps to Unicode and back. Named keys and typed characters both give a scan code in the high byte
 * and a character in the low byte. The queue tests push such codes and read them back one char at
 * a time. The last test uses no queue and works on the conversions alone.
 */
#include "core/keys.h"

#include <gtest/gtest.h>

#include "core/cp866.h"

namespace pc::detail {
namespace {

TEST(KeyCodes, NamedKeysGiveTheKeyboardCodes) {
    // Esc is 283 = 0x011B, scan code 1 and character 27; F1 is 15104 = 59 << 8, with no character.
    const std::pair<const char*, int> cases[] = {
        {"Esc", 283},      {"Enter", 7181},   {"F1", 15104},      {"F8", 16896},   {"F10", 17408},
        {"Up", 18432},     {"Down", 20480},   {"Left", 19200},    {"Right", 19712}, {"PgUp", 73 << 8},
        {"PgDn", 81 << 8}, {"F12", 134 << 8}, {"Shift+F12", 136 << 8}, {"Alt+F4", 107 << 8},
        {"F11", 133 << 8}, {"Ctrl+F1", 0x5E00}, {"Shift+F1", 0x5400}, {"Alt+F12", 0x8C00},
        {"Ctrl+A", 0x1E01}, {"Ctrl+C", 0x2E03}, {"Ctrl+Z", 0x2C1A}, {"Backspace", 0x0E08},
    };
    for (auto [name, code] : cases) {
        auto got = named_key(name);
        ASSERT_TRUE(got) << name;
        EXPECT_EQ(*got, code) << name;
    }
    // Case matters: "Enter" and "Ctrl+A" are keys, "enter" and "Ctrl+a" are not.
    for (const char* bad : {"F0", "F13", "Shift+X", "enter", "Ctrl+a", "Meta+F1"}) EXPECT_FALSE(named_key(bad)) << bad;
}

TEST(KeyCodes, TypedCharactersCarryTheirScanCode) {
    EXPECT_EQ(typed_char('1'), 0x0231);
    EXPECT_EQ(typed_char('a'), 0x1E61);
    EXPECT_EQ(typed_char('A'), 0x1E41);
    EXPECT_EQ(typed_char('\r'), 7181);
    EXPECT_EQ(typed_char(0xEF), 0x00EF);   // a Cyrillic letter: no US key
}

TEST(KeyQueue, GetchSplitsExtendedKeysIntoZeroAndCode) {
    KeyQueue q;
    q.push(named_key("F1").value());
    q.push(typed_char('x'));
    q.push(named_key("Shift+F12").value());
    EXPECT_EQ(q.take_char(), 0);
    EXPECT_FALSE(q.empty());
    // 59 is the high byte of 15104, held back until the 0 was read.
    EXPECT_EQ(q.take_char(), 59);
    EXPECT_EQ(q.take_char(), 'x');
    EXPECT_EQ(q.take_char(), 0);
    EXPECT_EQ(q.take_char(), 136);
    EXPECT_TRUE(q.empty());
}

TEST(KeyQueue, CyrillicLetterIsNotAnExtendedKey) {
    KeyQueue q;
    // 0x00E0 has its character in the low byte, so one read takes it whole.
    q.push(typed_char(0xE0));   // 'р' in code page 866
    EXPECT_EQ(q.take_char(), 0xE0);
    EXPECT_TRUE(q.empty());
}

TEST(Cp866, RoundTripsThroughUnicode) {
    for (int b = 1; b < 256; ++b) {
        const char32_t u = cp866_to_unicode(static_cast<std::uint8_t>(b));
        if (b < 0x20 || b == 0x7F) continue;   // symbols on screen; typed, they stay control characters
        EXPECT_EQ(unicode_to_cp866(u), b) << b;
    }
    EXPECT_EQ(cp866_to_unicode(0xC9), 0x2554u);   // double top-left corner
    EXPECT_EQ(cp866_to_unicode(0x1E), 0x25B2u);   // the up triangle glyph
    EXPECT_EQ(cp866_to_utf8("\x80\xEF"), "\xD0\x90\xD1\x8F");   // А я
    EXPECT_FALSE(unicode_to_cp866(0x20AC));                        // the euro sign
}

}  // namespace
}  // namespace pc::detail
