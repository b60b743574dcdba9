#include "core/recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "headless/key_script.h"

namespace pc::detail {
namespace {

using Wait = Recorder::Wait;

const KeyCode kMark = named_key(Recorder::kMarkKeyName).value();

// A recording into a fresh file, driven on a clock of the test's own: `now`
// is the real clock's millisecond, which the calls move on.
class Session {
public:
    Session() : path_(testing::TempDir() + "recording-" + std::to_string(++count_)) {
        std::string error;
        recorder_ = Recorder::open(path_, error);
        EXPECT_TRUE(recorder_) << error;
    }
    ~Session() { std::remove(path_.c_str()); }

    Recorder& r() { return *recorder_; }

    // The program blocks for a key, which the person types `after` ms later.
    void blocked_key(KeyCode code, std::uint64_t after) {
        r().wait_begins(Wait::Key, 0, now);
        now += after;
        r().typed(code, now);
        r().wait_ends(now);
        r().taken(code, now);
    }
    void blocked_text(std::string_view text, std::uint64_t each) {
        for (char c : text) blocked_key(typed_char(static_cast<std::uint8_t>(c)), each);
    }
    // A delay of `ms` that takes `real` ms, with `typed` keys arriving `at` ms into it.
    void pause(unsigned ms, std::uint64_t real, std::vector<KeyCode> typed = {}, std::uint64_t at = 0) {
        r().wait_begins(Wait::Pause, ms, now);
        for (KeyCode code : typed) r().typed(code, now + at);
        now += real;
        r().wait_ends(now);
    }
    // A poll amid running work that finds the key at the front and takes it.
    void poll_and_take(KeyCode code) {
        r().wait_begins(Wait::BusyPoll, 0, now);
        r().wait_ends(now);
        r().seen(now);
        r().taken(code, now);
    }

    std::string text() {
        std::ifstream file(path_);
        std::ostringstream all;
        all << file.rdbuf();
        return all.str();
    }
    KeyScript script() {
        auto parsed = parse_key_script(text());
        EXPECT_EQ(parsed.error, "") << text();
        return parsed.script;
    }

