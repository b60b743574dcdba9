/* bench_run_piped INPUT PROGRAM [ARGS...]: runs the program with standard
   input from the file INPUT, standard output on a pipe read to its end and
   standard error on /dev/null; prints the program's processor time in
   microseconds (user and system, from its rusage), its write calls
   (/proc/PID/io, read before the ended process is reaped) and the bytes it
   wrote. A small parent of its own starts it, so that nothing of the starter
   counts in the program's time. */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

static long write_calls(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/io", (int)pid);
    FILE* io = fopen(path, "r");
    if (!io) return -1;
    char line[128];
    long calls = -1;
    while (fgets(line, sizeof line, io))
        if (sscanf(line, "syscw: %ld", &calls) == 1) break;
    fclose(io);
    return calls;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s INPUT PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    int out[2];
    if (pipe(out) != 0) {
        perror("pipe");
        return 127;
    }
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_addopen(&streams, 0, argv[1], O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&streams, out[1], 1);
    posix_spawn_file_actions_addopen(&streams, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&streams, out[0]);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[2], &streams, NULL, argv + 2, environ) != 0) {
        perror(argv[2]);
        return 127;
    }
    close(out[1]);
    long bytes = 0;
    char buffer[65536];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) bytes += n;
    siginfo_t ended;
    memset(&ended, 0, sizeof ended);
    waitid(P_PID, (id_t)pid, &ended, WEXITED | WNOWAIT);
    const long calls = write_calls(pid);
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) < 0) {
        perror("wait4");
        return 127;
    }
    const long micros = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec +
                        usage.ru_stime.tv_usec;
    printf("%ld %ld %ld\n", micros, calls, bytes);
    return 0;
}
