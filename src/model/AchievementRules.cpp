/*
 * Turns model events into achievement progress in the list it was given. Most rules compare one
 * reported number against a fixed threshold. Two keep state between calls: the session start,
 * taken at construction, and the id of the last slice clicked, which decides whether a click
 * repeats the one before it.
 */
#include "model/AchievementRules.h"
#include "base/Identifiers.h"

namespace trevix
{

namespace ids = ModelIdentifiers;

AchievementRules::AchievementRules (AchievementList& list)
    : achievements (list), sessionStartMs (juce::Time::currentTimeMillis())
{
}

void AchievementRules::screensRead (const juce::Array<Screen>& screens, int totalSliceCount)
{
    // More than 19 means 20 screens or more, and more than 1999 means at least 2000 slices.
    if (screens.size() > 19)
        achievements.progress (Achievements::screenJunkie);

    if (totalSliceCount > 1999)
        achievements.progress (Achievements::sliceJunkie);

    if (screens.size() == 1 && screens.getReference (0).slices.size() == 1)
        achievements.progress (Achievements::minimalist);
}

void AchievementRules::canvasSizeRead (juce::Point<int> size)
{
    // Both sides must pass together: 8192 by 4096 counts, while 8192 by 4000 does not.
    if (size.x > 8191 && size.y > 4095)
        achievements.progress (Achievements::notTheSizeOfTheBoat);
}

void AchievementRules::lastStepSet (int last)
{
    // last is a step index, so 63 or more counts.
    if (last > 62)
        achievements.progress (Achievements::justShowingOff);
}

void AchievementRules::stepAdded()
{
    achievements.progress (Achievements::repetitiveStrain);
}

void AchievementRules::sequenceNamed (const juce::String& name)
{
    if (name == "BlinkyBlink")
        achievements.progress (Achievements::blinkyBlink);
}

void AchievementRules::stepCopiedAround (int distance)
{
    if (distance == 3)
        achievements.progress (Achievements::waltzingMathilda);
    else if (distance == 1)
        achievements.progress (Achievements::overAndOver);
}

void AchievementRules::sliceEnabledSet (bool enabled, bool countIt)
{
    if (enabled && countIt)
        achievements.progress (Achievements::ghostbuster);
}

void AchievementRules::sliceClicked (const Slice& slice, int litInStep, int totalSliceCount)
{
    // An empty optional never equals an id, so the first click of a session resets the count
    // instead of advancing it.
    if (lastClickedSliceId == slice.uniqueId)
        achievements.progress (Achievements::maybeYesMaybeNo);
    else
        achievements.resetCount (Achievements::maybeYesMaybeNo);

    auto shape = slice.getInputShape();

    if (shape.size() >= 4)
    {
        auto p0 = shape.getReference (0);
        auto d1 = p0.getDistanceFrom (shape.getReference (1));
        auto d3 = p0.getDistanceFrom (shape.getReference (3));

        // Point 0 counts when it lies closer than 2 units to point 1 or point 3. Zero distances
        // are excluded, so coinciding points do not count.
        if ((d1 > 0.0f && d1 < 2.0f) || (d3 > 0.0f && d3 < 2.0f))
            achievements.progress (Achievements::pixelHunter);
    }

    lastClickedSliceId = slice.uniqueId;

    // Compares the size of the step after the click with every slice the host has.
    if (litInStep == totalSliceCount)
        achievements.progress (Achievements::inYourFace);

    achievements.progress (Achievements::puttingInTheWork);
}

void AchievementRules::sequenceSelected (int sequence)
{
    if (sequence > 15)
        achievements.progress (Achievements::waitTheresMore);
}

void AchievementRules::documentChanged (const juce::ValueTree& sequences)
{
    int fourStepSequences = 0;

    // A steps node whose last is 3 holds indices 0 to 3, which is four steps. A sequence without
    // steps reads 0 and is not counted.
    for (auto sequence : sequences)
        if ((int) sequence.getChildWithName (ids::steps).getProperty (ids::last, 0) == 3)
            ++fourStepSequences;

    // Needs exactly four such sequences. A fifth one stops this rule from counting.
    if (fourStepSequences == 4)
        achievements.progress (Achievements::fourToTheFloor);

    if (sequences.getNumChildren() == 16)
        achievements.progress (Achievements::fullHouse);

    // Milliseconds become hours. 23 hours is 82,800,000 ms, and every change after that counts
    // again.
    if ((double) (juce::Time::currentTimeMillis() - sessionStartMs) * 0.001 / 3600.0 > 23.0)
        achievements.progress (Achievements::marathon);
}

void AchievementRules::setupReimported()
{
    achievements.progress (Achievements::tweaker);
}

} // namespace trevix
