#pragma once

#include "achievements/AchievementList.h"
#include "model/AchievementRules.h"
#include "model/DataManager.h"
#include "base/ModelTypes.h"
#include "base/PatternSettings.h"
#include "base/Screen.h"
#include "model/ScreensCache.h"
#include "model/UpdateableComponent.h"
#include "setup/Grid.h"
#include "setup/OutputSetupWatcher.h"

namespace juce { class PopupMenu; }

namespace trevix
{

/** The one model object: owns the document, the undo history, the setup
    watcher and the grid cache, holds the selection, carries out every edit and
    tells the registered views what changed.
*/
class SequenceModel
{
public:
    /** Limits of the selection and of a sequence's length. */
    static constexpr int maxSequenceIndex = 512;
    static constexpr int maxSelectableStep = 999;
    static constexpr int maxLastStep = 1023;

    /** The steps of a sequence whose last step index is lastStep: a document
        file may give any index, but a sequence never holds more than 1024.
    */
    static int countSteps (int lastStep) noexcept;

    SequenceModel();
    ~SequenceModel();

    //==============================================================================
    void addListener (UpdateableComponent* view);

    /** Lets a view that goes away before the model stop receiving notifications. */
    void removeListener (UpdateableComponent* view);

    //==============================================================================
    int getCurrentSequence() const noexcept     { return currentSequence; }
    int getCurrentStep() const noexcept         { return currentStep; }
    int getLastSequence();
    int getLastStep();
    SliceIdList getStepSlices (int sequence, int step);
    SliceIdList getCurrentStepSlices();
    juce::String getSequenceName();
    juce::Array<Screen> getScreens();

    /** What getScreens answers, side effects included, without the copy: for
        views that read every slice at each notification. Valid until the next
        change of "screens".
    */
    const juce::Array<Screen>& readScreens();

    juce::Array<Slice> getEnabledSlices();
    juce::Point<int> getCanvasSize();
    juce::String getOutputSetupName();

    //==============================================================================
    void setStepSlices (int sequence, int step, const SliceIdList& ids);
    void setStepSlicesInCurrentSequence (int step, const SliceIdList& ids);
    void setCurrentStepSlices (const SliceIdList& ids);
    void setLastStep (int last);
    int addStep();
    int removeStep();
    void setSequenceName (const juce::String& name);
    void copyStep (int from, int to, bool repeat);
    void setSliceEnabled (juce::int64 uniqueId, bool enabled, bool countIt);
    void setScreenEnabled (juce::int64 uniqueId, bool enabled);
    void sliceClicked (const Slice& slice);

    void setCurrentStep (int step);
    int nextStep();
    int previousStep();
    void setCurrentSequence (int sequence);
    int nextSequence();
    int previousSequence();

    /** Prunes, checks the document-wide achievements and arms the autosave. */
    void documentChanged();

    /** Writes an autosave that is still waiting and returns once it is on disk or failed. */
    void savePendingChanges();

    //==============================================================================
    /** Imports the output setup when the document has none, then resets the
        selection and the grid and tells the views. False when there was no
        setup to import, and nothing was reset or told.
    */
    bool loadOutputSetup();

    //==============================================================================
    /** File > New: the new-document file, then the setup import. */
    void newDocument();

    /** File > Load: a chosen document, then the setup import, loaded or not. */
    void open();

    /** File > Save as...: counted even when the chooser is cancelled. */
    void saveAs();

    /** The File menu: the document's items with the two exports before the
        version line. Ids: New 1, Load 2, Save as 3, exports 4 and 5, version 6.
    */
    juce::PopupMenu getFileMenu() const;

    /** Takes over a change of the host's setup files when it concerns this document. */
    void reloadOutputSetup();

    GridLines getGrid();
    void setGrid (const juce::Array<int>& xLines, const juce::Array<int>& yLines);
    PatternSettings getPattern();
    void applyPattern (const PatternSettings& pattern);
    void resetGrid();
    void refreshGrid();
    void setGridEnabled (bool shouldBeEnabled);
    bool isGridEnabled() const noexcept         { return gridEnabled; }

    //==============================================================================
    AchievementList& getAchievements() noexcept         { return achievements; }
    DataManager& getDocument() noexcept                 { return document; }
    juce::UndoManager& getUndoManager() noexcept        { return undoManager; }
    OutputSetupWatcher& getOutputSetupWatcher() noexcept { return outputSetupWatcher; }

private:
    using Notification = void (UpdateableComponent::*)();
    void notify (Notification notification);
    void announceStep();

    /** Selection to step 0 of sequence 0, grid lines found again; views told
        stepChanged, sequenceChanged, setupChanged.
    */
    void resetSelection();

    juce::ValueTree createSequence (int sequence, int step);
    juce::ValueTree getScreensNode();

    juce::ValueTree getCurrentSequenceNode();

    /** Builds the grid cache from the enabled slices; without any, it keeps
        lines that are set instead of resetting them.
    */
    void buildGrid();
    void storeChild (juce::ValueTree sequence, const juce::ValueTree& freshNode);

    AchievementList achievements;
    AchievementRules achievementRules { achievements };
    DataManager document;
    int currentSequence = 0;
    int currentStep = 0;
    juce::Array<UpdateableComponent*> listeners;
    juce::UndoManager undoManager { 30000, 30 };
    OutputSetupWatcher outputSetupWatcher;
    Grid grid;
    bool gridEnabled = false;
    ScreensCache screensCache;
    bool importing = false;

    JUCE_DECLARE_NON_COPYABLE (SequenceModel)
};

} // namespace trevix
