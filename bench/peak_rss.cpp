// bench_peak_rss PROGRAM [ARGS...]: runs the program with /dev/null as its
// standard streams and prints its peak resident size in kilobytes, from the
// rusage of the ended process. A small parent of its own is needed: the kernel
// keeps the peak of the process a program was started from across exec, so
// started straight from Python the figure would be Python's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    for (int fd = 0; fd <= 2; ++fd) posix_spawn_file_actions_addopen(&streams, fd, "/dev/null", O_RDWR, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[1], &streams, nullptr, argv + 1, environ) != 0) {
        std::perror(argv[1]);
        return 127;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) {
        std::perror("wait4");
        return 127;
    }
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}
