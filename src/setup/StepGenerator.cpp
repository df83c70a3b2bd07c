#include "setup/Grid.h"
#include "setup/ProgramRandom.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace trevix
{

namespace
{
    /** The base steps as one id list cut into pieces, which saves an
        allocation per step on large grids.
    */
    struct BaseSteps
    {
        std::vector<juce::int64> ids;
        std::vector<size_t> ends;

        juce::int64 size() const        { return (juce::int64) ends.size(); }
        size_t startOf (size_t k) const { return k == 0 ? 0 : ends[k - 1]; }
        void endStep()                  { ends.push_back (ids.size()); }

        void append (const SliceIdList& list)
        {
            ids.insert (ids.end(), list.begin(), list.end());
        }
    };

    void appendBlock (SliceIdList& step, const BaseSteps& base, juce::int64 start, juce::int64 block)
    {
        if (start >= base.size())
            return;

        auto end = juce::jmin (start + block, base.size());
        auto first = base.startOf ((size_t) start);
        auto last = base.ends[(size_t) end - 1];
        step.addArray (base.ids.data() + first, (int) (last - first));
    }

    /** Merges runs of `block` base steps into one; with a repeat of 2 or more
        the blocks are interleaved that many ways. Block and repeat come from
        the document unchecked, so the arithmetic is 64-bit and the result is
        cut at the step limit.
    */
    StepList regroup (const BaseSteps& base, int blockSetting, int repeatSetting)
    {
        const auto count = base.size();
        const juce::int64 block = juce::jmax (1, blockSetting);
        const juce::int64 repeat = repeatSetting;
        const bool repeating = repeat >= 2;
        const auto covered = repeating ? block * repeat : count;
        const auto stride = block * repeat;

        StepList result;

        for (juce::int64 start = 0; start < covered && result.size() < Grid::maxSteps; start += block)
        {
            SliceIdList step;
            appendBlock (step, base, start, block);

            if (repeating)
                for (auto m = start + stride; m < count; m += stride)
                    appendBlock (step, base, m, block);

            result.add (std::move (step));
        }

        return result;
    }

    void shuffle (StepList& steps)
    {
        const auto n = steps.size();

        for (int k = 0; k < n; ++k)
            steps.swap (k, ProgramRandom::nextDraw() % n);
    }
}

StepList Grid::generateSteps (const PatternSettings& pattern)
{
    const int columns = xBands.size();
    const int rows = yBands.size();
    const bool mirrorX = pattern.mirrorX, mirrorY = pattern.mirrorY;
    const int foldedColumns = mirrorX ? (int) std::ceil ((float) columns / 2.0f) : columns;
    const int foldedRows    = mirrorY ? (int) std::ceil ((float) rows / 2.0f) : rows;

    // Position of a folded column or row in the walk.
    auto columnRank = [&] (int i) { return pattern.flipX ? foldedColumns - 1 - i : i; };
    auto rowRank    = [&] (int j) { return pattern.flipY ? foldedRows - 1 - j : j; };

    static const SliceIdList noIds;

    auto cell = [&] (int i, int j) -> const SliceIdList&
    {
        auto found = cells.find ((juce::int64) i + (juce::int64) j * columns);
        return found != cells.end() ? found->second : noIds;
    };

    BaseSteps base;

    // A position's cell followed by its mirror images; a middle column or row
    // mirrors onto itself and so appears twice.
    auto appendLit = [&] (int i, int j, const SliceIdList* known)
    {
        // Without a mirror the position is its own cell, found already.
        base.append (mirrorX || mirrorY ? cell (i, j) : *known);

        if (mirrorX)
            base.append (cell (columns - 1 - i, j));

        if (mirrorY)
            base.append (cell (i, rows - 1 - j));

        if (mirrorX && mirrorY)
            base.append (cell (columns - 1 - i, rows - 1 - j));
    };

    // The walks visit every position of the folded grid, but only positions
    // whose cell or mirror image holds ids add anything. Visiting just those
    // keeps sparse grids (a diagonal of slices has N x N cells) cheap.
    struct Position { int i, j; const SliceIdList* ids; };
    std::vector<Position> lit;

    if (columns > 0)
    {
        for (auto& [key, ids] : cells)
        {
            const auto c = (int) (key % columns);
            const auto r = key / columns;

            if (ids.isEmpty() || key < 0 || r >= rows)
                continue;

            lit.push_back ({ mirrorX ? juce::jmin (c, columns - 1 - c) : c,
                             mirrorY ? juce::jmin ((int) r, rows - 1 - (int) r) : (int) r,
                             &ids });
        }
    }

    const bool rowsOutside = pattern.grain == 1 || pattern.grain == 3;

    auto outerRank = [&] (const Position& p) { return rowsOutside ? rowRank (p.j) : columnRank (p.i); };
    auto innerRank = [&] (const Position& p) { return rowsOutside ? columnRank (p.i) : rowRank (p.j); };

    auto walksBefore = [&] (const Position& a, const Position& b)
    {
        return std::make_pair (outerRank (a), innerRank (a)) < std::make_pair (outerRank (b), innerRank (b));
    };

    // The map's key order is already the Horizontal walk's; other walks are
    // put in order by two counting passes, inner rank first, as ranks are small.
    if (! std::is_sorted (lit.begin(), lit.end(), walksBefore))
    {
        auto countingSort = [&lit] (int range, auto rankOf)
        {
            std::vector<size_t> starts ((size_t) range + 1);

            for (auto& p : lit)
                ++starts[(size_t) rankOf (p) + 1];

            std::partial_sum (starts.begin(), starts.end(), starts.begin());
            std::vector<Position> sorted (lit.size());

            for (auto& p : lit)
                sorted[starts[(size_t) rankOf (p)]++] = p;

            lit.swap (sorted);
        };

        const int innerRange = rowsOutside ? foldedColumns : foldedRows;
        const int outerRange = rowsOutside ? foldedRows : foldedColumns;
        countingSort (innerRange, innerRank);
        countingSort (outerRange, outerRank);
    }

    lit.erase (std::unique (lit.begin(), lit.end(), [] (const Position& a, const Position& b)
    {
        return a.i == b.i && a.j == b.j;
    }), lit.end());

    switch (pattern.grain)
    {
        case 1:     // Horizontal: one step per lit position, row by row
        case 2:     // Vertical: column by column
            for (auto& p : lit)
            {
                appendLit (p.i, p.j, p.ids);
                base.endStep();
            }
            break;

        case 3:     // Row: one step per row, empty rows included
        case 4:     // Column
        {
            auto next = lit.begin();
            const int outerLines = rowsOutside ? foldedRows : foldedColumns;

            for (int rank = 0; rank < outerLines; ++rank)
            {
                for (; next != lit.end() && outerRank (*next) == rank; ++next)
                    appendLit (next->i, next->j, next->ids);

                base.endStep();
            }
            break;
        }

        default:
            break;
    }

    auto steps = regroup (base, pattern.block, pattern.repeat);

    if (pattern.random)
        shuffle (steps);

    return steps;
}

} // namespace trevix
