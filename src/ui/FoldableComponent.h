#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace trevix
{

/** What a FoldableComponent shows; tells its panel about every resize. */
class FoldableContent : public juce::Component
{
public:
    std::function<void()> onResize;

    void resized() override;
};

/** A panel with a header band over a scrolling content area. A click on the
    header folds the panel to the header or opens it, animated.
*/
class FoldableComponent : public juce::Component
{
public:
    explicit FoldableComponent (bool startFolded);
    ~FoldableComponent() override;

    /** Called after every fold or unfold, with true when the panel is now open. */
    std::function<void (bool isOpen)> onFold;

    /** The owner's layout: the panel's width and its height limit, header included. */
    void setSizeAndMaxHeight (int newWidth, int newMaxHeight);

    /** Shows this content; the panel owns it and deletes the previous one. */
    void setContent (FoldableContent* newContent);
    FoldableContent* getContent() const noexcept        { return content; }

    /** Sizes the viewport and the panel to the content, keeping the relative scroll position. */
    void updateLayout();

    void toggleFold();
    bool isFolded() const noexcept                      { return folded; }

    /** Header 25 px, for rows inside another panel. */
    void resetHeaderHeight();
    int getHeaderHeight() const noexcept                { return headerHeight; }

    juce::Viewport& getViewport() noexcept              { return viewport; }

    /** How long folding or opening between these heights animates, in ms. */
    static int getFoldDuration (int currentHeight, int targetHeight);

    /** A chevron pointing right while folded and down while open. */
    void drawFoldArrow (juce::Graphics&, juce::Point<float> size, juce::Point<float> centre, float thickness) const;

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    juce::Viewport viewport { juce::String() };
    int headerHeight = 50;
    bool folded;
    FoldableContent* content = nullptr;
    bool sizeSet = false;
    int width = 0;
    int maxHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FoldableComponent)
};

} // namespace trevix
