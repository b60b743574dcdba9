/*
 * Runs a target's code in one process and turns the points where it would block or exit into a
 * thrown Stop, which run() catches and returns as a status. The first run() or clear() sets up the
 * presenter, a virtual clock, the end hook and a scratch folder that becomes the current
 * directory. Each run() then resets the text screen, key queue and polling flags, while the clock
 * keeps its time. write() and listing() use the same folder but don't set it up, so one of those
 * two calls must come first.
 */
#include "harness.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/presenter.h"
#include "core/runtime.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;
using pc::detail::Model;

// Thrown rather than exiting, so the program's frames unwind and its locals are destroyed before
// the next input.
struct Stop {
    int status;
};

// A timed key wait this long is a wait for the user, not a pause: the tutor's
// key loop waits an hour at a time, a note of a song some seconds.
constexpr unsigned kUserWaitMs = 60'000;

// Called only when no key is queued: the input's keys are used up.
class Fuzz_presenter final : public pc::detail::Presenter {
public:
    void wait_key(Model&) override { throw Stop{124}; }
    void wait_key_for(Model& m, unsigned ms) override {
        // 59999 ms only advances the clock; 60000 ends the run with 124.
        if (ms >= kUserWaitMs) throw Stop{124};
        m.clock.advance(ms);
    }
    void poll_keys(Model&, bool idle) override {
        // A poll that is not idle returns without a key, and the program goes on.
        if (idle) throw Stop{124};
    }
    void pause(Model& m, unsigned ms) override { m.clock.advance(ms); }
};

fs::path& scratch_root() {
    static fs::path root;
    return root;
}

void remove_scratch() {
    std::error_code ignored;
    if (!scratch_root().empty()) fs::remove_all(scratch_root(), ignored);
}

// The scratch folders of target processes that ended without removing
// theirs: afl-fuzz kills a process that crashed or ran too long.
void remove_stale_scratch(const fs::path& tmp) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(tmp, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("pcfuzz-")) continue;
        const std::string pid = name.substr(7);
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // Signal 0 delivers nothing and only tests for the process. Any error but ESRCH, such as
        // EPERM for another user's process, means it may still live, so its folder stays.
        if (::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), error);
    }
}

Fuzz_presenter& presenter() {
    static Fuzz_presenter* p = [] {
        // The platform started before main: under the headless presenter
        // nothing of it reaches a terminal, and the harness's presenter then
        // takes its place.
        const char* backend = std::getenv("PC_BACKEND");
        if (!backend || std::string_view(backend) != "headless") {
            std::fprintf(stderr, "fuzz target: run with PC_BACKEND=headless\n");
            std::exit(2);
        }
        auto* made = new Fuzz_presenter;
        pc::detail::active.presenter = made;
        pc::detail::model().clock.make_virtual();
        pc::detail::end_hook = [](int status) { throw Stop{status}; };
        const char* tmp_dir = std::getenv("TMPDIR");
        const fs::path tmp = tmp_dir && *tmp_dir ? tmp_dir : "/tmp";
        remove_stale_scratch(tmp);
        scratch_root() = tmp / ("pcfuzz-" + std::to_string(getpid()));
        fs::create_directories(scratch_root());
        fs::current_path(scratch_root());
        // Registered after scratch_root() built its static path, so the handler runs before that
        // path is destroyed.
        std::atexit(remove_scratch);
        return made;
    }();
    return *p;
}

void queue_keys(std::string_view keys, Model& m) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Through uint8_t, so that bytes from 0x80 up don't turn negative where char is signed.
        const auto b = static_cast<std::uint8_t>(keys[i]);
        if (b != 0) m.keys.push(pc::detail::typed_char(b));
        else if (++i < keys.size()) m.keys.push(static_cast<pc::detail::KeyCode>(static_cast<std::uint8_t>(keys[i]) << 8));
    }
}

}  // namespace

std::uint8_t Input::byte() {
    const std::string_view b = take(1);
    return b.empty() ? 0 : static_cast<std::uint8_t>(b[0]);
}

std::string_view Input::take(std::size_t n) {
    const std::string_view piece = rest_.substr(0, n);
    // By the piece's size, not n: substr stops at the end, but remove_prefix past it is undefined.
    rest_.remove_prefix(piece.size());
    return piece;
}

std::string_view Input::until(char separator) {
    const std::size_t at = rest_.find(separator);
    if (at == std::string_view::npos) return rest();
    const std::string_view piece = take(at);
    rest_.remove_prefix(1);
    return piece;
}

int run(std::string_view keys, const std::function<void()>& program) {
    presenter();
    Model& m = pc::detail::model();
    m.text = pc::detail::TextScreen{};
    m.keys.clear();
    m.polled = m.drawn_since_poll = m.waited_since_poll = m.key_taken_since_poll = false;
    m.bare_polls = 0;
    queue_keys(keys, m);
    try {
        program();
    } catch (const Stop& stop) {
        return stop.status;
    }
    return -1;
}

namespace scratch {

void clear() {
    presenter();
    // Only the entries go; the folder itself stays, being the current directory.
    for (const auto& entry : fs::directory_iterator(scratch_root())) fs::remove_all(entry.path());
}

void write(const std::string& path, std::string_view bytes) {
    const fs::path full = scratch_root() / path;
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string listing(std::string_view except) {
    std::vector<std::string> lines;
    // One more for the slash, which leaves names relative to the root.
    const std::size_t root_length = scratch_root().native().size() + 1;
    for (const auto& entry : fs::recursive_directory_iterator(scratch_root())) {
        const std::string name = entry.path().native().substr(root_length);
        if (!except.empty() && name.starts_with(except)) continue;
        lines.push_back(name + (entry.is_regular_file() ? " " + std::to_string(entry.file_size()) : "/"));
    }
    // Directory order is unspecified; sorted, equal trees give equal listings.
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

}  // namespace scratch

void fail(std::string_view what) {
    std::fprintf(stderr, "fuzz target: %.*s\n", static_cast<int>(what.size()), what.data());
    // abort() skips the atexit handlers, so this scratch folder is left for a later process's
    // remove_stale_scratch().
    std::abort();
}

}  // namespace fuzz
