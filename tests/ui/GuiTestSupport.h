#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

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

/** Runs the message loop until the condition holds or the deadline passes;
    returns whether it held.
*/
bool pumpUntil (std::function<bool()> condition, int timeoutMilliseconds = 5000);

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
