/*
 * Tests Grid, which groups slices into columns and rows by their centres, places integer lines
 * around and between the groups, and records each slice's bands and cells. It also tests GridLines
 * conversion to and from a ValueTree. Lines are detected on build unless setLines has fixed them,
 * and they persist across later builds. The helpers copy JUCE containers into std containers so
 * that EXPECT_EQ can compare them and print readable values.
 */
#include "setup/Grid.h"
#include "base/Identifiers.h"
#include "support/SliceBuilders.h"

#include <gtest/gtest.h>

namespace trevix::test
{

namespace
{
namespace ids = ModelIdentifiers;


/** A slice centred at (cx, cy) whose extent is its mask from maskX0 to maskX1. */
Slice makeMaskedSlice (juce::int64 id, float cx, float maskX0, float maskX1)
{
    // The output box is only 2 wide around cx, which fixes the centre. The full-height mask from
    // maskX0 to maskX1 gives the extent that the expected lines are measured from.
    auto slice = makeSlice (id, cx - 1.0f, 0.0f, cx + 1.0f, 100.0f);
    slice.mask = trevix::test::makeRectangle (maskX0, 0.0f, maskX1, 100.0f);
    return slice;
}

std::vector<int> toVector (const juce::Array<int>& a)                { return { a.begin(), a.end() }; }
std::vector<juce::int64> toVector (const SliceIdList& a)            { return { a.begin(), a.end() }; }

std::vector<std::vector<juce::int64>> toVector (const StepList& steps)
{
    std::vector<std::vector<juce::int64>> result;

    for (auto& step : steps)
        result.push_back (toVector (step));

    return result;
}

std::map<juce::int64, std::vector<juce::int64>> toVector (const std::map<juce::int64, SliceIdList>& cells)
{
    std::map<juce::int64, std::vector<juce::int64>> result;

    for (auto& [key, ids] : cells)
        result[key] = toVector (ids);

    return result;
}
}

//==============================================================================
TEST (Grid, OneSliceGetsALineTenPixelsOutsideItsBoxOnEachSide)
{
    Grid grid;
    grid.build ({ makeSlice (7, 100, 100, 200, 200) });

    // The box spans 100..200 on both axes; a 10-pixel margin gives lines at 90 and 210.
    EXPECT_EQ (toVector (grid.lines.x), (std::vector<int> { 90, 210 }));
    EXPECT_EQ (toVector (grid.lines.y), (std::vector<int> { 90, 210 }));
    EXPECT_EQ (toVector (grid.xBands), (std::vector<std::vector<juce::int64>> { { 7 } }));
    EXPECT_EQ (toVector (grid.yBands), (std::vector<std::vector<juce::int64>> { { 7 } }));
    EXPECT_EQ (toVector (grid.cells), (std::map<juce::int64, std::vector<juce::int64>> { { 0, { 7 } } }));
}

TEST (Grid, TwoSlicesSideBySideMakeTwoColumnsAndOneRow)
{
    Grid grid;
    grid.build ({ makeSlice (2, 120, 0, 220, 100), makeSlice (1, 0, 0, 100, 100) });

    // The outer lines sit 10 outside the extremes, at -10 and 230. The middle line at 110 halves
    // the gap between edges 100 and 120. Bands follow position, not input order, so slice 1 comes
    // first.
    EXPECT_EQ (toVector (grid.lines.x), (std::vector<int> { -10, 110, 230 }));
    EXPECT_EQ (toVector (grid.lines.y), (std::vector<int> { -10, 110 }));
    EXPECT_EQ (toVector (grid.xBands), (std::vector<std::vector<juce::int64>> { { 1 }, { 2 } }));
    EXPECT_EQ (toVector (grid.yBands).size(), 1u);
    EXPECT_EQ (toVector (grid.cells), (std::map<juce::int64, std::vector<juce::int64>> { { 0, { 1 } }, { 1, { 2 } } }));
}

TEST (Grid, CentresGroupWithinTenPixelsOfTheGroupsFirstCentre)
{
    struct Case { std::vector<float> centres; std::vector<std::vector<juce::int64>> bands; };

    // A centre joins a group only while it lies less than 10 from the group's first centre: 109.9
    // joins 100, but 110 does not. For 0, 6, 12, the 6 joins 0 and the 12 starts a new group.
    // Input order does not matter, so ids 2 and 3 (centres 0 and 6) form the first band.
    const Case cases[] = {
        { { 100.0f, 109.9f },     { { 1, 2 } } },
        { { 100.0f, 110.0f },     { { 1 }, { 2 } } },
        { { 0.0f, 6.0f, 12.0f },  { { 1, 2 }, { 3 } } },
        { { 12.0f, 0.0f, 6.0f },  { { 2, 3 }, { 1 } } },
    };

    for (auto& c : cases)
    {
        juce::Array<Slice> slices;
        juce::int64 id = 1;

        for (auto centre : c.centres)
            slices.add (makeSlice (id++, centre - 2, 0, centre + 2, 4));

        Grid grid;
        // detectLines is called on its own here, and it still fills xBands.
        grid.detectLines (slices);
        EXPECT_EQ (toVector (grid.xBands), c.bands) << "first centre " << c.centres.front();
    }
}

TEST (Grid, DetectedLinesTruncateBeforeTheMarginAndSplitNeighbours)
{
    struct Case { const char* what; juce::Array<Slice> slices; std::vector<int> lines; };

    // Between neighbours, the line lies halfway from one group's right edge to the next group's
    // left edge, rounded toward zero. Edges 100 and 103 give 101; an overlap from 80 to 100 gives
    // 90. Outer edges are truncated before the margin is applied: 5.5 becomes 5 and then -5, where
    // -4.5 would have truncated to -4.
    const Case cases[] = {
        { "overlap",       { makeMaskedSlice (1, 50, 0, 100), makeMaskedSlice (2, 130, 80, 180) },  { -10, 90, 190 } },
        { "touch",         { makeMaskedSlice (1, 50, 0, 100), makeMaskedSlice (2, 150, 100, 200) }, { -10, 100, 210 } },
        { "gap",           { makeMaskedSlice (1, 50, 0, 100), makeMaskedSlice (2, 150, 103, 200) }, { -10, 101, 210 } },
        { "left edge 5.5",   { makeMaskedSlice (1, 10, 5.5f, 20) },   { -5, 30 } },
        { "right edge -3.5", { makeMaskedSlice (1, -10, -20, -3.5f) }, { -30, 7 } },
        // Overlap line 10 + (-31 - 10) / 2 = -10 (toward zero) repeats the first line.
        { "repeated position", { makeMaskedSlice (1, 0, 0, 20), makeMaskedSlice (2, 50, -41, -21) }, { -10, -11 } },
    };

    for (auto& c : cases)
    {
        Grid grid;
        grid.build (c.slices);
        EXPECT_EQ (toVector (grid.lines.x), c.lines) << c.what;
    }
}

TEST (Grid, CoordinatesNoIntCanHoldGiveLinesAtTheLimits)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto maxInt = std::numeric_limits<int>::max();
    const auto minInt = std::numeric_limits<int>::min();

