/*
 * Reads and writes the sequence, step and slice nodes under the document's "sequences" child.
 * Sequences and steps are found by their index property, and the last match wins. The "last"
 * properties on the sequences node and on each steps node only grow as higher indices are written.
 * StepWriter looks up a sequence and indexes its steps once, so repeated writes avoid rescanning.
 * Each write replaces a step's slice children in one history action. pruneUnusedSequences removes
 * empty steps, steps past last, and sequences that were never touched.
 */
#include "model/DocumentTree.h"
#include "base/Identifiers.h"

#include <limits>

namespace trevix
{

namespace ids = ModelIdentifiers;

namespace DocumentTree
{
namespace
{
    /** Puts new children in place of all of a node's children as one action
        of the history. A step's slices are always rewritten whole, and one
        action per slice made a large step's write mostly bookkeeping.
    */
    class ReplaceChildrenAction : public juce::UndoableAction
    {
    public:
        ReplaceChildrenAction (juce::ValueTree parentNode, juce::Array<juce::ValueTree> newChildren)
            : parent (std::move (parentNode)), added (std::move (newChildren))
        {
            // The current children are captured here, so undo restores what the step held when the
            // action was built, not when it was performed.
            allocateOrThrow (removed, parent.getNumChildren());

            for (auto child : parent)
                removed.add (child);
        }

        bool perform() override     { putInPlace (added); return true; }
        bool undo() override        { putInPlace (removed); return true; }

        // As much as ValueTree's own one-child actions that this stands for,
        // so that the history keeps as many transactions as with them.
        int getSizeInUnits() override
        {
            constexpr int unitsPerChild = 32;
            // Counted in 64 bits and clamped. For example, 3 removed and 5 added children give 32
            // * 8 + 1 = 257 units.
            return (int) juce::jmin<juce::int64> (std::numeric_limits<int>::max(),
                                                  (juce::int64) unitsPerChild * (removed.size() + added.size()) + 1);
        }

    private:
        void putInPlace (const juce::Array<juce::ValueTree>& children)
        {
            // The inner changes pass no undo manager, so only this action enters the history.
            parent.removeAllChildren (nullptr);

            for (auto& child : children)
                parent.appendChild (child, nullptr);
        }

        juce::ValueTree parent;
        juce::Array<juce::ValueTree> added, removed;
    };

