// The main of the benchmarks that run on the platform, under the headless
// presenter. Before main the platform has made standard output the program's
// console, so the report goes to a stream of its own on file descriptor 1.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ext/stdio_filebuf.h>
#include <iostream>

int main(int argc, char** argv) {
    const char* backend = std::getenv("PC_BACKEND");
    if (backend == nullptr || std::strcmp(backend, "headless") != 0) {
        std::fprintf(stderr, "%s: run it with PC_BACKEND=headless (bench/run does)\n", argv[0]);
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    __gnu_cxx::stdio_filebuf<char> real_stdout(dup(1), std::ios::out);
    std::ostream out(&real_stdout);
    using Reporter = benchmark::ConsoleReporter;
    Reporter reporter(isatty(1) ? Reporter::OO_Defaults : Reporter::OO_Tabular);
    reporter.SetOutputStream(&out);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
