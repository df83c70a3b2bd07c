#include "setup/Grid.h"

#include <cmath>
#include <numeric>
#include <tuple>
#include <unordered_set>
#include <vector>

namespace trevix
{

namespace
{
    /** What the line detection needs of a slice, gathered once. */
    struct PlacedSlice
    {
        juce::int64 id;
        juce::Point<float> centre;
        juce::Rectangle<float> extent;
    };

    /** Truncation toward zero that stays defined for positions no int can hold
        (documents may carry "inf" or "nan" coordinates).
    */
    juce::int64 truncate (float value)
    {
        if (std::isnan (value))
            return 0;

        return (juce::int64) juce::jlimit ((double) std::numeric_limits<int>::min(),
                                           (double) std::numeric_limits<int>::max(), (double) value);
    }

    int toLinePosition (juce::int64 value)
    {
        return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max(), value);
    }

    /** One axis of the detection: groups the slices by centre, one band per
        group, and puts a line before, between and after the groups' boxes.
    */
    void detectAxis (const std::vector<PlacedSlice>& placed, std::vector<size_t>& order, bool alongX,
                     StepList& bands, juce::Array<int>& lines)
    {
        auto startOf = [alongX] (juce::Rectangle<float> r) { return alongX ? r.getX() : r.getY(); };
        auto sizeOf  = [alongX] (juce::Rectangle<float> r) { return alongX ? r.getWidth() : r.getHeight(); };

        // Sorted as (centre, index) pairs, which move faster than the records.
        // Stable, so equal centres keep the order they came in; it also stays
        // in bounds when a NaN centre breaks the ordering.
        std::vector<std::pair<float, size_t>> sorted;
        sorted.reserve (order.size());

        for (auto index : order)
            sorted.emplace_back (alongX ? placed[index].centre.x : placed[index].centre.y, index);

        std::stable_sort (sorted.begin(), sorted.end(),
                          [] (const auto& a, const auto& b) { return a.first < b.first; });

        for (size_t i = 0; i < sorted.size(); ++i)
            order[i] = sorted[i].second;

        bands.clearQuick();
        std::vector<juce::Rectangle<float>> boxes;

        for (size_t i = 0; i < sorted.size();)
        {
            // Measured from the group's first centre, not its last member.
            const auto firstCentre = sorted[i].first;
            const auto& first = placed[sorted[i].second];
            SliceIdList band { first.id };
            auto box = first.extent;

            for (++i; i < sorted.size() && sorted[i].first - firstCentre < 10.0f; ++i)
            {
                const auto& member = placed[sorted[i].second];
                band.add (member.id);
                box = box.getUnion (member.extent);
            }

            bands.add (std::move (band));
            boxes.push_back (box);
        }

        lines.clearQuick();

        if (boxes.empty())
            return;

        std::unordered_set<int> present;

        auto addLine = [&] (juce::int64 position)
        {
            auto line = toLinePosition (position);

            if (present.insert (line).second)
                lines.add (line);
        };

        addLine (truncate (startOf (boxes.front())) - 10);

        for (size_t k = 0; k + 1 < boxes.size(); ++k)
        {
            auto a = boxes[k];
            auto b = boxes[k + 1];
            auto right = truncate (startOf (a) + sizeOf (a));
            auto left = truncate (startOf (b));

            if (left >= right)
            {
                addLine (right + (left - right) / 2);
            }
            else
            {
                auto centreA = truncate (startOf (a) + sizeOf (a) * 0.5f);
                auto centreB = truncate (startOf (b) + sizeOf (b) * 0.5f);
                addLine (centreA + (centreB - centreA) / 2);
            }
        }

        addLine (truncate (startOf (boxes.back()) + sizeOf (boxes.back())) + 10);
    }

