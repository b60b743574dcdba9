#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace pc::detail {
namespace {

using Keys = std::vector<KeyCode>;

KeyCode named(const char* name) { return named_key(name).value(); }

// Text as a terminal sends it: UTF-8, whatever the narrow literals' code page.
std::string utf8(std::u8string_view text) { return {text.begin(), text.end()}; }

// The keys `bytes` give when they come at once, before any Esc delay has passed.
Keys at_once(std::string_view bytes, KeyDecoder decoder = KeyDecoder{}) {
    Keys keys;
    decoder.feed(bytes, 1000, keys);
    return keys;
}

// ... and once nothing more came.
Keys settled(std::string_view bytes) {
    KeyDecoder decoder;
    Keys keys;
    decoder.feed(bytes, 1000, keys);
    if (auto due = decoder.deadline()) decoder.expire(*due, keys);
    return keys;
}

struct Row {
    std::string bytes;
    KeyCode code;
};

void expect_rows(const std::vector<Row>& rows) {
    for (const auto& row : rows) EXPECT_EQ(at_once(row.bytes), Keys{row.code}) << testing::PrintToString(row.bytes);
}

constexpr KeyCode kCtrlLeft = 0x7300, kCtrlRight = 0x7400, kCtrlPgUp = 0x8400, kCtrlHome = 0x7700;
constexpr KeyCode kAltUp = 0x9800, kShiftTab = 0x0F00;

TEST(KeyDecoder, XtermFamily) {
    expect_rows({
        {"\x1bOP", named("F1")},        {"\x1bOS", named("F4")},           {"\x1b[15~", named("F5")},
        {"\x1b[21~", named("F10")},     {"\x1b[23~", named("F11")},        {"\x1b[24~", named("F12")},
        {"\x1b[24;2~", named("Shift+F12")}, {"\x1b[1;3S", named("Alt+F4")}, {"\x1b[1;2P", named("Shift+F1")},
        {"\x1b[15;5~", named("Ctrl+F5")},
        {"\x1b[1;4S", named("Alt+F4")},     // Alt+Shift: the keyboard looks at Alt first
        {"\x1bO2P", named("Shift+F1")},     // older xterm and konsole put the modifier after SS3
        {"\x1b[A", key::Up},   {"\x1b[B", key::Down}, {"\x1b[C", key::Right}, {"\x1b[D", key::Left},
        {"\x1bOA", key::Up},   {"\x1bOD", key::Left},   // keypad transmit mode, which ncurses turns on
        {"\x1b[H", key::Home}, {"\x1bOF", key::End},  {"\x1b[2~", key::Ins},  {"\x1b[3~", key::Del},
        {"\x1b[5~", key::PgUp}, {"\x1b[6~", key::PgDn},
        {"\x1b[1;5D", kCtrlLeft}, {"\x1b[1;5C", kCtrlRight}, {"\x1b[1;3A", kAltUp}, {"\x1b[5;5~", kCtrlPgUp},
        {"\x1b[1;2A", key::Up},   // Shift+Up is Up
        {"\x1b[Z", kShiftTab},
        {"\x1bOM", key::Enter},   // keypad Enter
        {"\x1bOp", typed_char('0')}, {"\x1bOk", typed_char('+')},   // keypad digits in application mode
    });
}

// tmux sends Home and End as the VT220 did whatever TERM says; screen's
// description names them so too.
TEST(KeyDecoder, TmuxAndScreen) {
    expect_rows({{"\x1b[1~", key::Home}, {"\x1b[4~", key::End}, {"\x1b[24;2~", named("Shift+F12")}});
}

TEST(KeyDecoder, RxvtFamily) {
    expect_rows({
        {"\x1b[11~", named("F1")}, {"\x1b[14~", named("F4")},
        {"\x1b[24$", named("Shift+F12")},          // '$' marks Shift
        {"\x1b[11^", named("Ctrl+F1")},            // '^' marks Ctrl
        {"\x1b\x1b[14~", named("Alt+F4")},         // Alt is an Esc before the plain key
        {"\x1b[25~", named("Shift+F3")}, {"\x1b[34~", named("Shift+F10")},
        {"\x1b[7~", key::Home}, {"\x1b[8~", key::End}, {"\x1b[7^", kCtrlHome},
        {"\x1b[a", key::Up}, {"\x1bOd", kCtrlLeft}, {"\x1b[5^", kCtrlPgUp},
    });
}

TEST(KeyDecoder, LinuxConsole) {
    expect_rows({
        {"\x1b[[A", named("F1")}, {"\x1b[[E", named("F5")}, {"\x1b[17~", named("F6")},
        {"\x1b[1~", key::Home}, {"\x1b[4~", key::End},
        {"\x1b[25~", named("Shift+F3")},   // Shift+F1 and Shift+F2 come as F11 and F12
    });
}

TEST(KeyDecoder, SingleBytesAndTypedText) {
    expect_rows({
        {"\r", key::Enter}, {"\x7f", key::Backspace}, {"\b", key::Backspace}, {"\t", key::Tab},
        {"a", typed_char('a')}, {"\x01", named("Ctrl+A")},
        {"\n", named("Ctrl+J")},   // Enter is 13: the terminal no longer turns it into 10
        {utf8(u8"я"), 0x00EF}, {utf8(u8"Ж"), 0x0086}, {utf8(u8"ё"), 0x00F1}, {utf8(u8"╔"), 0x00C9},
    });
    EXPECT_EQ(at_once(std::string("\0", 1)), Keys{0x0300});   // Ctrl+Space: the code of Ctrl+2
    EXPECT_EQ(at_once("x\x1b[Ay"), (Keys{typed_char('x'), key::Up, typed_char('y')}));
    EXPECT_EQ(at_once("\x1b[A\x1b[B\x1bOP"), (Keys{key::Up, key::Down, named("F1")}));
    EXPECT_EQ(at_once("\x1bx"), Keys{0x2D00});   // Alt+X: the letter's scan code alone
}

TEST(KeyDecoder, UnknownAndMalformedInputIsDropped) {
    const std::vector<std::pair<std::string, Keys>> cases = {
        {"\x1b[99~a", {typed_char('a')}},       // a key we don't know: no stray characters
        {"\x1b[1;9Za", {typed_char('a')}},
        {"\x1bOza", {typed_char('a')}},
        {"\xd1x", {typed_char('x')}},           // a UTF-8 lead byte without its continuation
        {"\x8fx", {typed_char('x')}},           // a continuation byte alone
        {utf8(u8"€x"), {typed_char('x')}},              // not in code page 866
    };
    for (const auto& [bytes, keys] : cases) EXPECT_EQ(settled(bytes), keys) << testing::PrintToString(bytes);
    EXPECT_EQ(settled("\xd1"), Keys{});           // cut short
    EXPECT_EQ(settled("\x1b[1;5"), Keys{});       // a sequence cut short
    // A sequence longer than any key's is no key: dropped before its end comes.
    KeyDecoder decoder;
    Keys keys;
    decoder.feed("\x1b[" + std::string(31, ';'), 1000, keys);
    EXPECT_FALSE(decoder.deadline());
    EXPECT_EQ(at_once("\x1b[" + std::string(31, ';') + "x"), Keys{typed_char('x')});
}

TEST(KeyDecoder, EscAloneAnswersAtItsDelay) {
    KeyDecoder decoder;
    Keys keys;
    decoder.feed("\x1b", 100, keys);
    ASSERT_EQ(decoder.deadline(), 100u + KeyDecoder::kDefaultEscDelayMs);
    decoder.expire(100 + KeyDecoder::kDefaultEscDelayMs - 1, keys);
    EXPECT_EQ(keys, Keys{});
    decoder.expire(100 + KeyDecoder::kDefaultEscDelayMs, keys);
    EXPECT_EQ(keys, Keys{key::Esc});
    EXPECT_FALSE(decoder.deadline());
}

// A sequence whose rest comes within the delay is one key; after it, Esc was
// pressed alone and the rest is typed text.
TEST(KeyDecoder, SequenceSplitAcrossReadsAtTheEdgeOfTheDelay) {
    const unsigned delay = KeyDecoder::kDefaultEscDelayMs;
    const std::vector<std::pair<unsigned, Keys>> cases = {
        {delay - 1, {key::Up}},
        {delay, {key::Esc, typed_char('['), typed_char('A')}},
    };
    for (const auto& [gap, expected] : cases) {
        KeyDecoder decoder;
        Keys keys;
        decoder.feed("\x1b", 0, keys);
        decoder.feed("[A", gap, keys);
        EXPECT_EQ(keys, expected) << "gap " << gap;
    }
}

TEST(KeyDecoder, DelayChosenByTheUser) {
    KeyDecoder decoder(200);
    Keys keys;
    decoder.feed("\x1b", 0, keys);
    decoder.feed("[24;2~", 150, keys);
    EXPECT_EQ(keys, Keys{named("Shift+F12")});
    decoder.feed("\x1b", 1000, keys);
    EXPECT_EQ(decoder.deadline(), 1200u);
}

// Where the desktop keeps Alt+F4, Esc typed just before F4 stands in for it.
TEST(KeyDecoder, EscBeforeAFunctionKeyWithinTheDelayIsAltWithIt) {
    const std::vector<std::pair<unsigned, Keys>> cases = {
        {999, {named("Alt+F4")}},
        {1000, {key::Esc, named("F4")}},
    };
    for (const auto& [gap, expected] : cases) {
        KeyDecoder decoder(1000);
        Keys keys;
        decoder.feed("\x1b", 0, keys);
        decoder.feed("\x1bOS", gap, keys);
        EXPECT_EQ(keys, expected) << "gap " << gap;
    }
}

TEST(KeyDecoder, PrefixesOfLongerSequencesAtTheirDelay) {
    const std::vector<std::pair<const char*, Keys>> cases = {
        {"\x1b\x1b", {key::Esc, key::Esc}},                // Esc twice, quickly
        {"\x1b[", {key::Esc, typed_char('[')}},
        {"\x1bO", {0x1800}},                              // Alt+O, as Esc and a letter at once would be
    };
    for (const auto& [bytes, keys] : cases) {
        EXPECT_EQ(at_once(bytes), Keys{}) << testing::PrintToString(bytes);
        EXPECT_EQ(settled(bytes), keys) << testing::PrintToString(bytes);
    }
}

// A terminal's description can name sequences of its own (this one is F1 on a
// BSD console) or give a known one another meaning; single bytes stay as they are.
TEST(KeyDecoder, SequencesFromTheTerminalsDescription) {
    KeyDecoder decoder;
    decoder.define("\x1b[M", function_key(1));
    decoder.define("\x1b[11~", function_key(2));
    decoder.define("\x7f", function_key(3));
    EXPECT_EQ(at_once("\x1b[M", decoder), Keys{function_key(1)});
    EXPECT_EQ(at_once("\x1b[11~", decoder), Keys{function_key(2)});
    EXPECT_EQ(at_once("\x7f", decoder), Keys{key::Backspace});
}

// Random bytes, heavy in what sequences are made of: nothing stays held once the
// delay has passed, no byte gives more than one key, and bytes that come apart
// within the delay give what they give together.
TEST(KeyDecoder, Fuzz) {
    constexpr std::string_view kAlphabet = "\x1b\x1b\x1b[[O;~$^0123456789ABCDPQRSZabxyz\r\x7f\xd1\x8f\xd0\xe2\x80";
    std::mt19937 random(866);
    for (int round = 0; round < 1000; ++round) {
        std::string bytes;
        for (int i = std::uniform_int_distribution<>(1, 24)(random); i > 0; --i)
            bytes += kAlphabet[std::uniform_int_distribution<std::size_t>(0, kAlphabet.size() - 1)(random)];
        KeyDecoder whole;
        Keys together;
        whole.feed(bytes, 0, together);
        KeyDecoder split;
        Keys apart;
        std::uint64_t now = 0;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 5)(random);
            split.feed(std::string_view(bytes).substr(at, n), now, apart);
            at += n;
            now += std::uniform_int_distribution<std::uint64_t>(0, KeyDecoder::kDefaultEscDelayMs - 1)(random);
        }
        ASSERT_EQ(apart, together) << testing::PrintToString(bytes);
        if (auto due = whole.deadline()) whole.expire(*due, together);
        EXPECT_FALSE(whole.deadline()) << testing::PrintToString(bytes);
        EXPECT_LE(together.size(), bytes.size());
    }
}

}  // namespace
}  // namespace pc::detail
