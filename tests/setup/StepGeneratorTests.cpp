/*
 * Tests Grid::generateSteps, which turns a built grid of slices and a PatternSettings into a list
 * of steps, each step a list of slice ids. Most cases use a fixed grid of three column bands by
 * two row bands. They cover each grain and the flip, mirror, block and repeat options, checked
 * against hand-written step lists. Other tests cover the ProgramRandom sequence that random
 * ordering draws from, empty bands, and the Grid::maxSteps cap on oversized settings and long
 * lists. They also check that sparse or huge grids keep the cell map sized by what it holds.
 */
#include "setup/Grid.h"
#include "setup/ProgramRandom.h"
#include "support/SliceBuilders.h"

#include <gtest/gtest.h>

namespace trevix::test
{

namespace
{
using Steps = std::vector<std::vector<juce::int64>>;

/** The id of the slice in column i and row j of the fixture grid. */
constexpr juce::int64 s (int i, int j)      { return 100 + 10 * i + j; }

/** Three column bands and two row bands, one 80-pixel slice per cell. */
Grid makeThreeByTwoGrid()
{
    // Slices are 80 wide on a 100 pitch, so the 20-unit gaps separate them into distinct bands.
    // For example, s(2, 1) has id 121 and spans (200, 100) to (280, 180).
    juce::Array<Slice> slices;

    // Listed row by row from the bottom right, so nothing relies on list order.
    for (int j = 1; j >= 0; --j)
    {
        for (int i = 2; i >= 0; --i)
        {
            auto x = 100.0f * (float) i, y = 100.0f * (float) j;
            slices.add (trevix::test::makeSlice (s (i, j), x, y, x + 80, y + 80));
        }
    }

    Grid grid;
    grid.build (slices);
    return grid;
}

// Copies each step into a std::vector so that whole step lists compare and print directly in the
// gtest expectations.
Steps toSteps (const StepList& list)
{
    Steps result;

    for (auto& step : list)
        result.emplace_back (step.begin(), step.end());

    return result;
}

// Builds settings with the given grain and then applies the optional change, so a case only has to
// name the fields it alters.
PatternSettings pattern (int grain, std::function<void (PatternSettings&)> change = {})
{
    PatternSettings p;
    p.grain = grain;

    if (change)
        change (p);

    return p;
}

// The grain-1 base list of the fixture.
const juce::int64 L0 = s (0, 0), L1 = s (1, 0), L2 = s (2, 0), L3 = s (0, 1), L4 = s (1, 1), L5 = s (2, 1);
}

TEST (StepGenerator, EveryPatternFieldOverTheThreeByTwoGrid)
{
    struct Case { const char* what; PatternSettings p; Steps steps; };

    // Grain 1 walks row j=0 left to right and then row j=1, grain 2 walks column by column, grain
    // 3 makes one step per row and grain 4 one per column. Any other grain gives no steps.
    const Case cases[] = {
        { "horizontal", pattern (1), { { L0 }, { L1 }, { L2 }, { L3 }, { L4 }, { L5 } } },
        { "vertical",   pattern (2), { { s (0, 0) }, { s (0, 1) }, { s (1, 0) }, { s (1, 1) }, { s (2, 0) }, { s (2, 1) } } },
        { "row",        pattern (3), { { s (0, 0), s (1, 0), s (2, 0) }, { s (0, 1), s (1, 1), s (2, 1) } } },
        { "column",     pattern (4), { { s (0, 0), s (0, 1) }, { s (1, 0), s (1, 1) }, { s (2, 0), s (2, 1) } } },
        { "other grain 0", pattern (0), {} },
        { "other grain 5", pattern (5), {} },

        { "flip x", pattern (1, [] (auto& p) { p.flipX = true; }),
          { { s (2, 0) }, { s (1, 0) }, { s (0, 0) }, { s (2, 1) }, { s (1, 1) }, { s (0, 1) } } },
        { "flip y", pattern (1, [] (auto& p) { p.flipY = true; }),
          { { s (0, 1) }, { s (1, 1) }, { s (2, 1) }, { s (0, 0) }, { s (1, 0) }, { s (2, 0) } } },
        { "row flipped both ways", pattern (3, [] (auto& p) { p.flipX = p.flipY = true; }),
          { { s (2, 1), s (1, 1), s (0, 1) }, { s (2, 0), s (1, 0), s (0, 0) } } },

        { "mirror x", pattern (1, [] (auto& p) { p.mirrorX = true; }),
          { { s (0, 0), s (2, 0) }, { s (1, 0), s (1, 0) }, { s (0, 1), s (2, 1) }, { s (1, 1), s (1, 1) } } },
        { "mirror y", pattern (1, [] (auto& p) { p.mirrorY = true; }),
          { { s (0, 0), s (0, 1) }, { s (1, 0), s (1, 1) }, { s (2, 0), s (2, 1) } } },
        { "mirror both", pattern (1, [] (auto& p) { p.mirrorX = p.mirrorY = true; }),
          { { s (0, 0), s (2, 0), s (0, 1), s (2, 1) }, { s (1, 0), s (1, 0), s (1, 1), s (1, 1) } } },

        { "block 2", pattern (1, [] (auto& p) { p.block = 2; }), { { L0, L1 }, { L2, L3 }, { L4, L5 } } },
        { "block 4", pattern (1, [] (auto& p) { p.block = 4; }), { { L0, L1, L2, L3 }, { L4, L5 } } },
        { "block 0", pattern (1, [] (auto& p) { p.block = 0; }), { { L0 }, { L1 }, { L2 }, { L3 }, { L4 }, { L5 } } },
        { "block -3", pattern (1, [] (auto& p) { p.block = -3; }), { { L0 }, { L1 }, { L2 }, { L3 }, { L4 }, { L5 } } },

        { "repeat 2", pattern (1, [] (auto& p) { p.repeat = 2; }), { { L0, L2, L4 }, { L1, L3, L5 } } },
        { "repeat 2 block 2", pattern (1, [] (auto& p) { p.repeat = 2; p.block = 2; }), { { L0, L1, L4, L5 }, { L2, L3 } } },
        { "repeat 8", pattern (1, [] (auto& p) { p.repeat = 8; }),
          { { L0 }, { L1 }, { L2 }, { L3 }, { L4 }, { L5 }, {}, {} } },
        { "repeat 0 is off", pattern (1, [] (auto& p) { p.repeat = 0; }), { { L0 }, { L1 }, { L2 }, { L3 }, { L4 }, { L5 } } },
        { "repeat -5 is off", pattern (1, [] (auto& p) { p.repeat = -5; }), { { L0 }, { L1 }, { L2 }, { L3 }, { L4 }, { L5 } } },
    };

    for (auto& c : cases)
    {
        // A new grid is built for each case, so no case depends on what an earlier call left
        // behind.
        auto grid = makeThreeByTwoGrid();
        ASSERT_EQ (grid.xBands.size(), 3);
        ASSERT_EQ (grid.yBands.size(), 2);
        EXPECT_EQ (toSteps (grid.generateSteps (c.p)), c.steps) << c.what;
    }
}

TEST (StepGenerator, RandomSourceStartsWithTheKnownDraws)
{
    // The reset restarts the shared sequence. The same draws then come back in the same order,
    // which the shuffle test below relies on.
    ProgramRandom::resetToProgramStart();
    EXPECT_EQ (ProgramRandom::nextDraw(), 41);
    EXPECT_EQ (ProgramRandom::nextDraw(), 18467);
    EXPECT_EQ (ProgramRandom::nextDraw(), 6334);
    ProgramRandom::resetToProgramStart();
    EXPECT_EQ (ProgramRandom::nextDraw(), 41);
}

TEST (StepGenerator, FirstShuffleAfterStartReversesThreeSteps)
{
    ProgramRandom::resetToProgramStart();
    auto grid = makeThreeByTwoGrid();
    // Column steps with random set come out reversed right after a reset.
    auto steps = toSteps (grid.generateSteps (pattern (4, [] (auto& p) { p.random = true; })));

    const std::vector<juce::int64> a { s (0, 0), s (0, 1) }, b { s (1, 0), s (1, 1) }, c { s (2, 0), s (2, 1) };
    EXPECT_EQ (steps, (Steps { c, b, a }));

    // The source moved on: the next draw is the fourth after start.
    ProgramRandom::resetToProgramStart();
    // Stepping a fresh sequence three times finds the value that should come next if the shuffle
    // used exactly three draws.
    for (int i = 0; i < 3; ++i)
        ProgramRandom::nextDraw();
    auto fourth = ProgramRandom::nextDraw();

    ProgramRandom::resetToProgramStart();
    grid.generateSteps (pattern (4, [] (auto& p) { p.random = true; }));
    EXPECT_EQ (ProgramRandom::nextDraw(), fourth);
}

TEST (StepGenerator, NoColumnBandsGiveEmptyRowStepsAndNoCellSteps)
{
    Grid grid;
    // A single x line bounds no column band, while the three y lines make two row bands.
    grid.setLines ({ 5 }, { 0, 100, 200 });

    grid.build ({ trevix::test::makeSlice (1, 0, 40, 10, 60) });
    ASSERT_EQ (grid.xBands.size(), 0);
    ASSERT_EQ (grid.yBands.size(), 2);

    // Row steps still appear, one per row band, but they hold no ids. Grains that need columns
    // give nothing at all.
    EXPECT_EQ (toSteps (grid.generateSteps (pattern (3))), (Steps { {}, {} }));

    for (int grain : { 1, 2, 4 })
        EXPECT_TRUE (grid.generateSteps (pattern (grain)).isEmpty()) << grain;
}

TEST (StepGenerator, HugeBlockAndRepeatStayWithinTheStepLimit)
{
    const auto huge = std::numeric_limits<int>::max();
    const std::vector<juce::int64> all { L0, L1, L2, L3, L4, L5 };

    struct Case { int repeat, block; size_t count; std::vector<juce::int64> first, second; };

    // Each case expects the step count to stop at Grid::maxSteps or at the repeat count. A huge
    // block folds every base step into the first step. When more than one step comes out, the last
    // one is empty.
    const Case cases[] = {
        { huge, 1,    (size_t) Grid::maxSteps, { L0 }, { L1 } },
        { 1,    huge, 1,                       all,    {} },
        { huge, huge, (size_t) Grid::maxSteps, all,    {} },
        { 2,    huge, 2,                       all,    {} },
        { 3,    huge / 2, 3,                   all,    {} },
    };

    for (auto& c : cases)
    {
        auto grid = makeThreeByTwoGrid();
        auto steps = toSteps (grid.generateSteps (pattern (1, [&c] (auto& p) { p.repeat = c.repeat; p.block = c.block; })));

        ASSERT_EQ (steps.size(), c.count) << c.repeat << " x " << c.block;
        EXPECT_EQ (steps[0], c.first);

        if (c.count > 1)
        {
            EXPECT_EQ (steps[1], c.second);
            EXPECT_TRUE (steps.back().empty());
        }
    }
}

TEST (StepGenerator, ALongBaseListIsCutAtTheStepLimit)
{
    juce::Array<Slice> slices;

    // Each slice is 15 wide on a 20 pitch, so every one gets its own column band, 100 more than
    // the cap.
    for (int i = 0; i < Grid::maxSteps + 100; ++i)
    {
        auto x = 20.0f * (float) i;
        slices.add (trevix::test::makeSlice (i, x, 0, x + 15, 15));
    }

    Grid grid;
    grid.build (slices);
    ASSERT_EQ (grid.xBands.size(), Grid::maxSteps + 100);

    auto steps = grid.generateSteps (pattern (1));
    ASSERT_EQ (steps.size(), Grid::maxSteps);
    EXPECT_EQ (steps.getFirst(), SliceIdList { 0 });
    EXPECT_EQ (steps.getLast(), SliceIdList { Grid::maxSteps - 1 });
}

TEST (StepGenerator, SparseGridsCostWhatTheyHoldNotTheirArea)
{
    // A diagonal of slices makes N column bands by N row bands with N cells
    // holding ids; the walk must not fill in the N x N empty ones.
    juce::Array<Slice> diagonal;

    // Slices are 20 wide on a 40 pitch along both axes, so each gets its own column band and row
    // band.
    for (int k = 0; k < 2000; ++k)
        diagonal.add (trevix::test::makeSlice (k, (float) k * 40.0f, (float) k * 40.0f, (float) k * 40.0f + 20.0f, (float) k * 40.0f + 20.0f));

    Grid grid;
    grid.build (diagonal);
    ASSERT_EQ (grid.xBands.size(), 2000);
    ASSERT_EQ (grid.cells.size(), 2000u);

    for (int grain = 1; grain <= 4; ++grain)
    {
        PatternSettings pattern;
        pattern.grain = grain;
        pattern.mirrorX = grain == 2;
        auto steps = grid.generateSteps (pattern);
        EXPECT_EQ (steps.size(), Grid::maxSteps) << grain;
        EXPECT_EQ (steps[0], SliceIdList ({ 0 })) << grain;
    }

    // Walking every grain must leave the cell map with only the 2000 occupied entries.
    EXPECT_EQ (grid.cells.size(), 2000u);
}

TEST (StepGenerator, LinesBeyondIntRangeOfCellsDoNotOverflow)
{
    // A document can name 50,000 lines on each axis: 2.5e9 cells.
    juce::Array<int> xs, ys;

    // Lines every 2 units make 49,999 bands per axis.
    for (int k = 0; k < 50000; ++k)
    {
        xs.add (k * 2);
        ys.add (k * 2);
    }

    Grid grid;
    grid.setLines (xs, ys);
    // The one slice sits near the far corner, so its flat cell key lies beyond int range. Row
    // steps for every band are still cut at the cap.
    grid.build ({ trevix::test::makeSlice (7, 99990.0f, 99990.0f, 99991.0f, 99991.0f) });

    PatternSettings rows;
    rows.grain = 3;
    auto steps = grid.generateSteps (rows);
    ASSERT_EQ (steps.size(), Grid::maxSteps);

    PatternSettings cellsOnly;
    // Default settings give one step holding the lone slice.
    auto single = grid.generateSteps (cellsOnly);
    ASSERT_EQ (single.size(), 1);
    EXPECT_EQ (single[0], SliceIdList ({ 7 }));
    EXPECT_GT (grid.cells.begin()->first, (juce::int64) std::numeric_limits<int>::max());
}

} // namespace trevix::test