    void assignAxis (const juce::Array<Slice>& slices, bool alongX, const juce::Array<int>& lines, StepList& bands)
    {
        bands.clearQuick();
        bands.insertMultiple (0, {}, juce::jmax (0, lines.size() - 1));

        // Ascending lines make disjoint bands, so a search finds the one band;
        // lines in any other order are walked one by one.
        const bool ascending = std::is_sorted (lines.begin(), lines.end());
        auto before = [] (int line, float c) { return (float) line < c; };

        for (auto& slice : slices)
        {
            auto centre = slice.getInputCentre();
            auto c = alongX ? centre.x : centre.y;

            if (ascending)
            {
                auto end = (int) (std::lower_bound (lines.begin(), lines.end(), c, before) - lines.begin());

                if (end > 0 && end < lines.size())
                    bands.getReference (end - 1).add (slice.uniqueId);

                continue;
            }

            for (int i = 0; i < lines.size() - 1; ++i)
                if ((float) lines.getUnchecked (i) < c && c <= (float) lines.getUnchecked (i + 1))
                    bands.getReference (i).add (slice.uniqueId);
        }
    }
}

//==============================================================================
void Grid::reset()
{
    lines.x = { 0, 32 };
    lines.y = { 0, 32 };
    xBands.clear();
    yBands.clear();
}

void Grid::build (juce::Array<Slice> slices)
{
    if (slices.isEmpty())
        reset();
    else if (! lines.x.isEmpty() && ! lines.y.isEmpty())
        assignToLines (std::move (slices));
    else
        detectLines (std::move (slices));

    buildCells();
}

void Grid::detectLines (juce::Array<Slice> slices)
{
    std::vector<PlacedSlice> placed;
    placed.reserve ((size_t) slices.size());

    for (auto& slice : slices)
    {
        auto shape = slice.getInputShape();
        placed.push_back ({ slice.uniqueId, slice.getInputCentre(),
                            juce::Rectangle<float>::findAreaContainingPoints (shape.begin(), shape.size()) });
    }

    // The y pass starts from the order the x pass left, as one list sorted twice would.
    std::vector<size_t> order (placed.size());
    std::iota (order.begin(), order.end(), size_t (0));
    detectAxis (placed, order, true, xBands, lines.x);
    detectAxis (placed, order, false, yBands, lines.y);
}

void Grid::assignToLines (juce::Array<Slice> slices)
{
    assignAxis (slices, true, lines.x, xBands);
    assignAxis (slices, false, lines.y, yBands);
}

void Grid::setLines (const juce::Array<int>& xLines, const juce::Array<int>& yLines)
{
    lines.x = xLines;
    lines.y = yLines;
}

SliceIdList Grid::getCell (int a, int b)
{
    return cells[(juce::int64) a + (juce::int64) b * xBands.size()];
}

void Grid::buildCells()
{
    cells.clear();

    // Every (id, row band) pair once, sorted by id, so each id of a column
    // band finds its row bands with one search instead of a scan per row.
    std::vector<std::pair<juce::int64, int>> rowsOfId;

    for (int b = 0; b < yBands.size(); ++b)
        for (auto id : yBands.getReference (b))
            rowsOfId.emplace_back (id, b);

    std::sort (rowsOfId.begin(), rowsOfId.end());
    rowsOfId.erase (std::unique (rowsOfId.begin(), rowsOfId.end()), rowsOfId.end());

    // (row band, key, id) in column band order. Counting them out by row band
    // keeps that order and sorts them by key, since key = a + b * columns, so
    // the map is filled from its end.
    std::vector<std::tuple<int, juce::int64, juce::int64>> entries;
    std::vector<size_t> rowStart ((size_t) yBands.size() + 1);

    for (int a = 0; a < xBands.size(); ++a)
    {
        for (auto id : xBands.getReference (a))
        {
            auto first = std::lower_bound (rowsOfId.begin(), rowsOfId.end(), std::make_pair (id, std::numeric_limits<int>::min()));

            for (auto row = first; row != rowsOfId.end() && row->first == id; ++row)
            {
                entries.emplace_back (row->second, (juce::int64) a + (juce::int64) row->second * xBands.size(), id);
                ++rowStart[(size_t) row->second + 1];
            }
        }
    }

    std::partial_sum (rowStart.begin(), rowStart.end(), rowStart.begin());
    std::vector<std::pair<juce::int64, juce::int64>> byKey (entries.size());

    for (auto& [row, key, id] : entries)
        byKey[rowStart[(size_t) row]++] = { key, id };

    for (auto& [key, id] : byKey)
    {
        if (cells.empty() || cells.rbegin()->first != key)
            cells.emplace_hint (cells.end(), key, SliceIdList());

        cells.rbegin()->second.add (id);
    }
}

} // namespace trevix
