/*
 * Carries out every read and edit of the sequencing document and tells the registered views what
 * changed. Reads go through DocumentTree and the screens cache. Edits open an undo transaction,
 * write the tree, then call documentChanged (prune, achievements, autosave) and notify the views
 * through a member-function pointer. The selection (currentSequence, currentStep) lives only here
 * and is bounded by the header's limits. The output setup reaches the "screens" node through
 * SetupImport, first from loadOutputSetup and later from the watcher's callback, with the
 * importing flag keeping the two from nesting. The grid cache is built from the enabled slices
 * and, through applyPattern, turns the stored pattern into steps of the current sequence.
 */
#include "model/SequenceModel.h"
#include "model/DocumentTree.h"
#include "base/Identifiers.h"
#include "model/SetupImport.h"
#include "setup/PluginInstaller.h"
#include "setup/WindowsPaths.h"

namespace trevix
{

namespace ids = ModelIdentifiers;

SequenceModel::SequenceModel()
{
    installPlugins (getPluginBaseNames(), document.hasVersionChanged());
    // The callback is set in the body, after every member exists, so a reported change always
    // finds a built model.
    outputSetupWatcher.onChange = [this] { reloadOutputSetup(); };
}

SequenceModel::~SequenceModel()
{
    // Cleared before the members are destroyed, so a change reported during teardown cannot reach
    // reloadOutputSetup.
    outputSetupWatcher.onChange = nullptr;
}

//==============================================================================
void SequenceModel::addListener (UpdateableComponent* view)
{
    // The view gets its model pointer before it is added; duplicates are not filtered, so a view
    // added twice is notified twice.
    view->setModel (this);
    listeners.add (view);
}

void SequenceModel::removeListener (UpdateableComponent* view)
{
    // Removes every instance, matching the duplicates addListener allows.
    listeners.removeAllInstancesOf (view);
}

// size() is read on each iteration, so a view added during the loop is notified in the same pass.
void SequenceModel::notify (Notification notification)
{
    // By index: a view may call back into the model and register another view.
    for (int i = 0; i < listeners.size(); ++i)
        (listeners.getUnchecked (i)->*notification)();
}

//==============================================================================
int SequenceModel::getLastSequence()
{
    return DocumentTree::getLastSequence (document);
}

int SequenceModel::getLastStep()
{
    return DocumentTree::getLastStep (getCurrentSequenceNode());
}

int SequenceModel::countSteps (int lastStep) noexcept
{
    // Examples: -1 gives 0 steps, 5 gives 6, and a file's 2000 gives 1024.
    return lastStep < 0 ? 0 : juce::jmin (lastStep, maxLastStep) + 1;
}

SliceIdList SequenceModel::getStepSlices (int sequence, int step)
{
    return DocumentTree::readStep (document, sequence, step);
}

SliceIdList SequenceModel::getCurrentStepSlices()
{
    return getStepSlices (currentSequence, currentStep);
}

juce::String SequenceModel::getSequenceName()
{
    auto sequence = getCurrentSequenceNode();
    return sequence.hasProperty (ids::name) ? sequence[ids::name].toString()
                                            : DocumentTree::getDefaultSequenceName (currentSequence);
}

juce::Array<Screen> SequenceModel::getScreens()
{
    return readScreens();
}

juce::Array<Slice> SequenceModel::getEnabledSlices()
{
    // Straight from the cache: a copy of every screen first would double the work.
    const auto& screens = readScreens();
    juce::Array<Slice> result;
    // The total is current because readScreens just called get(); it bounds the result, which
    // holds only enabled slices of enabled screens.
    allocateOrThrow (result, screensCache.getTotalSliceCount());

    for (auto& screen : screens)
        if (screen.enabled)
            for (auto& slice : screen.slices)
                if (slice.enabled)
                    result.add (slice);

    return result;
}

const juce::Array<Screen>& SequenceModel::readScreens()
{
    getScreensNode();   // as every read of the setup, it gives the document its "screens" node
    // The root is passed on every read, so the cache follows a replaced root by itself.
    const auto& screens = screensCache.get (document.getTree());
    achievementRules.screensRead (screens, screensCache.getTotalSliceCount());
    return screens;
}

juce::Point<int> SequenceModel::getCanvasSize()
{
    auto screensNode = getScreensNode();
    // A missing size property converts to 0.
    juce::Point<int> size ((int) screensNode[ids::x], (int) screensNode[ids::y]);
    achievementRules.canvasSizeRead (size);
    return size;
}

juce::String SequenceModel::getOutputSetupName()
{
    // Cut by text: a document made on Windows holds backslashes.
    auto name = getScreensNode()[ids::assFile].toString()
                    .fromLastOccurrenceOf ("/", false, false)
                    .fromLastOccurrenceOf ("\\", false, false);

    // Example: "C:\Setups\stage.xml" has no slash, so the first cut keeps it whole, the backslash
    // cut gives "stage.xml" and the extension cut "stage"; a name without a dot is returned as is.
    return name.containsChar ('.') ? name.upToLastOccurrenceOf (".", false, false) : name;
}

//==============================================================================
juce::ValueTree SequenceModel::createSequence (int sequence, int step)
{
    return DocumentTree::createSequence (document, sequence, step, &undoManager);
}

void SequenceModel::setStepSlices (int sequence, int step, const SliceIdList& sliceIds)
{
    undoManager.beginNewTransaction ("Set Step");
    DocumentTree::writeStep (document, sequence, step, sliceIds, &undoManager);
}

void SequenceModel::setStepSlicesInCurrentSequence (int step, const SliceIdList& sliceIds)
{
    setStepSlices (currentSequence, step, sliceIds);
}

void SequenceModel::setCurrentStepSlices (const SliceIdList& sliceIds)
{
    // Unlike setStepSlices, which only writes with undo, this also saves and notifies stepChanged.
    setStepSlices (currentSequence, currentStep, sliceIds);
    documentChanged();
    notify (&UpdateableComponent::stepChanged);
}

void SequenceModel::setLastStep (int last)
{
    // The unsigned cast also rejects negatives: -1 becomes 4294967295, above 1023, so nothing
    // changes.
    if ((unsigned int) last > (unsigned int) maxLastStep)
        return;

    undoManager.beginNewTransaction ("Set Steps");
    auto sequence = getCurrentSequenceNode();

    // Setting the count of a sequence that does not exist yet creates it first.
    if (! sequence.isValid())
        sequence = createSequence (currentSequence, currentStep);

    auto steps = sequence.getChildWithName (ids::steps);

    if (steps.isValid())
        steps.setProperty (ids::last, last, &undoManager);

    // Keeps the selection inside the sequence: with the last step lowered from 5 to 2 while step 4
    // is selected, step 2 becomes current.
    if (getLastStep() < currentStep)
        currentStep = getLastStep();

    documentChanged();
    achievementRules.lastStepSet (last);
    notify (&UpdateableComponent::stepChanged);
}

int SequenceModel::addStep()
{
    // Any count from a file beyond the limit is refused, without overflow.
    setLastStep (juce::jmin (getLastStep(), maxLastStep) + 1);
    achievementRules.stepAdded();
    return getLastStep();
}

int SequenceModel::removeStep()
{
    // From last step 0 this asks for -1, which setLastStep refuses, so removeStep never takes a
    // sequence below one step; a stored -1 gives -2, refused as well.
    setLastStep (juce::jmax (getLastStep(), -1) - 1);
    return getLastStep();
}

void SequenceModel::setSequenceName (const juce::String& name)
{
    undoManager.beginNewTransaction ("Change Name");
    auto sequence = getCurrentSequenceNode();

    // Naming a sequence that does not exist yet creates it, so the name has a node to live on.
    if (! sequence.isValid())
        sequence = createSequence (currentSequence, currentStep);

    sequence.setProperty (ids::name, name, &undoManager);
    documentChanged();
    achievementRules.sequenceNamed (name);

    notify (&UpdateableComponent::sequenceChanged);
}

void SequenceModel::copyStep (int from, int to, bool repeat)
{
    // Not the file's count: a repeated copy must go round the steps the
    // sequence can hold, as the step row shows them.
    const int length = countSteps (getLastStep());

    // Equal steps would make the repeated copy run forever, and steps outside the
    // sequence would leave nodes the prune never removes.
    if (from == to || from < 0 || to < 0 || from >= length || to >= length)
        return;

    const auto content = getStepSlices (currentSequence, from);
    // Example of the repeat: 8 steps, from 1 to 3 gives distance 2 and writes steps 1, 3, 5 and 7;
    // offset 0 rewrites the source with its own content.
    const int distance = std::abs (to - from);

    if (repeat)
    {
        // One index of the steps for the whole round, not one per write.
        DocumentTree::StepWriter writer (document, currentSequence);

        for (int offset = 0; offset < length; offset += distance)
        {
            // One transaction per written step, so each write is undone separately.
            undoManager.beginNewTransaction ("Set Step");
            writer.write ((from + offset) % length, content, &undoManager);
        }

        achievementRules.stepCopiedAround (distance);
    }
    else
    {
        setStepSlices (currentSequence, to, content);
    }

    documentChanged();
    notify (&UpdateableComponent::stepChanged);
}

void SequenceModel::setSliceEnabled (juce::int64 uniqueId, bool enabled, bool countIt)
{
    // Every slice with that id in any screen is set; the change bypasses the undo manager and
    // reaches the cache's fast path for the enabled property.
    for (auto screen : getScreensNode())
        for (auto slice : screen)
            if ((juce::int64) slice[ids::uniqueId] == uniqueId)
                slice.setProperty (ids::enabled, enabled, nullptr);

    documentChanged();
    achievementRules.sliceEnabledSet (enabled, countIt);

    notify (&UpdateableComponent::enabledChanged);
}

void SequenceModel::setScreenEnabled (juce::int64 uniqueId, bool enabled)
{
    for (auto screen : getScreensNode())
        if ((juce::int64) screen[ids::uniqueId] == uniqueId)
            screen.setProperty (ids::enabled, enabled, nullptr);

    documentChanged();
    notify (&UpdateableComponent::enabledChanged);
}

void SequenceModel::sliceClicked (const Slice& slice)
{
    // The total slice count is the one from the last screens read, not read anew here.
    achievementRules.sliceClicked (slice, getStepSlices (currentSequence, currentStep).size(),
                                   screensCache.getTotalSliceCount());
}

//==============================================================================
void SequenceModel::announceStep()
{
    // Outside the stored steps or sequences, the current step is written empty, which also saves
    // and notifies through setCurrentStepSlices.
    if (currentStep <= getLastStep() && currentSequence <= getLastSequence())
        notify (&UpdateableComponent::stepChanged);
    else
        setCurrentStepSlices ({});
}

void SequenceModel::setCurrentStep (int step)
{
    // Reselecting the current step does nothing, so views are not told twice.
    if (step > maxSelectableStep || step == currentStep)
        return;

    currentStep = step;
    announceStep();
}

int SequenceModel::nextStep()
{
    // Wraps: after the last step comes step 0.
    setCurrentStep (currentStep + 1 > getLastStep() ? 0 : currentStep + 1);
    return currentStep;
}

int SequenceModel::previousStep()
{
    // From step 0 the previous step is the last one.
    setCurrentStep (currentStep - 1 < 0 ? getLastStep() : currentStep - 1);
    return currentStep;
}

void SequenceModel::setCurrentSequence (int sequence)
{
    if (sequence > maxSequenceIndex)
        return;

    const int previousStepIndex = currentStep;
    const int previousSequenceIndex = currentSequence;
    currentSequence = sequence;

    // A nonzero step is moved to 0 and announced; from step 0 in another sequence, step 0's slices
    // are written back through setCurrentStepSlices, so views hear stepChanged either way. Staying
    // at step 0 of the same sequence announces no step.
    if (previousStepIndex != 0)
    {
        currentStep = 0;
        announceStep();
    }
    else if (sequence != previousSequenceIndex)
    {
        setCurrentStepSlices (getStepSlices (sequence, 0));
    }

    achievementRules.sequenceSelected (sequence);

    // refreshGrid notifies sequenceChanged even when the grid is off.
    refreshGrid();
}

int SequenceModel::nextSequence()
{
    // Wraps past the last stored sequence to 0.
    setCurrentSequence (currentSequence + 1 > getLastSequence() ? 0 : currentSequence + 1);
    return currentSequence;
}

int SequenceModel::previousSequence()
{
    setCurrentSequence (currentSequence - 1 < 0 ? getLastSequence() : currentSequence - 1);
    return currentSequence;
}

void SequenceModel::documentChanged()
{
    // Pruning runs first, so the achievements and the save see the tree without unused sequences.
    DocumentTree::pruneUnusedSequences (document);
    achievementRules.documentChanged (document.getOrCreateChild (ids::sequences));
    document.scheduleSave();
}

void SequenceModel::savePendingChanges()
{
    document.savePendingNow();
}

//==============================================================================
juce::ValueTree SequenceModel::getScreensNode()
{
    return document.getOrCreateChild (ids::screens);
}

juce::ValueTree SequenceModel::getCurrentSequenceNode()
{
    return DocumentTree::getSequenceTree (document, currentSequence);
}

bool SequenceModel::loadOutputSetup()
{
    // The flag is restored at the end of the scope, so a call from reloadOutputSetup, which
    // already set it, leaves it set.
    const juce::ScopedValueSetter<bool> guard (importing, true);
    const auto setupFile = SetupImport::loadInto (getScreensNode());

    if (! setupFile.has_value())
        return false;

    // A document that already holds screens skips the import but still watches its named file and
    // resets the selection.
    outputSetupWatcher.watch (WindowsPaths::getFileWindowsWouldOpen (*setupFile));
    resetSelection();
    return true;
}

void SequenceModel::resetSelection()
{
    currentSequence = 0;
    currentStep = 0;
    setCurrentStepSlices (getStepSlices (0, 0));
    // The old lines are emptied so none from the previous setup reach refreshGrid.
    grid.setLines ({}, {});
    refreshGrid();
    notify (&UpdateableComponent::setupChanged);
}

void SequenceModel::reloadOutputSetup()
{
    // The chooser may run a modal loop in here while the watcher keeps firing.
    if (importing)
        return;

    const juce::ScopedValueSetter<bool> guard (importing, true);

    // Nothing is reset when the change does not concern this document or the file did not parse;
    // otherwise loadOutputSetup finds the new screens present, watches the file again and resets
    // the selection.
    if (! SetupImport::reimportInto (getScreensNode()))
        return;

    loadOutputSetup();
    achievementRules.setupReimported();
}

//==============================================================================
GridLines SequenceModel::getGrid()
{
    auto stored = getCurrentSequenceNode().getChildWithName (ids::grid);

    // Lines stored in the sequence win; only without them are lines derived from the enabled
    // slices.
    if (stored.isValid())
        grid.lines.fromValueTree (stored);
    else
        buildGrid();

    return grid.getLines();
}

void SequenceModel::setGrid (const juce::Array<int>& xLines, const juce::Array<int>& yLines)
{
    grid.setLines (xLines, yLines);
    buildGrid();
    // The stored pattern is applied again with the new lines, which regenerates the steps.
    applyPattern (getPattern());
    notify (&UpdateableComponent::sequenceChanged);
}

PatternSettings SequenceModel::getPattern()
{
    return PatternSettings::fromValueTree (getCurrentSequenceNode().getChildWithName (ids::Pattern));
}

void SequenceModel::storeChild (juce::ValueTree sequence, const juce::ValueTree& freshNode)
{
    // An existing child of the same type is overwritten, so a sequence never gains a second grid
    // or pattern node; neither write is undoable.
    auto existing = sequence.getChildWithName (freshNode.getType());

    if (existing.isValid())
        existing.copyPropertiesAndChildrenFrom (freshNode, nullptr);
    else
        sequence.appendChild (freshNode, nullptr);
}

void SequenceModel::applyPattern (const PatternSettings& pattern)
{
    auto sequence = getCurrentSequenceNode();

    if (! sequence.isValid())
        sequence = createSequence (currentSequence, currentStep);

    storeChild (sequence, grid.getLines().toValueTree());
    storeChild (sequence, pattern.toValueTree());

    auto steps = grid.generateSteps (pattern);

    // A sequence holds at most 1024 steps, whatever the generator made.
    const int count = juce::jmin (steps.size(), maxLastStep + 1);

    DocumentTree::StepWriter writer (document, currentSequence);

    for (int i = 0; i < count; ++i)
    {
        undoManager.beginNewTransaction ("Set Step");
        writer.write (i, steps.getReference (i), &undoManager);
    }

    if (count == 0)
    {
        // No step came out, but the grid and pattern just stored must reach the file.
        document.scheduleSave();
        return;
    }

    // setLastStep records the count, saves and notifies stepChanged; steps past count from before
    // are not rewritten here.
    setLastStep (count - 1);
}

void SequenceModel::resetGrid()
{
    buildGrid();
    applyPattern (getPattern());
}

void SequenceModel::refreshGrid()
{
    if (gridEnabled)
    {
        auto sequence = getCurrentSequenceNode();

        // A sequence with content keeps its stored lines and only rebuilds the bands for the
        // current slices; an empty or missing one gets its grid and steps generated anew.
        if (sequence.isValid() && sequence.getNumChildren() > 0)
        {
            getGrid();
            buildGrid();
        }
        else
        {
            resetGrid();
        }
    }

    notify (&UpdateableComponent::sequenceChanged);
}

void SequenceModel::buildGrid()
{
    auto slices = getEnabledSlices();

    // With every slice switched off there is nothing to sort, but the lines the
    // user placed stay: a reset grid would be stored over them at the next edit.
    if (slices.isEmpty() && ! grid.lines.x.isEmpty() && ! grid.lines.y.isEmpty())
    {
        grid.xBands.clear();
        grid.yBands.clear();
        grid.cells.clear();
        return;
    }

    // Also reached with no slices and no lines, which builds the grid from nothing.
    grid.build (slices);
}

void SequenceModel::setGridEnabled (bool shouldBeEnabled)
{
    gridEnabled = shouldBeEnabled;
    refreshGrid();
}

} // namespace trevix
