#include "model/SequenceModel.h"
#include "model/DocumentTree.h"
#include "model/DialogService.h"
#include "model/Identifiers.h"
#include "setup/AdvancedOutputReader.h"
#include "setup/HostFolders.h"
#include "setup/PluginInstaller.h"
#include "setup/SetupXml.h"
#include "setup/ShowFileReader.h"
#include "setup/WindowsPaths.h"

namespace ids = ModelIdentifiers;

SequenceModel::SequenceModel()
{
    installPlugins (getPluginBaseNames(), document.hasVersionChanged());
    sessionStartMs = juce::Time::currentTimeMillis();
    outputSetupWatcher.onChange = [this] { reloadOutputSetup(); };
    listenToDocument();
}

SequenceModel::~SequenceModel()
{
    outputSetupWatcher.onChange = nullptr;
    listenedTree.removeListener (this);
}

//==============================================================================
void SequenceModel::addListener (UpdateableComponent* view)
{
    view->setModel (this);
    listeners.add (view);
}

void SequenceModel::removeListener (UpdateableComponent* view)
{
    listeners.removeAllInstancesOf (view);
}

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
    result.ensureStorageAllocated (totalSliceCount);

    for (auto& screen : screens)
        if (screen.enabled)
            for (auto& slice : screen.slices)
                if (slice.enabled)
                    result.add (slice);

    return result;
}

const juce::Array<Screen>& SequenceModel::readScreens()
{
    auto screensNode = getScreensNode();

    if (listenedTree != document.getTree())
        listenToDocument();

    if (! screensCache.has_value())
    {
        juce::Array<Screen> screens;

        for (auto child : screensNode)
            screens.add (Screen::fromValueTree (child));

        screensCache = std::move (screens);
    }

    auto& screens = *screensCache;
    totalSliceCount = 0;

    for (auto& screen : screens)
        totalSliceCount += screen.slices.size();

    if (screens.size() > 19)
        achievements.progress ("Screen Junkie");

    if (totalSliceCount > 1999)
        achievements.progress ("Slice Junkie");

    if (screens.size() == 1 && screens.getReference (0).slices.size() == 1)
        achievements.progress ("Minimalist");

    return screens;
}

juce::Point<int> SequenceModel::getCanvasSize()
{
    auto screensNode = getScreensNode();
    juce::Point<int> size ((int) screensNode[ids::x], (int) screensNode[ids::y]);

    if (size.x > 8191 && size.y > 4095)
        achievements.progress ("It's not the size of the boat...");

    return size;
}

juce::String SequenceModel::getOutputSetupName()
{
    // Cut by text: a document made on Windows holds backslashes.
    auto name = getScreensNode()[ids::assFile].toString()
                    .fromLastOccurrenceOf ("/", false, false)
                    .fromLastOccurrenceOf ("\\", false, false);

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
    setStepSlices (currentSequence, currentStep, sliceIds);
    documentChanged();
    notify (&UpdateableComponent::stepChanged);
}

void SequenceModel::setLastStep (int last)
{
    if ((unsigned int) last > (unsigned int) maxLastStep)
        return;

    undoManager.beginNewTransaction ("Set Steps");
    auto sequence = getCurrentSequenceNode();

    if (! sequence.isValid())
        sequence = createSequence (currentSequence, currentStep);

    auto steps = sequence.getChildWithName (ids::steps);

    if (steps.isValid())
        steps.setProperty (ids::last, last, &undoManager);

    if (getLastStep() < currentStep)
        currentStep = getLastStep();

    documentChanged();

    if (last > 62)
        achievements.progress ("Okay, now you're just showing off");

    notify (&UpdateableComponent::stepChanged);
}

int SequenceModel::addStep()
{
    setLastStep (getLastStep() + 1);
    achievements.progress ("Repetitive Strain");
    return getLastStep();
}

int SequenceModel::removeStep()
{
    setLastStep (getLastStep() - 1);
    return getLastStep();
}

