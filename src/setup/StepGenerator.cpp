#include "setup/Grid.h"
#include "setup/ProgramRandom.h"

#include <cmath>
#include <vector>

namespace
{
    juce::Array<int> walkOrder (int count, bool reversed)
    {
        juce::Array<int> order;

        for (int k = 0; k < count; ++k)
            order.add (reversed ? count - 1 - k : k);

        return order;
    }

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
    const int foldedColumns = pattern.mirrorX ? (int) std::ceil ((float) columns / 2.0f) : columns;
    const int foldedRows    = pattern.mirrorY ? (int) std::ceil ((float) rows / 2.0f) : rows;
    const auto columnOrder = walkOrder (foldedColumns, pattern.flipX);
    const auto rowOrder = walkOrder (foldedRows, pattern.flipY);

    // Every walk below visits all cells, so they are all looked up (and the
    // absent ones inserted) once here.
    std::vector<SliceIdList*> table;

    if (pattern.grain >= 1 && pattern.grain <= 4)
        table = makeCellTable();

    auto cell = [&] (int i, int j) -> const SliceIdList& { return *table[(size_t) (i + j * columns)]; };

    BaseSteps base;

    // A position's cell followed by its mirror images; a middle column or row
    // mirrors onto itself and so appears twice.
    auto appendLit = [&] (int i, int j)
    {
        base.append (cell (i, j));

        if (pattern.mirrorX)
            base.append (cell (columns - 1 - i, j));

        if (pattern.mirrorY)
            base.append (cell (i, rows - 1 - j));

        if (pattern.mirrorX && pattern.mirrorY)
            base.append (cell (columns - 1 - i, rows - 1 - j));
    };

    auto addCellSteps = [&] (const juce::Array<int>& outer, const juce::Array<int>& inner, bool outerIsRow)
    {
        for (auto o : outer)
        {
            for (auto n : inner)
            {
                auto before = base.ids.size();
                appendLit (outerIsRow ? n : o, outerIsRow ? o : n);

                if (base.ids.size() > before)
                    base.endStep();
            }
        }
    };

    auto addLineSteps = [&] (const juce::Array<int>& outer, const juce::Array<int>& inner, bool outerIsRow)
    {
        for (auto o : outer)
        {
            for (auto n : inner)
                appendLit (outerIsRow ? n : o, outerIsRow ? o : n);

            base.endStep();
        }
    };

    switch (pattern.grain)
    {
        case 1:  addCellSteps (rowOrder, columnOrder, true);  break;   // Horizontal
        case 2:  addCellSteps (columnOrder, rowOrder, false); break;   // Vertical
        case 3:  addLineSteps (rowOrder, columnOrder, true);  break;   // Row
        case 4:  addLineSteps (columnOrder, rowOrder, false); break;   // Column
        default: break;
    }

    auto steps = regroup (base, pattern.block, pattern.repeat);

    if (pattern.random)
        shuffle (steps);

    return steps;
}
