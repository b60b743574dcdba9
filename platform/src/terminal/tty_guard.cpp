#include "tty_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/fd_write.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace pc::detail::tty_guard {
namespace {

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handlers touch is set up before they are installed and never
// moves afterwards.
int tty = -1;
termios saved{};
std::array<char, 512> leave_bytes{};
std::atomic<std::size_t> leave_length{0};
std::atomic<bool> released{false};
int wake_pipe[2] = {-1, -1};
struct sigaction old_actions[NSIG]{};
bool installed[NSIG]{};
alignas(16) char alternate_stack[64 * 1024];

// Async-signal-safe: write(), tcsetattr() and an atomic flag, nothing else.
void emergency_restore() {
    if (released.exchange(true)) return;
    write_all(tty, std::string_view(leave_bytes.data(), leave_length.load()));
    ::tcsetattr(tty, TCSANOW, &saved);
}

bool is_fault(int sig, const siginfo_t* info) {
    const bool fault_signal = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
    return fault_signal && info && info->si_code > 0;   // raised by the processor, not sent
}

void on_ending_signal(int sig, siginfo_t* info, void*) {
    const int saved_errno = errno;
    emergency_restore();
    ::sigaction(sig, &old_actions[sig], nullptr);
    // A fault comes back when the faulting instruction runs again, now under the
    // old handler, with its own details; a sent signal is sent once more. It is
    // blocked here, so it arrives when this handler returns.
    if (!is_fault(sig, info)) ::raise(sig);
    errno = saved_errno;
}

void on_winch(int) {
    const int saved_errno = errno;
    const char byte = 'w';
    [[maybe_unused]] const ssize_t n = ::write(wake_pipe[1], &byte, 1);   // a full pipe already wakes
    errno = saved_errno;
}

// The crash handlers run on a stack of their own: a stack overflow leaves none
// for them otherwise. An alternate stack set up by someone else (a sanitizer)
// is kept.
void ensure_alternate_stack() {
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    stack_t ours{};
    ours.ss_sp = alternate_stack;
    ours.ss_size = sizeof alternate_stack;
    ::sigaltstack(&ours, nullptr);
}

void catch_ending(int sig) {
    struct sigaction old{};
    ::sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN && !(old.sa_flags & SA_SIGINFO)) return;   // ignored by whoever started us: keep it so
    struct sigaction action{};
    action.sa_sigaction = on_ending_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&action.sa_mask);
    if (::sigaction(sig, &action, &old_actions[sig]) == 0) installed[sig] = true;
}

void catch_winch() {
    struct sigaction action{};
    action.sa_handler = on_winch;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    installed[SIGWINCH] = ::sigaction(SIGWINCH, &action, &old_actions[SIGWINCH]) == 0;
}

bool open_wake_pipe() {
    if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) == 0) return true;
    wake_pipe[0] = wake_pipe[1] = -1;
    return false;
}

// The last way out: a program that ends without the presenter finishing.
void restore_at_exit() { emergency_restore(); }

}  // namespace

bool arm(int tty_fd) {
    tty = tty_fd;
    if (::tcgetattr(tty, &saved) != 0 || !open_wake_pipe()) return false;
    ensure_alternate_stack();
    for (int sig : kEndingSignals) catch_ending(sig);
    catch_winch();
    std::atexit(restore_at_exit);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(restore_at_exit);   // a sanitizer's report ends the program with _exit
#endif
    return true;
}

void set_leave_bytes(std::string_view bytes) {
    const std::size_t n = std::min(bytes.size(), leave_bytes.size());
    std::memcpy(leave_bytes.data(), bytes.data(), n);
    leave_length.store(n);
}

int resize_fd() { return wake_pipe[0]; }

bool take_resize() {
    bool resized = false;
    char buffer[64];
    while (::read(wake_pipe[0], buffer, sizeof buffer) > 0) resized = true;
    return resized;
}

bool begin_release() { return !released.exchange(true); }

void put_back() {
    ::tcsetattr(tty, TCSANOW, &saved);
    for (int sig = 1; sig < NSIG; ++sig)
        if (installed[sig]) ::sigaction(sig, &old_actions[sig], nullptr);
}

}  // namespace pc::detail::tty_guard
