#pragma once

#include "base/ModelTypes.h"
#include "base/PatternSettings.h"
#include "base/Slice.h"
#include "setup/GridLines.h"

#include <map>
#include <vector>

namespace trevix
{

/** The grid of the current sequence: its lines, the slice ids sorted into
    column bands (between consecutive vertical lines) and row bands, and the
    cells where the two meet.

    Lines outlive builds: a build detects lines only while a line list is empty
    and keeps what it detected, so later builds assign the slices to those
    lines until they are set again.
*/
class Grid
{
public:
    /** The model's limit on the steps of a sequence; the generator never
        returns more.
    */
    static constexpr int maxSteps = 1024;

    Grid() = default;

    /** Lines at {0, 32} on both axes, no bands; the cells are left alone. */
    void reset();

    /** Rebuilds bands and cells from the given slices, detecting lines first
        when either line list is empty; no slices resets the grid.
    */
    void build (juce::Array<Slice> slices);

    /** Detects the lines of both axes from the slices' centres and extents and
        makes one band per detected column and row.
    */
    void detectLines (juce::Array<Slice> slices);

    /** Sorts the slices into the bands between the current lines. */
    void assignToLines (juce::Array<Slice> slices);

    /** Replaces both line lists; bands and cells follow at the next build. */
    void setLines (const juce::Array<int>& xLines, const juce::Array<int>& yLines);

    GridLines getLines() const                  { return lines; }

    /** The cell of column band a and row band b (inserted empty when absent). */
    SliceIdList getCell (int a, int b);

    /** The steps that the pattern makes from the cells of the last build, at
        most maxSteps of them.
    */
    StepList generateSteps (const PatternSettings& pattern);

    GridLines lines;
    StepList xBands;
    StepList yBands;

    /** Key: column band index + row band index * number of column bands
        (64-bit: a document can hold enough lines to pass int's range).
    */
    std::map<juce::int64, SliceIdList> cells;

private:
    void buildCells();
};

} // namespace trevix
