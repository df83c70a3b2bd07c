/*
 * The default hooks do nothing, so content overrides only those it needs.
 */
#include "ui/ZoomableComponent.h"

namespace trevix
{

void ZoomableComponent::selectionFinished (juce::Rectangle<int>, int) {}
void ZoomableComponent::zoomChanged() {}

} // namespace trevix
