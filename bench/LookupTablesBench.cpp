#include "KvCommon/KvLookupTables.h"

#include <benchmark/benchmark.h>

// Every render object builds its tables once, eagerly; this is that start-up cost.
static void BM_LookupTablesEagerConstruction(benchmark::State& state)
{
    for (auto _ : state) {
        kvn::KvLookupTables tables(true);
        benchmark::DoNotOptimize(tables.SoftLightBlendTable());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LookupTablesEagerConstruction)->Unit(benchmark::kMillisecond);