    struct Case { float left, right; std::vector<int> lines; };

    // Coordinates beyond int range clamp to the limit, and the 10-pixel margin then saturates:
    // 1e12 gives maxInt - 10 and maxInt. A NaN extent behaves as 0 and gives -10 and 10.
    const Case cases[] = {
        { 1.0e12f, 1.0e12f + 1.0e6f, { maxInt - 10, maxInt } },
        { -1.0e12f, -1.0e11f,         { minInt, minInt + 10 } },
        { nan, nan,                  { -10, 10 } },
    };

    for (auto& c : cases)
    {
        Grid grid;
        grid.build ({ makeMaskedSlice (1, 0, c.left, c.right) });
        EXPECT_EQ (toVector (grid.lines.x), c.lines) << c.left;
    }

    // Mixed with ordinary slices, NaN centres must not upset the sort.
    juce::Array<Slice> slices;

    // Every third slice is all NaN. Checking that the band sizes add up to the slice count shows
    // that no slice is lost in sorting or grouping.
    for (int i = 0; i < 200; ++i)
        slices.add (i % 3 == 0 ? makeSlice (i, nan, nan, nan, nan) : makeSlice (i, (float) i * 7, 0, (float) i * 7 + 5, 5));

    Grid grid;
    grid.build (slices);
    int banded = 0;

    for (auto& band : grid.xBands)
        banded += band.size();

    EXPECT_EQ (banded, slices.size());
}

TEST (Grid, AssignmentPutsACentreOnALineIntoTheBandEndingThere)
{
    struct Case { float centreX; std::vector<int> bands; };

    const Case cases[] = {
        { 100.0f, { 0 } }, { 100.5f, { 1 } }, { 0.0f, {} }, { 200.0f, { 1 } }, { 200.5f, {} }, { 50.0f, { 0 } },
    };

    for (auto& c : cases)
    {
        Grid grid;
        // Fixed lines stop build from detecting its own, so only the assignment is tested.
        grid.setLines ({ 0, 100, 200 }, { 0, 1000 });
        grid.build ({ makeSlice (9, c.centreX - 1, 10, c.centreX + 1, 20) });

        std::vector<int> found;

        for (int i = 0; i < grid.xBands.size(); ++i)
            if (grid.xBands.getReference (i).contains (9))
                found.push_back (i);

        EXPECT_EQ (found, c.bands) << "centre x " << c.centreX;
        EXPECT_EQ (grid.xBands.size(), 2);
    }
}

