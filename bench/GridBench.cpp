#include "SyntheticSetup.h"
#include "setup/Grid.h"

#include <benchmark/benchmark.h>

namespace trevix::bench
{

namespace
{
using SyntheticSetup::makeJitteredSlices;

/** A fresh grid: lines detected from the slices. */
void BM_GridDetect (benchmark::State& state)
{
    auto slices = makeJitteredSlices ((int) state.range (0));

    for (auto _ : state)
    {
        Grid grid;
        grid.build (slices);
        benchmark::DoNotOptimize (grid.cells);
    }
}

/** A grid whose lines are kept: slices assigned to them. */
void BM_GridAssign (benchmark::State& state)
{
    auto slices = makeJitteredSlices ((int) state.range (0));
    Grid grid;
    grid.build (slices);

    for (auto _ : state)
    {
        grid.build (slices);
        benchmark::DoNotOptimize (grid.cells);
    }
}

/** What applying a pattern after a line change costs: build plus generation. */
void BM_GridBuildAndGenerate (benchmark::State& state)
{
    auto slices = makeJitteredSlices ((int) state.range (0));
    PatternSettings pattern;
    pattern.grain = (int) state.range (1);

    for (auto _ : state)
    {
        Grid grid;
        grid.build (slices);
        auto steps = grid.generateSteps (pattern);
        benchmark::DoNotOptimize (steps);
    }
}
}

BENCHMARK (BM_GridDetect)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GridAssign)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GridBuildAndGenerate)
    ->ArgsProduct ({ { 2000, 10000 }, { 1, 2, 3, 4 } })
    ->ArgNames ({ "slices", "grain" })
    ->Unit (benchmark::kMillisecond);

} // namespace trevix::bench
