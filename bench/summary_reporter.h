// A console reporter that also keeps, for each benchmark, the run that stands for it: the
// median when there are repetitions, otherwise its one run. A benchmark program prints its
// own summary from what was kept once every benchmark has run.
#pragma once

#include <benchmark/benchmark.h>

#include <wx/init.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || !(median || run.run_type == Run::RT_Iteration))
                continue;
            const std::string& args = run.run_name.args;
            const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
            if (!median && m_medians.count(name) != 0)
                continue;
            Keep(name, run);
            if (median)
                m_medians.insert(name);
        }
    }

    virtual void PrintSummary() const = 0;

protected:
    // `run` stands for the benchmark `name` ("function" or "function/arguments") from now on.
    virtual void Keep(const std::string& name, const Run& run) = 0;

private:
    std::set<std::string> m_medians;
};

// The whole of a benchmark program's main(): the library initialised, the benchmarks run
// and shown by `reporter`, then its summary.
inline int RunBenchmarksWithSummary(int argc, char** argv, SummaryReporter& reporter)
{
    wxInitializer initializer;
    if (!initializer.IsOk()) {
        std::fprintf(stderr, "could not initialise wxWidgets\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