    juce::ValueTree findLastWithIndex (const juce::ValueTree& parent, int index)
    {
        juce::ValueTree found;

        // Every child is scanned and a later duplicate replaces an earlier one. Children without
        // an index read -1. No match leaves the tree invalid.
        for (auto child : parent)
            if ((int) child.getProperty (ids::index, -1) == index)
                found = child;

        return found;
    }
}

juce::String getDefaultSequenceName (int index)
{
    // Widened so that an index of the int maximum still gets a correct name. Index 0 gives
    // "Sequence 1".
    return "Sequence " + juce::String ((juce::int64) index + 1);
}

juce::ValueTree getSequenceTree (FileLess& document, int index)
{
    return findLastWithIndex (document.getOrCreateChild (ids::sequences), index);
}

juce::ValueTree getStepTree (juce::ValueTree sequence, int index)
{
    return findLastWithIndex (sequence.getChildWithName (ids::steps), index);
}

int getLastSequence (FileLess& document)
{
    return document.getOrCreateChild (ids::sequences).getProperty (ids::last, defaultLast);
}

int getLastStep (const juce::ValueTree& sequence)
{
    return sequence.getChildWithName (ids::steps).getProperty (ids::last, defaultLast);
}

juce::ValueTree createSequence (FileLess& document, int sequence, int step, juce::UndoManager* undo)
{
    auto sequences = document.getOrCreateChild (ids::sequences);
    // last only grows: a stored 5 and a new sequence 9 give 9, while a new sequence 3 keeps 5.
    auto last = juce::jmax ((int) sequences.getProperty (ids::last, defaultLast), defaultLast, sequence);
    sequences.setProperty (ids::last, last, undo);

    juce::ValueTree node (ids::sequence);
    node.setProperty (ids::index, sequence, undo);
    node.setProperty (ids::name, getDefaultSequenceName (sequence), undo);

    juce::ValueTree steps (ids::steps);
    // Steps below 16 leave the default last, so step 20 starts the sequence with last 20.
    steps.setProperty (ids::last, step < 16 ? defaultLast : step, undo);
    node.appendChild (steps, undo);

    // Added to the tree only after it is filled, so undoing this one append also takes the whole
    // new sequence away.
    sequences.appendChild (node, undo);
    return node;
}

void writeStep (FileLess& document, int sequence, int step, const SliceIdList& sliceIds, juce::UndoManager* undo)
{
    StepWriter (document, sequence).write (step, sliceIds, undo);
}

StepWriter::StepWriter (FileLess& documentToUse, int sequenceToUse)
    : document (documentToUse), sequence (sequenceToUse)
{
    // May be invalid when the sequence does not exist yet. write then creates it on first use.
    sequenceNode = getSequenceTree (document, sequence);
    indexSteps();
}

void StepWriter::indexSteps()
{
    steps = sequenceNode.getChildWithName (ids::steps);
    stepsByIndex.clear();

    // Keyed the same way as findLastWithIndex: a later duplicate wins, and steps without an index
    // go under -1.
    for (auto child : steps)
        stepsByIndex[(int) child.getProperty (ids::index, -1)] = child;
}

void StepWriter::write (int step, const SliceIdList& sliceIds, juce::UndoManager* undo)
{
    if (! sequenceNode.isValid())
    {
        sequenceNode = createSequence (document, sequence, step, undo);
        // The new sequence has its own steps node, which the cached index must now point to.
        indexSteps();
    }

    auto found = stepsByIndex.find (step);
    juce::ValueTree stepNode;

    if (found != stepsByIndex.end())
    {
        stepNode = found->second;
    }
    else
    {
        stepNode = juce::ValueTree (ids::step);
        stepNode.setProperty (ids::index, step, undo);

        // A hand-edited sequence without "steps" has nowhere to keep the step.
        if (steps.isValid())
        {
            steps.appendChild (stepNode, undo);
            stepsByIndex[step] = stepNode;
        }
    }

    // Only raises last. With last 15, writing step 20 sets it to 20, while writing step 7 leaves
    // it unchanged.
    if (steps.isValid() && getLastStep (sequenceNode) < step)
        steps.setProperty (ids::last, step, undo);

    if (getLastSequence (document) < sequence)
        document.getOrCreateChild (ids::sequences).setProperty (ids::last, sequence, undo);

    // A new node's id is set before it joins the tree: taking the node away
    // whole undoes it too.
    juce::Array<juce::ValueTree> slices;
    allocateOrThrow (slices, sliceIds.size());

    for (auto id : sliceIds)
    {
        juce::ValueTree slice (ids::slice);
        slice.setProperty (ids::uniqueId, id, nullptr);
        slices.add (std::move (slice));
    }

    // With an undo manager the whole rewrite is one transaction entry. Without one it is applied
    // directly and nothing is recorded.
    if (undo != nullptr)
        undo->perform (std::make_unique<ReplaceChildrenAction> (stepNode, std::move (slices)).release());
    else
        ReplaceChildrenAction (stepNode, std::move (slices)).perform();
}

SliceIdList readStep (FileLess& document, int sequence, int step)
{
    // A missing sequence or step gives an invalid node with no children, so the list is empty. Ids
    // keep the node's order.
    const auto stepNode = getStepTree (getSequenceTree (document, sequence), step);
    SliceIdList result;
    allocateOrThrow (result, stepNode.getNumChildren());

    for (auto slice : stepNode)
        result.add ((juce::int64) slice[ids::uniqueId]);

    return result;
}

void pruneUnusedSequences (FileLess& document)
{
    auto sequences = document.getOrCreateChild (ids::sequences);
    juce::Array<juce::ValueTree> unused;

    for (auto sequence : sequences)
    {
        auto steps = sequence.getChildWithName (ids::steps);
        // A steps node without a last property reads as 0 here.
        const int last = steps.getProperty (ids::last, 0);

        // Walks backwards so that removing a child does not shift the ones still to be checked.
        // With last 15, a step with index 20 is removed.
        for (int i = steps.getNumChildren(); --i >= 0;)
        {
            auto step = steps.getChild (i);

            if (step.getNumChildren() == 0 || (int) step.getProperty (ids::index, 0) > last)
                steps.removeChild (i, nullptr);
        }

        const int index = sequence.getProperty (ids::index, 0);

        // A sequence goes only when it has no steps left, still has the default last, and keeps
        // its default name, for example index 2 still called "Sequence 3".
        if (steps.getNumChildren() == 0 && last == defaultLast
             && sequence[ids::name].toString() == getDefaultSequenceName (index))
            unused.add (sequence);
    }

    // Removal waits until the scan ends so the loop never walks a changing list. No undo manager
    // is passed, so pruning is not in the history.
    for (auto& sequence : unused)
        sequences.removeChild (sequence, nullptr);
}
}

} // namespace trevix
