/* bench_write_bytes FILE: writes the bytes of FILE to standard output through
   the C library's buffered stream: the floor of a program's plain output, the
   same bytes written as a C program writes them. */
#include <stdio.h>

int main(int argc, char** argv) {
    static char bytes[1 << 20];
    if (argc != 2) {
        fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    FILE* in = fopen(argv[1], "rb");
    if (!in) {
        perror(argv[1]);
        return 1;
    }
    const size_t n = fread(bytes, 1, sizeof bytes, in);
    fclose(in);
    fwrite(bytes, 1, n, stdout);
    return fclose(stdout) == 0 ? 0 : 1;
}
