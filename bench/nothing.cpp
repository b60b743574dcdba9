// Does nothing: the floor against which the programs' start-up is measured.
// Built three times: linked with the programs' shared libraries
// (bench_nothing), so the time to load them counts here as it does there;
// with the C++ library only (bench_nothing_cxx); with the C library only
// (bench_nothing_libc).
int main() { return 0; }
