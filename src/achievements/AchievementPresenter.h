#pragma once

#include "base/InstallableService.h"

#include <juce_core/juce_core.h>

namespace trevix
{

/** Where an unlocked achievement is announced.

    The application installs the banner at start; tests install a scripted one.
    With nothing installed no banner can be shown, which counts as "no active
    window": the achievement stays locked until an event finds one.
*/
class AchievementPresenter : public InstallableService<AchievementPresenter>
{
public:
    /** Shows the unlock banner. True when it found an active window of the
        program to sit in; the banner then looks after itself.
    */
    virtual bool showUnlocked (const juce::String& title, const juce::String& description) = 0;
};

} // namespace trevix
