// copyapp: copies a text file into a second file, rewriting the second file
// ("/w") or appending to it ("/a").
//
//   copyapp first-file second-file /w|/a
//
// Exit status 0 after a complete copy, 1 after any message.

#include <sys/stat.h>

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

    for (int ch = std::fgetc(f1); ch != EOF; ch = std::fgetc(f1)) std::fputc(ch, f2);

    // A copy that did not arrive whole is not reported as done.
    if (std::ferror(f1) != 0) err("Couldn't read first file.");
    if (std::fflush(f2) != 0 || std::ferror(f2) != 0) err("Couldn't write second file.");

    std::printf("\nOK.");
    std::fclose(f1);
    if (std::fclose(f2) != 0) err("Couldn't write second file.");
    return 0;
}
