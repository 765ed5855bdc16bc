// bench_fishing: every fishing benchmark of this folder in one run (the location's frame with and without
// the angler, and those of the fish).
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
