#include "core/text_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace pc::detail {
namespace {

// A pipe holding `bytes`, its writing end closed: the reader meets the end after them.
int pipe_with(const std::string& bytes) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fds[1]);
    return fds[0];
}

TEST(TextInput, CharactersComeAsCodePage866) {
    // "я", a newline, the euro sign (no code page 866 byte), "A"
    TextInput in(pipe_with("\xD1\x8F\n\xE2\x82\xAC" "A"));
    EXPECT_EQ(in.next_char(), 0xEF);
    EXPECT_EQ(in.next_char(), '\r');
    EXPECT_EQ(in.next_char(), '?');
    EXPECT_EQ(in.next_char(), 'A');
    EXPECT_EQ(in.next_char(), std::nullopt);
    EXPECT_TRUE(in.ended());
}

TEST(TextInput, LinesKeepTheirNewlineAndEndWithEmpty) {
    TextInput in(pipe_with("3 4\n\xD0\x96\nlast"));
    EXPECT_EQ(in.line(), "3 4\n");
    EXPECT_EQ(in.line(), "\x86\n");   // Ж
    EXPECT_EQ(in.line(), "last");
    EXPECT_EQ(in.line(), "");
}

TEST(TextInput, ReadyWithoutWaiting) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    TextInput in(fds[0]);
    EXPECT_FALSE(in.ready());
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    EXPECT_TRUE(in.ready());
    EXPECT_EQ(in.next_char(), 'x');
    ::close(fds[1]);
    ::close(fds[0]);
}

}  // namespace
}  // namespace pc::detail
