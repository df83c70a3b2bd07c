#include "setup/Grid.h"

#include <benchmark/benchmark.h>

namespace
{
/** Slices of 40 x 40 pixels on a 50-pixel grid, each moved by up to 3 pixels. */
juce::Array<Slice> makeJitteredSetup (int count)
{
    const int columns = (int) std::ceil (std::sqrt ((double) count));
    juce::Random random (count);
    juce::Array<Slice> slices;

    for (int n = 0; n < count; ++n)
    {
        auto x = (float) (n % columns) * 50.0f + random.nextFloat() * 6.0f - 3.0f;
        auto y = (float) (n / columns) * 50.0f + random.nextFloat() * 6.0f - 3.0f;

        Slice slice;
        slice.uniqueId = 1000000 + n;
        using P = juce::Point<float>;
        slice.inputRect.add (P { x, y }, P { x + 40, y }, P { x + 40, y + 40 }, P { x, y + 40 });
        slices.add (slice);
    }

    return slices;
}

/** A fresh grid: lines detected from the slices. */
void BM_GridDetect (benchmark::State& state)
{
    auto slices = makeJitteredSetup ((int) state.range (0));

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
    auto slices = makeJitteredSetup ((int) state.range (0));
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
    auto slices = makeJitteredSetup ((int) state.range (0));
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
