// The benches run with the allocator kept as the game's binaries keep it (app/HeapSettings.h).
#include <benchmark/benchmark.h>

#include "app/HeapSettings.h"

int main(int argc, char** argv) {
    KeepFreedHeap();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
