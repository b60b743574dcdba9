// copyapp: copies a text file into a second file, rewriting the second file
// ("/w") or appending to it ("/a").
//
//   copyapp first-file second-file /w|/a
//
// Exit status 0 after a complete copy, 1 after any message.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Prints the message after a line break and ends the program with status 1.
// Open files are closed (and flushed) by the ending of the process.
[[noreturn]] void err(const char* err_str) {
    std::printf("\n%s", err_str);
    std::exit(1);
}

// True when both names lead to the same file. Copying a file onto itself
// would empty it ("/w") or feed the copy back into its own input ("/a").
bool same_file(const char* first, const char* second) {
    struct stat s1 {};
    struct stat s2 {};
    if (stat(first, &s1) != 0 || stat(second, &s2) != 0) return false;
    return s1.st_dev == s2.st_dev && s1.st_ino == s2.st_ino;
}

bool is_directory(const char* name) {
    struct stat st {};
    return stat(name, &st) == 0 && S_ISDIR(st.st_mode);
}

enum class copy_end { done, read_failed, write_failed };

// Writes all of `bytes`, resuming after an interruption or a short write.
bool write_all(int out, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t n = write(out, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rest of `in` to `out` through a buffer, until a read yields nothing.
copy_end copy_through_buffer(int in, int out) {
    static char buffer[128 * 1024];
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return copy_end::read_failed;
        if (n == 0) return copy_end::done;
        if (!write_all(out, buffer, static_cast<std::size_t>(n))) return copy_end::write_failed;
    }
}

// Every byte of `in` from where it stands to `out`, in order. The kernel
// copies between the files itself where it can, without the bytes passing
// through the program; where it can't (a second file opened for appending, a
// device, a pipe, another file system) or stops, the buffer goes on from
// where it stopped, and also finds the true end: some files of the kernel's
// own show a size of 0 to the kernel's copy.
copy_end copy_file(int in, int out) {
    for (;;) {
        const ssize_t n = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
    }
    return copy_through_buffer(in, out);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) err("\nComand line error.\ncopyapp [first file] [second file] [/w|/a]\n");

    // Text mode ("t", which the C library here takes and ignores) translates
    // no line ends on this system, so the copy is byte for byte. A directory
    // opens for reading here but holds no text: it counts as a first file not
    // found.
    std::FILE* f1 = is_directory(argv[1]) ? nullptr : std::fopen(argv[1], "rt");
    if (f1 == nullptr) err("Couldn't find first file.");

    const std::int16_t rewrite_flag = std::strcmp(argv[3], "/w") == 0 ? 1 : 0;
    const std::int16_t append_flag = std::strcmp(argv[3], "/a") == 0 ? 1 : 0;
    if (rewrite_flag == 0 && append_flag == 0) err("Wrong third parameter.");

    if (same_file(argv[1], argv[2])) err("First and second file are the same file.");
    std::FILE* f2 = std::fopen(argv[2], append_flag != 0 ? "at" : "wt");
    if (f2 == nullptr) err("Couldn't create or rewrite senond file.");

    // Nothing has gone through the two streams yet: the copy works on their
    // descriptors. A copy that did not arrive whole is not reported as done.
    switch (copy_file(fileno(f1), fileno(f2))) {
    case copy_end::read_failed: err("Couldn't read first file.");
    case copy_end::write_failed: err("Couldn't write second file.");
    case copy_end::done: break;
    }

    std::printf("\nOK.");
    std::fclose(f1);
    if (std::fclose(f2) != 0) err("Couldn't write second file.");
    return 0;
}
