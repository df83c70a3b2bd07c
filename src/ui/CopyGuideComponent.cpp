/*
 * Draws the arrows over a step row during a step drag. showGuide stores the steps' centres and the
 * two step indexes, shows the guide and always drops back to single-arrow mode, so setRepeatMode
 * must follow each showGuide that needs the fan. paint asks getArrows for targets and fades, then
 * drawArrow strokes each from the dragged step.
 */
#include "ui/CopyGuideComponent.h"
#include "ui/Palette.h"

#include <algorithm>
#include <vector>

namespace trevix
{

CopyGuideComponent::CopyGuideComponent()
{
    setInterceptsMouseClicks (false, false);
}

void CopyGuideComponent::showGuide (const juce::Array<int>& stepCentres, int from, int to)
{
    centres = stepCentres;
    fromStep = from;
    toStep = to;

    if (! isVisible())
        setVisible (true);

    repeatMode = false;
    repaint();
}

void CopyGuideComponent::setRepeatMode()
{
    repeatMode = true;
    repaint();
}

void CopyGuideComponent::hideGuide()
{
    setVisible (false);
}

juce::Array<CopyGuideComponent::Arrow> CopyGuideComponent::getArrows() const
{
    const int n = centres.size();

    // A drag over the row but over no step yet has no target to point at.
    if (! juce::isPositiveAndBelow (fromStep, n) || ! juce::isPositiveAndBelow (toStep, n))
        return {};

    // Outside repeat mode there is a single opaque arrow to the hovered step.
    if (! repeatMode)
        return { { toStep, 1.0f } };

    const int distance = std::abs (toStep - fromStep);

    if (distance == 0)
        return {};

    std::vector<int> targets;

    // Targets are every distance-th step from the source, wrapping round the row; for n = 8, from
    // 2, to 5 the distance is 3 and the targets are 5 and 0.
    for (int offset = 0; offset < n; offset += distance)
        if (auto t = (fromStep + offset) % n; t != fromStep)
            targets.push_back (t);

    // Nearest steps come first, so they get the strongest alpha; stable_sort keeps equally near
    // steps in the order found.
    std::stable_sort (targets.begin(), targets.end(), [this] (int a, int b)
    {
        return std::abs (a - fromStep) < std::abs (b - fromStep);
    });

    const auto count = (float) targets.size();
    juce::Array<Arrow> arrows;
    float alpha = 1.0f;

    for (auto t : targets)
    {
        arrows.add ({ t, alpha });

        // Three or fewer arrows all stay opaque; with 4 the alphas run 1, 0.8125, 0.625 and
        // 0.4375.
        if (targets.size() > 3)
            alpha -= 0.75f / count;
    }

    return arrows;
}

void CopyGuideComponent::paint (juce::Graphics& g)
{
    for (auto& arrow : getArrows())
    {
        g.setColour (Palette::orange.withAlpha (arrow.alpha));
        drawArrow (fromStep, arrow.to, g);
    }
}

void CopyGuideComponent::drawArrow (int from, int to, juce::Graphics& g) const
{
    if (! juce::isPositiveAndBelow (from, centres.size()) || ! juce::isPositiveAndBelow (to, centres.size()))
        return;

    const auto x1 = (float) centres.getUnchecked (from);
    const auto x2 = (float) centres.getUnchecked (to);

    // Two steps at the same centre would give a zero-length arrow.
    if (x1 == x2)
        return;

    const auto height = (float) getHeight();
    // Both ends sit 25 pixels above the bottom, each marked by a dot 10 pixels wide.
    const auto y = height - 25.0f;

    // A hump that rises above the guide's top and leans toward the target.
    juce::Path path;
    path.addEllipse (x1 - 5.0f, y - 5.0f, 10.0f, 10.0f);
    path.startNewSubPath (x1, y);
    path.quadraticTo (x1 + (x2 - x1) * 0.85f, height - 130.0f, x2, y);
    path.addEllipse (x2 - 5.0f, y - 5.0f, 10.0f, 10.0f);

    g.strokePath (path, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

} // namespace trevix
