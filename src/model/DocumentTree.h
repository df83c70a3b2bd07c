#pragma once

#include "model/FileLess.h"
#include "base/ModelTypes.h"
#include <map>

namespace trevix
{

/** Lookups and rules of the sequences subtree of a document. */
namespace DocumentTree
{
    /** Steps a sequence has and sequences in use when nothing says otherwise. */
    constexpr int defaultLast = 15;

    /** "Sequence " followed by index + 1. */
    juce::String getDefaultSequenceName (int index);

    /** The last sequence node with that index, or an invalid tree. Creates the
        "sequences" node when it is missing.
    */
    juce::ValueTree getSequenceTree (FileLess& document, int index);

    /** The last step node with that index in the sequence's "steps", or an invalid tree. */
    juce::ValueTree getStepTree (juce::ValueTree sequence, int index);

    /** "last" of "sequences" (15 when absent). */
    int getLastSequence (FileLess& document);

    /** "last" of the sequence's "steps" (15 when the sequence, "steps" or the property is absent). */
    int getLastStep (const juce::ValueTree& sequence);

    /** Creates and attaches the node of a sequence that has none. */
    juce::ValueTree createSequence (FileLess& document, int sequence, int step, juce::UndoManager* undo);

    /** Replaces the content of one step, creating the sequence when needed and
        raising the "last" values to it.
    */
    void writeStep (FileLess& document, int sequence, int step, const SliceIdList& ids, juce::UndoManager* undo);

    /** Writes steps of one sequence as writeStep does, finding each step node
        through an index of the sequence's steps made once: regenerating a
        sequence writes up to 1024 steps, and searching every step for each of
        them is too slow for a dragged grid line. Nothing else may change the
        sequence's steps while a writer is in use.
    */
    class StepWriter
    {
    public:
        StepWriter (FileLess& document, int sequence);

        void write (int step, const SliceIdList& ids, juce::UndoManager* undo);

    private:
        void indexSteps();

        FileLess& document;
        int sequence;
        juce::ValueTree sequenceNode, steps;
        std::map<int, juce::ValueTree> stepsByIndex;    // the last node of each index
    };

    /** The "uniqueId" of every child of the step, in order; empty when there is no such step. */
    SliceIdList readStep (FileLess& document, int sequence, int step);

    /** Drops empty steps, steps past the end, and sequences left at their defaults. */
    void pruneUnusedSequences (FileLess& document);
}

} // namespace trevix