void SequenceModel::setSequenceName (const juce::String& name)
{
    undoManager.beginNewTransaction ("Change Name");
    auto sequence = getCurrentSequenceNode();

    if (! sequence.isValid())
        sequence = createSequence (currentSequence, currentStep);

    sequence.setProperty (ids::name, name, &undoManager);
    documentChanged();

    if (name == "BlinkyBlink")
        achievements.progress ("BlinkyBlink");

    notify (&UpdateableComponent::sequenceChanged);
}

void SequenceModel::copyStep (int from, int to, bool repeat)
{
    const int length = getLastStep() + 1;

    // Equal steps would make the repeated copy run forever, and steps outside the
    // sequence would leave nodes the prune never removes.
    if (from == to || from < 0 || to < 0 || from >= length || to >= length)
        return;

    const auto content = getStepSlices (currentSequence, from);
    const int distance = std::abs (to - from);

    if (repeat)
    {
        for (int offset = 0; offset < length; offset += distance)
            setStepSlices (currentSequence, (from + offset) % length, content);

        if (distance == 3)
            achievements.progress ("Waltzing Mathilda");
        else if (distance == 1)
            achievements.progress ("Over and over and over again");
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
    for (auto screen : getScreensNode())
        for (auto slice : screen)
            if ((juce::int64) slice[ids::uniqueId] == uniqueId)
                slice.setProperty (ids::enabled, enabled, nullptr);

    documentChanged();

    if (enabled && countIt)
        achievements.progress ("Ghostbuster");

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
    if (lastClickedSliceId == slice.uniqueId)
        achievements.progress ("Maybe Yes, Maybe No");
    else
        achievements.resetCount ("Maybe Yes, Maybe No");

    auto shape = slice.getInputShape();

    if (shape.size() >= 4)
    {
        auto p0 = shape.getReference (0);
        auto d1 = p0.getDistanceFrom (shape.getReference (1));
        auto d3 = p0.getDistanceFrom (shape.getReference (3));

        if ((d1 > 0.0f && d1 < 2.0f) || (d3 > 0.0f && d3 < 2.0f))
            achievements.progress ("Pixel Hunter");
    }

    lastClickedSliceId = slice.uniqueId;

    if (getStepSlices (currentSequence, currentStep).size() == totalSliceCount)
        achievements.progress ("In Your Face");

    achievements.progress ("Putting in the Work");
}

//==============================================================================
void SequenceModel::announceStep()
{
    if (currentStep <= getLastStep() && currentSequence <= getLastSequence())
        notify (&UpdateableComponent::stepChanged);
    else
        setCurrentStepSlices ({});
}

void SequenceModel::setCurrentStep (int step)
{
    if (step > maxSelectableStep || step == currentStep)
        return;

    currentStep = step;
    announceStep();
}

int SequenceModel::nextStep()
{
    setCurrentStep (currentStep + 1 > getLastStep() ? 0 : currentStep + 1);
    return currentStep;
}

int SequenceModel::previousStep()
{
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

    if (previousStepIndex != 0)
    {
        currentStep = 0;
        announceStep();
    }
    else if (sequence != previousSequenceIndex)
    {
        setCurrentStepSlices (getStepSlices (sequence, 0));
    }

    if (sequence > 15)
        achievements.progress ("Wait! There's more?");

    refreshGrid();
}

int SequenceModel::nextSequence()
{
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
    DocumentTree::pruneUnusedSequences (document);

    auto sequences = document.getOrCreateChild (ids::sequences);
    int fourStepSequences = 0;

    for (auto sequence : sequences)
        if ((int) sequence.getChildWithName (ids::steps).getProperty (ids::last, 0) == 3)
            ++fourStepSequences;

    if (fourStepSequences == 4)
        achievements.progress ("Four to the Floor");

    if (sequences.getNumChildren() == 16)
        achievements.progress ("Full House");

    document.scheduleSave();

    if ((double) (juce::Time::currentTimeMillis() - sessionStartMs) * 0.001 / 3600.0 > 23.0)
        achievements.progress ("Marathon");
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

void SequenceModel::appendScreens (const juce::Array<Screen>& screens)
{
    auto screensNode = getScreensNode();

    for (auto& screen : screens)
        screensNode.appendChild (screen.toValueTree(), nullptr);
}

void SequenceModel::importFromHost (int hostVersion, juce::File& setupFile)
{
    setupFile = findHostSetupFile (getHostFolder (hostVersion));
    auto screensNode = getScreensNode();

    appendScreens (readHostScreens (setupFile));

    auto size = readHostCompositionSize (setupFile);
    screensNode.setProperty (ids::assFile, setupFile.getFullPathName(), nullptr);
    screensNode.setProperty (ids::x, size.x, nullptr);
    screensNode.setProperty (ids::y, size.y, nullptr);
}

void SequenceModel::importShowFile (juce::File& setupFile)
{
    setupFile = getTovraneShowFile();
    auto screensNode = getScreensNode();
    screensNode.setProperty (ids::assFile, setupFile.getFullPathName(), nullptr);

    auto screens = readTovraneShowFile();
    auto size = normaliseShowScreens (screens);
    appendScreens (screens);

    screensNode.setProperty (ids::x, size.x, nullptr);
    screensNode.setProperty (ids::y, size.y, nullptr);
}

void SequenceModel::loadOutputSetup()
{
    const juce::ScopedValueSetter<bool> guard (importing, true);

    juce::File setupFile;
    auto screensNode = getScreensNode();

    if (screensNode.getNumChildren() > 0)
    {
        const auto path = screensNode[ids::assFile].toString();

        // A hand-edited relative path would resolve against the working folder.
        if (juce::File::isAbsolutePath (path))
            setupFile = juce::File (path);
    }
    else
    {
        const auto hostVersion = detectHostVersion();
        const bool showFilePresent = WindowsPaths::getFileWindowsWouldOpen (getTovraneShowFile()).existsAsFile();

        SetupSource source = -1;

        if (hostVersion == 0)
            source = showFilePresent ? 2 : -1;
        else if (hostVersion == 6 && ! showFilePresent)
            source = 0;
        else if (hostVersion == 7 && ! showFilePresent)
            source = 1;
        else if (auto* dialogs = DialogService::getCurrent())
            source = dialogs->runVersionSelector (showFilePresent);

        if (source == 0)
            importFromHost (6, setupFile);
        else if (source == 1)
            importFromHost (7, setupFile);
        else if (source == 2)
            importShowFile (setupFile);
        else
            return;
    }

    outputSetupWatcher.watch (WindowsPaths::getFileWindowsWouldOpen (setupFile));
    currentSequence = 0;
    currentStep = 0;
    setCurrentStepSlices (getStepSlices (0, 0));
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

    auto screensNode = getScreensNode();
    const auto path = screensNode[ids::assFile].toString();
    const int hostVersion = path.contains ("Vellura Studio 6") ? 6 : 7;
    const auto current = findHostSetupFile (getHostFolder (hostVersion));

    // Read once: a file the host is still writing does not parse, and a second
    // read could catch it half-written although the first did not.
    const auto root = SetupXml::readFile (current);

    if (root == nullptr)
        return;

    const auto currentScreens = readHostScreens (*root);
    const auto size = readHostCompositionSize (*root);
    bool takeOver = current.getFullPathName().equalsIgnoreCase (path);

    for (int i = 0; i < currentScreens.size() && ! takeOver; ++i)
        for (auto screen : screensNode)
            if ((juce::int64) screen[ids::uniqueId] == currentScreens.getReference (i).uniqueId)
                takeOver = true;

    if (! takeOver)
        return;

    juce::Array<juce::int64> switchedOff;

    for (auto screen : screensNode)
        if (! (bool) screen[ids::enabled])
            switchedOff.add ((juce::int64) screen[ids::uniqueId]);

    screensNode.removeAllChildren (nullptr);
    screensNode.removeAllProperties (nullptr);

    for (auto screen : currentScreens)
    {
        if (switchedOff.contains (screen.uniqueId))
            screen.enabled = false;

        screensNode.appendChild (screen.toValueTree(), nullptr);
    }

    screensNode.setProperty (ids::assFile, current.getFullPathName(), nullptr);
    screensNode.setProperty (ids::x, size.x, nullptr);
    screensNode.setProperty (ids::y, size.y, nullptr);

    loadOutputSetup();
    achievements.progress ("Tweaker");
}

//==============================================================================
GridLines SequenceModel::getGrid()
{
    auto stored = getCurrentSequenceNode().getChildWithName (ids::grid);

    if (stored.isValid())
        grid.lines.fromValueTree (stored);
    else
        grid.build (getEnabledSlices());

    return grid.getLines();
}

void SequenceModel::setGrid (const juce::Array<int>& xLines, const juce::Array<int>& yLines)
{
    grid.setLines (xLines, yLines);
    grid.build (getEnabledSlices());
    applyPattern (getPattern());
    notify (&UpdateableComponent::sequenceChanged);
}

PatternSettings SequenceModel::getPattern()
{
    return PatternSettings::fromValueTree (getCurrentSequenceNode().getChildWithName (ids::Pattern));
}

void SequenceModel::storeChild (juce::ValueTree sequence, const juce::ValueTree& freshNode)
{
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

    setLastStep (count - 1);
}

void SequenceModel::resetGrid()
{
    grid.build (getEnabledSlices());
    applyPattern (getPattern());
}

void SequenceModel::refreshGrid()
{
    if (gridEnabled)
    {
        auto sequence = getCurrentSequenceNode();

        if (sequence.isValid() && sequence.getNumChildren() > 0)
        {
            getGrid();
            grid.build (getEnabledSlices());
        }
        else
        {
            resetGrid();
        }
    }

    notify (&UpdateableComponent::sequenceChanged);
}

void SequenceModel::setGridEnabled (bool shouldBeEnabled)
{
    gridEnabled = shouldBeEnabled;
    refreshGrid();
}

//==============================================================================
void SequenceModel::listenToDocument()
{
    listenedTree.removeListener (this);
    listenedTree = document.getTree();
    listenedTree.addListener (this);
    screensCache.reset();
}

void SequenceModel::invalidateScreensIfAffected (const juce::ValueTree& changed)
{
    if (! screensCache.has_value())
        return;

    auto screensNode = listenedTree.getChildWithName (ids::screens);

    if (changed == screensNode || changed.isAChildOf (screensNode))
        screensCache.reset();
}

void SequenceModel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Switching slices on and off is frequent (a dragged rectangle switches
    // each slice it crosses): keep the cached records in step instead of
    // converting every screen again.
    if (property == ids::enabled && screensCache.has_value())
    {
        auto screensNode = listenedTree.getChildWithName (ids::screens);
        auto parent = tree.getParent();

        if (parent == screensNode)
        {
            const int screenIndex = screensNode.indexOf (tree);

            if (juce::isPositiveAndBelow (screenIndex, screensCache->size()))
            {
                screensCache->getReference (screenIndex).enabled = (bool) tree[property];
                return;
            }
        }
        else if (parent.getParent() == screensNode && screensNode.isValid())
        {
            const int screenIndex = screensNode.indexOf (parent);
            const int sliceIndex = parent.indexOf (tree);

            if (juce::isPositiveAndBelow (screenIndex, screensCache->size())
                 && juce::isPositiveAndBelow (sliceIndex, screensCache->getReference (screenIndex).slices.size()))
            {
                screensCache->getReference (screenIndex).slices.getReference (sliceIndex).enabled = (bool) tree[property];
                return;
            }
        }
    }

    invalidateScreensIfAffected (tree);
}
void SequenceModel::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&)              { invalidateScreensIfAffected (parent); }
void SequenceModel::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    // A removed "screens" node is no longer below the root: compare by type.
    if (parent == listenedTree && child.getType() == ids::screens)
        screensCache.reset();
    else
        invalidateScreensIfAffected (parent);
}
void SequenceModel::valueTreeChildOrderChanged (juce::ValueTree& parent, int, int)               { invalidateScreensIfAffected (parent); }
void SequenceModel::valueTreeRedirected (juce::ValueTree&)                                       { screensCache.reset(); }