TEST (Grid, UnsortedLinesCanPutASliceIntoSeveralCells)
{
    Grid grid;
    // The unsorted y lines make three bands (0..100, 100..0, 0..100). The centre at 50 falls in
    // the first and the third, giving cells 0 and 2.
    grid.setLines ({ 0, 100 }, { 0, 100, 0, 100 });
    grid.build ({ makeSlice (4, 40, 40, 60, 60) });

    EXPECT_EQ (toVector (grid.yBands), (std::vector<std::vector<juce::int64>> { { 4 }, {}, { 4 } }));
    EXPECT_EQ (toVector (grid.cells), (std::map<juce::int64, std::vector<juce::int64>> { { 0, { 4 } }, { 2, { 4 } } }));
}

TEST (Grid, LinesOutliveBuildsUntilTheyAreSetAgain)
{
    Grid grid;
    grid.build ({ makeSlice (1, 0, 0, 100, 100) });
    EXPECT_EQ (toVector (grid.lines.x), (std::vector<int> { -10, 110 }));

    // The slice moved: the detected lines stay, so it now lies outside them.
    grid.build ({ makeSlice (1, 300, 0, 400, 100) });
    EXPECT_EQ (toVector (grid.lines.x), (std::vector<int> { -10, 110 }));
    EXPECT_TRUE (grid.cells.empty());

    // Setting both axes empty clears the fixed lines, so the next build detects them again.
    grid.setLines ({}, {});
    grid.build ({ makeSlice (1, 300, 0, 400, 100) });
    EXPECT_EQ (toVector (grid.lines.x), (std::vector<int> { 290, 410 }));

    // Only the y lines set: both axes are detected and the y lines replaced.
    grid.setLines ({}, { 5, 6, 7 });
    grid.build ({ makeSlice (1, 300, 0, 400, 100) });
    EXPECT_EQ (toVector (grid.lines.y), (std::vector<int> { -10, 110 }));

    grid.build ({});
    EXPECT_EQ (toVector (grid.lines.x), (std::vector<int> { 0, 32 }));
    EXPECT_EQ (toVector (grid.lines.y), (std::vector<int> { 0, 32 }));
    EXPECT_TRUE (grid.xBands.isEmpty());
    EXPECT_TRUE (grid.cells.empty());
}

TEST (GridLines, NodeHoldsOneBorderPerLineXLinesFirst)
{
    GridLines lines;
    lines.x = { 120, 5 };
    lines.y = { 7 };

    // The node lists x lines before y lines, each axis in stored order and not sorted (120 before
    // 5). Each Border holds axis first, then value.
    auto node = lines.toValueTree();
    ASSERT_EQ (node.getType(), ids::grid);
    ASSERT_EQ (node.getNumChildren(), 3);

    const std::pair<const char*, int> expected[] = { { "x", 120 }, { "x", 5 }, { "y", 7 } };

    for (int i = 0; i < 3; ++i)
    {
        auto border = node.getChild (i);
        EXPECT_EQ (border.getType(), ids::Border);
        EXPECT_EQ (border.getPropertyName (0), ids::axis);
        EXPECT_EQ (border.getPropertyName (1), ids::value);
        EXPECT_EQ (border[ids::axis].toString(), expected[i].first);
        EXPECT_EQ ((int) border[ids::value], expected[i].second);
    }

    // Through the document's text form, where every value is a string.
    auto reread = juce::ValueTree::fromXml (node.toXmlString());
    GridLines back;
    back.fromValueTree (reread);
    EXPECT_EQ (toVector (back.x), (std::vector<int> { 120, 5 }));
    EXPECT_EQ (toVector (back.y), (std::vector<int> { 7 }));

    EXPECT_EQ (GridLines().toValueTree().getNumChildren(), 0);
}

TEST (GridLines, ReadingSkipsRepeatedPositionsAndTakesAnyOtherAxisAsY)
{
    juce::ValueTree node (ids::grid);

    auto add = [&node] (juce::var axis, int value)
    {
        juce::ValueTree border (ids::Border);

        if (! axis.isVoid())
            border.setProperty (ids::axis, axis, nullptr);

        border.setProperty (ids::value, value, nullptr);
        node.appendChild (border, nullptr);
    };

    // Only the exact lower-case "x" counts as the x axis. "X" and a missing axis both go to y. The
    // repeated x 10 is skipped.
    add ("x", 10);
    add ("X", 20);
    add ({}, 30);
    add ("x", 10);

    GridLines lines;
    lines.x = { 99 };
    lines.fromValueTree (node);

    EXPECT_EQ (toVector (lines.x), (std::vector<int> { 10 }));
    EXPECT_EQ (toVector (lines.y), (std::vector<int> { 20, 30 }));
}

} // namespace trevix::test
