# The fuzz build (PC_FUZZ): every object carries GCC's coverage
# instrumentation, and every executable the callback that feeds it into
# AFL++'s edge map (harness/afl_coverage.cpp) with AFL++'s runtime; outside
# afl-fuzz the runtime counts into a map of its own and does nothing else.
find_file(AFL_DRIVER libAFLDriver.a PATHS /usr/lib/afl /usr/local/lib/afl REQUIRED NO_DEFAULT_PATH)
find_file(AFL_RUNTIME afl-compiler-rt.o PATHS /usr/lib/afl /usr/local/lib/afl REQUIRED NO_DEFAULT_PATH)
add_library(fuzz_coverage OBJECT ${CMAKE_CURRENT_LIST_DIR}/harness/afl_coverage.cpp)
# The callback itself is not instrumented: it would call itself.
target_compile_options(fuzz_coverage PRIVATE -fno-sanitize-coverage=trace-pc)
target_link_libraries(fuzz_coverage INTERFACE ${AFL_RUNTIME})
add_compile_options(-fsanitize-coverage=trace-pc)
# Executables only: a library or module finds it in the program it ends up in.
link_libraries($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:fuzz_coverage>)
