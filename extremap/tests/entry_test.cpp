/*
 * Checks how typed text becomes a number: entry_value must tell whether it stored one and leave
 * its target alone otherwise, and decimal_prefix must read the leading decimal part.
 */
#include "entry.h"

#include <gtest/gtest.h>

namespace {

TEST(Entry, TypedTextsAndWhatTheyStore) {
    struct Case {
        const char* text;
        bool stored;
        float value;
    } cases[] = {
        {"0.5", true, 0.5f},        {"-15", true, -15},       {"  7", true, 7},
        {"1e3", true, 1000},        {"-.5e-1", true, -0.05f}, {".5", true, 0.5f},
        {"5.", true, 5},            {"12abc", true, 12},      {"1e", true, 1},
        {"2e+", true, 2},           {"+3", true, 3},          {"123456789", true, 123456792.0f},
        {"abc", false, 0},          {"", false, 0},           {"0", false, 0},
        {"-0", false, 0},           {".", false, 0},          {"-", false, 0},
        {"e5", false, 0},           {"0.0000", false, 0},     {"1e-50", false, 0},   // rounds to 0
        {"1e39", false, 0},         {"-1e39", false, 0},      // no float holds it
        {"inf", false, 0},          {"nan", false, 0},        {"0x10", false, 0},   // only decimals
    };
    for (const Case& c : cases) {
        // No case stores 42, so a rejected text such as "abc" that still wrote to v would be
        // noticed.
        float v = 42;
        EXPECT_EQ(entry_value(c.text, &v), c.stored) << c.text;
        EXPECT_EQ(v, c.stored ? c.value : 42) << c.text;
    }
}

TEST(Entry, TextEndsAtAZeroCharacter) {
    // The '2' lies behind the first zero character, so the result must be 1, not 12.
    const char typed[] = {'1', '\0', '2', '\0'};
    float v = 0;
    EXPECT_TRUE(entry_value(typed, &v));
    EXPECT_EQ(v, 1);
    // The tab is skipped and the x ends the number: -2.5 * 10 = -25.
    EXPECT_EQ(decimal_prefix("\t-2.5e1x"), -25);
}

}  // namespace
