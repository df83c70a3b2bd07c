#pragma once

#include "achievements/AchievementTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace trevix
{
class SequenceModel;
struct Screen;
}

namespace trevix::test
{
/** The children of a component that are of type T, in z-order (the order they were added). */
template <typename T>
juce::Array<T*> findChildren (juce::Component& parent)
{
    juce::Array<T*> found;

    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<T*> (child))
            found.add (typed);

    return found;
}

/** Puts these screens into the model's document as an import does, with
    that composition size; the views are told nothing.
*/
void storeScreens (SequenceModel& model, const juce::Array<Screen>& screens, int width, int height);

/** The enabled flag of the slice with this id in the model's screens; a test
    failure when there is none.
*/
bool isSliceEnabled (SequenceModel& model, juce::int64 id);

/** How often the model's achievement was counted. */
int achievementCount (SequenceModel& model, Achievements::Index index);

/** Delivers every message posted so far (a marker posted now is the last). */
void drainMessages();

/** A left click at a point of a component, sent through its window as the
    mouse would, so hit tests and modal blocking apply.
*/
void clickAt (juce::Component& target, juce::Point<int> localPosition);

/** Runs the action inside the modal loop that the caller enters next, with
    the top-most modal component cast to T. When there is none the test fails
    and every modal loop is cancelled, so nothing hangs.
*/
template <typename T>
void whenModal (std::function<void (T&)> action)
{
    juce::Timer::callAfterDelay (10, [action]
    {
        auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);

        if (auto* typed = dynamic_cast<T*> (modal))
            return action (*typed);

        ADD_FAILURE() << "no modal component of the expected type";
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    });
}
}
