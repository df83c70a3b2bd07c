#include "ui/ZoomableComponent.h"

void ZoomableComponent::selectionFinished (juce::Rectangle<int>, int) {}
void ZoomableComponent::zoomChanged() {}