    std::uint64_t now = 10000;   // the real clock does not start at 0

private:
    static inline int count_ = 0;
    std::string path_;
    std::unique_ptr<Recorder> recorder_;
};

std::vector<KeyCode> keys_of(const KeyScript& s) {
    std::vector<KeyCode> out;
    for (const auto& item : s.items)
        if (item.kind == ScriptItem::Kind::Key) out.push_back(item.code);
    return out;
}

TEST(Recorder, EveryKindOfKeyParsesBackToItsCode) {
    const std::vector<KeyCode> codes = {
        typed_char('a'), typed_char('"'), typed_char('\\'), key::Space, typed_char('b'),   // one quoted run
        0x00EF,                                              // Cyrillic я, typed: in the same run
        key::Enter, key::Backspace, key::Esc, key::Tab, key::Up, key::PgDn, key::Del,
        function_key(5), function_key(12, Modifier::Shift), function_key(4, Modifier::Alt),
        function_key(2, Modifier::Ctrl), ctrl_letter('C'),
        0x001C,                                              // Ctrl+\: a character code with no key of its own
        0x00FF,                                              // the no-break space
        alt_letter('X'),                                    // an extended key with no name: keeps its scan code
        key::ShiftTab, 0x0041,                               // 'A' with scan code 0
        key::Space,                                          // a space alone
    };
    Session s;
    for (KeyCode code : codes) s.blocked_key(code, 100);
    s.r().finish(s.now);
    EXPECT_EQ(keys_of(s.script()), codes);
    EXPECT_EQ(s.text(),
              "wait:100 \"a\\\"\\\\ b\xD1\x8F\" wait:100 Enter wait:100 Backspace wait:100 Esc "
              "wait:100 Tab wait:100 Up wait:100 PgDn wait:100 Del wait:100 F5 wait:100 Shift+F12 wait:100 Alt+F4 "
              "wait:100 Ctrl+F2 wait:100 Ctrl+C wait:100 byte:0x1C wait:100 byte:0xFF wait:100 scan:0x2D "
              "wait:100 scan:0x0F wait:100 byte:0x41 wait:100 Space\n");
}

TEST(Recorder, WaitsCountTheProgramsWaitsNotItsWork) {
    Session s;
    s.blocked_key(typed_char('x'), 500);
    s.now += 300;                          // the program draws: no wait
    s.pause(1000, 1004, {typed_char('y')}, 400);
    s.poll_and_take(typed_char('y'));      // seen after the delay: 400 ms after x
    s.pause(2000, 2001);
    s.now += 50;
    s.blocked_key(key::Enter, 700);        // blocked: 2000 + 700 after y was seen
    EXPECT_EQ(s.text(), "wait:500 \"x\" wait:400 \"y\"\nwait:2700 Enter");
}

// The presenter may return from a wait some time after the key arrived (a
// loaded machine): the replay gives the key at its arrival, and the clock
// stands there too, so that the two don't drift apart key by key: when the
// program reads the calendar, 300 ms of waiting have passed, not 380, and
// 200 of them on the replay's clock.
TEST(Recorder, AKeyTakenLateLeavesTheClockAtItsArrival) {
    Session s;
    s.r().heading(0);
    for (KeyCode code : {typed_char('a'), typed_char('b'), key::Enter}) {
        s.r().wait_begins(Wait::Key, 0, s.now);
        s.now += 100;
        s.r().typed(code, s.now);
        s.now += 40;                                  // the wait returns 40 ms after the key came
        s.r().wait_ends(s.now);
        s.r().taken(code, s.now);
    }
    s.r().calendar_read(10'000, s.now);
    s.r().finish(s.now);
    // b joins a's run, so the replay types it at once: its 100 ms are not on the replay's clock.
    EXPECT_EQ(s.text(), "calendar:1970-01-01T00:00:09.800\nwait:100 \"ab\" wait:100 Enter\n");
}

TEST(Recorder, AKeyTypedAheadWaitsNothing) {
    Session s;
    s.pause(1000, 1000, {typed_char('1'), key::Enter}, 200);
    s.r().wait_begins(Wait::Key, 0, s.now);   // the queue holds both: no wait at all
    s.r().wait_ends(s.now);
    s.r().taken(typed_char('1'), s.now);
    s.r().taken(key::Enter, s.now);
    EXPECT_EQ(s.text(), "wait:200 \"1\" wait:0 Enter");
}

TEST(Recorder, TextRunsBreakAtPausesAndKeysAndPolls) {
    Session s;
    s.blocked_text("12", 150);
    s.blocked_key(key::Backspace, 150);
    s.blocked_text("3", 1200);             // after a pause of a second: a new line
    s.blocked_text("4", 100);
    s.pause(100, 100, {typed_char('5')}, 50);
    s.poll_and_take(typed_char('5'));      // a poll found it: its wait is its own
    EXPECT_EQ(s.text(), "wait:150 \"12\" wait:150 Backspace\nwait:1200 \"34\" wait:50 \"5\"");
    EXPECT_EQ(keys_of(s.script()).size(), 6u);
}

TEST(Recorder, MarksTakeNothingAndLandWhereThePersonSawTheScreen) {
    Session s;
    s.blocked_key(typed_char('a'), 300);
    // Marked while the program waits for a key: the snapshot goes with the next key.
    s.r().wait_begins(Wait::Key, 0, s.now);
    EXPECT_FALSE(s.r().typed(kMark, s.now + 100));
    s.now += 400;
    s.r().typed(typed_char('b'), s.now);
    s.r().wait_ends(s.now);
    s.r().taken(typed_char('b'), s.now);
    // Marked amid running work: at its moment, and the next wait counts from it.
    s.r().wait_begins(Wait::Pause, 1000, s.now);
    EXPECT_FALSE(s.r().typed(kMark, s.now + 600));
    s.now += 1000;
    s.r().wait_ends(s.now);
    s.pause(1000, 1000, {key::Enter}, 100);
    s.poll_and_take(key::Enter);
    // Marked at once, with no time into the wait: still after the calls before it.
    s.r().wait_begins(Wait::Pause, 50, s.now);
    s.r().typed(kMark, s.now);
    s.r().wait_ends(s.now + 50);
    // Marked behind a key the program has not taken yet: after that key.
    s.pause(100, 100, {typed_char('c'), kMark}, 10);
    s.poll_and_take(typed_char('c'));
    // Marked in a timed key wait, whose end may change the screen with no key: at its moment.
    s.r().wait_begins(Wait::TimedKey, 3000, s.now);
    s.r().typed(kMark, s.now + 700);
    s.now += 3000;
    s.r().wait_ends(s.now);
    EXPECT_EQ(s.text(), "wait:300 \"a\" snap:mark1 wait:400 \"b\" wait:600 snap:mark2 wait:500 Enter "
                        "wait:1 snap:mark3 wait:59 \"c\" snap:mark4 wait:700 snap:mark5");
}

TEST(Recorder, LinesReadWholeAreTheirKeysAndTheEndOfInputIsCtrlD) {
    Session s;
    s.r().wait_begins(Wait::Key, 0, s.now);
    s.now += 250;
    s.r().wait_ends(s.now);
    s.r().line_read("3 4\n", s.now);
    s.r().line_read("5", s.now);   // the last line, with no newline: the editor gives it up at Enter
    s.r().line_read("", s.now);
    EXPECT_EQ(keys_of(s.script()), (std::vector<KeyCode>{typed_char('3'), key::Space, typed_char('4'), key::Enter,
                                                         typed_char('5'), key::Enter, ctrl_letter('D')}));
    EXPECT_EQ(s.text(), "wait:250 \"3 4\" wait:0 Enter wait:0 \"5\" wait:0 Enter wait:0 Ctrl+D");
}

// The replay's script runs out only once the program has come as far as it
// did in the session: a program that waits on after its last key and ends by
// itself (a timed key wait that runs out, a delay) ends so in the replay too.
TEST(Recorder, AProgramThatWaitsOnAfterItsLastKeyHasThatWaitAtTheEnd) {
    Session s;
    s.blocked_key(key::Enter, 200);
    s.r().wait_begins(Wait::TimedKey, 2500, s.now);
    s.now += 2600;
    s.r().wait_ends(s.now);
    s.pause(300, 300);
    s.now += 40;   // work after the last wait: no time of the replay's
    s.r().finish(s.now);
    EXPECT_EQ(s.text(), "wait:200 Enter\nwait:2801\n");
}

TEST(Recorder, AClosedWindowOrTheEndOfInputIsTheLastToken) {
    for (bool window : {true, false}) {
        Session s;
        s.blocked_key(function_key(7), 200);
        s.r().wait_begins(Wait::Key, 0, s.now);
        if (window) s.r().window_closed(s.now + 1500);
        else s.r().input_ended(s.now + 1500);
        s.r().finish(s.now + 1500);
        EXPECT_EQ(s.text(), std::string("wait:200 F7\nwait:1500 ") + (window ? "window:close" : "input:end") + "\n");
        auto items = s.script().items;
        ASSERT_EQ(items.size(), 4u);
        EXPECT_EQ(items[3].kind, ScriptItem::Kind::Close);
    }
}

TEST(Recorder, TheHeadingGivesTheReplayTheSessionsCalendar) {
    Session s;
    s.r().heading(1797935576417);
    s.blocked_text("ab", 300);
    s.r().finish(s.now);
    EXPECT_EQ(s.text(), "calendar:2026-12-22T10:32:56.417\nwait:300 \"ab\"\n");
    EXPECT_EQ(s.script().calendar_ms, 1797935576417);
}

// A pipe can't be written back into: every character is a token of its own,
// and the stream still parses as it goes.
TEST(Recorder, AFileThatCantSeekGetsNoRuns) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    {
        Recorder r(ends[1], "pipe");
        r.wait_begins(Wait::Key, 0, 0);
        for (char c : std::string("hi")) r.typed(typed_char(static_cast<std::uint8_t>(c)), 10);
        r.wait_ends(10);
        r.taken(typed_char('h'), 10);
        r.taken(typed_char('i'), 10);
        EXPECT_EQ(r.error(), "");
    }
    char buffer[64] = {};
    const ssize_t n = ::read(ends[0], buffer, sizeof buffer - 1);
    ::close(ends[0]);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "wait:10 \"h\" wait:0 \"i\"");
}

TEST(Recorder, AFileThatCantBeWrittenIsSaid) {
    std::string error;
    EXPECT_FALSE(Recorder::open("/nonexistent-folder/recording", error));
    EXPECT_NE(error.find("/nonexistent-folder/recording"), std::string::npos) << error;
    Recorder full(::open("/dev/full", O_WRONLY | O_CLOEXEC), "/dev/full");
    full.taken(key::Enter, 0);
    EXPECT_NE(full.error().find("No space left"), std::string::npos) << full.error();
}

}  // namespace
}  // namespace pc::detail
