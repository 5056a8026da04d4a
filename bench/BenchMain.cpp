// Benchmark program entry point. Every case is also reported as a multiple of the memcpy baseline
// (counter "x_memcpy"): the time the machine needs just to read the 6000 x 4000 picture once and
// write it once, on all cores with the engine's own split and thread fan-out. A point operation
// cannot beat that, so the multiple says how far it is from memory speed. Cases in any file of
// this folder get the counter without doing anything.

#include "BenchImages.h"

#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kBaselineName = "BM_MemcpyBaseline";

void BM_MemcpyBaseline(benchmark::State& state)
{
    static auto source = bench::MakeBenchImage();
    static auto destination = bench::MakeBlankImage();
    const unsigned char* from = source->Buffer();
    unsigned char* to = destination->Buffer();
    for (auto _ : state) {
        kvn::image::RunWorkerThreads(kvn::image::WorkerThreadCount(), [&](unsigned char index, unsigned char count) {
            unsigned long offset = 0, bytes = 0;
            kvn::image::GetBufferSizePerThread(bench::kWidth, bench::kHeight, index, count, offset, bytes);
            std::memcpy(to + offset, from + offset, bytes);
        });
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * source->BufferSize());
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

double SecondsPerIteration(const benchmark::BenchmarkReporter::Run& run)
{
    return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

// Passes every run on to the usual display reporter, adding the multiple of the baseline. The
// program runs in two passes (baseline first), so the context is printed once and the display
// reporter is finalised by main.
class RelativeToMemcpyReporter : public benchmark::BenchmarkReporter
{
public:
    explicit RelativeToMemcpyReporter(benchmark::BenchmarkReporter& display) : m_display(display) {}

    bool ReportContext(const Context& context) override
    {
        if (m_contextReported)
            return true;
        m_contextReported = true;
        // The first pass only knows the baseline's name; leave room for the longer names after it.
        Context wide = context;
        if (wide.name_field_width < 56)
            wide.name_field_width = 56;
        return m_display.ReportContext(wide);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> annotated = runs;
        for (Run& run : annotated) {
            if (run.error_occurred)
                continue;
            const bool isBaseline = run.run_name.function_name == kBaselineName;
            if (isBaseline && (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean"))
                m_baselineSeconds = SecondsPerIteration(run);
            if (m_baselineSeconds > 0.0 && run.aggregate_unit == benchmark::kTime)
                run.counters["x_memcpy"] = benchmark::Counter(SecondsPerIteration(run) / m_baselineSeconds);
        }
        m_display.ReportRuns(annotated);
    }

    void Finalize() override {}

private:
    benchmark::BenchmarkReporter& m_display;
    bool m_contextReported = false;
    double m_baselineSeconds = 0.0;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::unique_ptr<benchmark::BenchmarkReporter> display(benchmark::CreateDefaultDisplayReporter());
    RelativeToMemcpyReporter reporter(*display);

    std::string filter = benchmark::GetBenchmarkFilter();
    benchmark::RunSpecifiedBenchmarks(&reporter, std::string("^") + kBaselineName + "(/|$)");
    // Everything else; the baseline is not measured twice when no filter was given.
    if (filter.empty() || filter == "." || filter == "all")
        filter = std::string("-^") + kBaselineName + "(/|$)";
    benchmark::RunSpecifiedBenchmarks(&reporter, filter);
    display->Finalize();
    benchmark::Shutdown();
    return 0;
}
