/*
 * Tests the fold panel, the vertical list and the outline frame around a panel. FoldableComponent
 * is as tall as its header when folded and opens to header plus content, capped by the maximum
 * height given to setSizeAndMaxHeight. The change of height runs through the desktop animator, so
 * the tests read the animator's destination and then cancel the animation with the panel moved to
 * its end. ListComponent and OutlineComponent are checked to follow the sizes of the components
 * they hold as those change.
 */
#include <gtest/gtest.h>
#include "ui/FoldableComponent.h"
#include "ui/ListComponent.h"
#include "ui/OutlineComponent.h"

namespace trevix::test
{

namespace
{
    // The 100-pixel width is not kept once a panel lays the content out, as the row test shows
    // with 160.
    std::unique_ptr<FoldableContent> contentOfHeight (int height)
    {
        auto content = std::make_unique<FoldableContent>();
        content->setSize (100, height);
        return content;
    }

    // The height the animator is taking the panel to.
    int destinationHeight (FoldableComponent& panel)
    {
        // The destination is read because the panel's own bounds only reach it over the animation
        // frames.
        return juce::Desktop::getInstance().getAnimator().getComponentDestination (&panel).getHeight();
    }

    void stopAnimation (FoldableComponent& panel)
    {
        // With true the panel jumps to its final bounds, so later checks see the fold finished.
        juce::Desktop::getInstance().getAnimator().cancelAnimation (&panel, true);
    }
}

TEST (FoldableComponent, FoldDurationIsTheHeightDifferenceWithinLimits)
{
    struct Case { int from, to, ms; };
    // From the rows: 120 pixels is under the minimum and gives 250 ms, 380 pixels gives 380 ms,
    // 900 pixels is capped at 500 ms, and no change still takes 250 ms.
    const Case cases[] = {
        { 150, 30, 250 },      // 120 px: at least 250 ms
        { 30, 410, 380 },
        { 930, 30, 500 },      // at most 500 ms
        { 30, 30, 250 },
    };

    for (auto& c : cases)
        EXPECT_EQ (FoldableComponent::getFoldDuration (c.from, c.to), c.ms) << c.from << " -> " << c.to;
}

TEST (FoldableComponent, OpensToItsContentOrToItsMaximumHeight)
{
    struct Case { int contentHeight, openHeight, viewportHeight; };
    const Case cases[] = {
        { 120, 150, 120 },     // shorter than the room: header + content
        { 900, 400, 370 },     // taller: the maximum, and the viewport scrolls
    };

    for (auto& c : cases)
    {
        // Starts folded, so right after setContent its height is just the 30-pixel header.
        FoldableComponent panel (true);
        panel.setTopLeftPosition (7, 9);
        panel.setSizeAndMaxHeight (130, 400);
        panel.setContent (contentOfHeight (c.contentHeight).release());

        // The 7, 9 position is kept; folding changes only the height.
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (7, 9, 130, 30));
        // Folded, the viewport is already laid out below the header.
        EXPECT_EQ (panel.getViewport().getBounds(), juce::Rectangle<int> (0, 30, 130, c.viewportHeight));

        panel.toggleFold();
        EXPECT_FALSE (panel.isFolded());
        // 150 is the 30 header plus 120 of content. The 900 content is capped at 400, and its
        // viewport gets 400 - 30 = 370.
        EXPECT_EQ (destinationHeight (panel), c.openHeight) << c.contentHeight;
        stopAnimation (panel);
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (7, 9, 130, c.openHeight));

        panel.toggleFold();
        EXPECT_EQ (destinationHeight (panel), 30);
        stopAnimation (panel);
    }
}

TEST (FoldableComponent, FoldCallbackSaysWhetherThePanelIsOpen)
{
    // With false the first toggle reports closed, so this panel starts open.
    FoldableComponent panel (false);
    panel.setSizeAndMaxHeight (130, 400);
    juce::Array<bool> calls;
    panel.onFold = [&] (bool isOpen) { calls.add (isOpen); };

    panel.toggleFold();
    panel.toggleFold();
    stopAnimation (panel);
    EXPECT_EQ (calls, juce::Array<bool> ({ false, true }));
}

TEST (FoldableComponent, LayoutKeepsTheRelativeScrollPosition)
{
    FoldableComponent panel (false);
    // 230 less the 30 header leaves a 200 viewport. With 1000 of content that gives 800 to scroll.
    panel.setSizeAndMaxHeight (130, 230);
    panel.setContent (contentOfHeight (1000).release());
    ASSERT_EQ (panel.getViewport().getHeight(), 200);

    // Half-way, 400 of 800; the window grows: the viewport is sized first, then
    // the position is kept relative to what is left to scroll (400 of 500).
    panel.getViewport().setViewPosition (0, 400);
    panel.setSizeAndMaxHeight (130, 530);
    EXPECT_EQ (panel.getViewport().getHeight(), 500);
    EXPECT_EQ (panel.getViewport().getViewPositionY(), 400);

    // Content exactly as tall as the viewport: nothing to scroll, position 0.
    panel.getContent()->setSize (panel.getContent()->getWidth(), 500);
    // Resizing the content alone lays the panel out again. 530 is both 30 + 500 and the maximum,
    // so the height stays.
    EXPECT_EQ (panel.getViewport().getViewPositionY(), 0);
    EXPECT_EQ (panel.getHeight(), 530);
}

TEST (FoldableComponent, WithoutASizeItTakesItsContentsSize)
{
    FoldableComponent row (false);
    // With no setSizeAndMaxHeight, the 25-pixel height becomes the header after resetHeaderHeight.
    // The panel grows to 25 + 60 = 85, and the content is stretched to 160 wide.
    row.setBounds (0, 0, 160, 25);
    row.resetHeaderHeight();
    row.setContent (contentOfHeight (60).release());

    EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, 0, 160, 85));
    EXPECT_EQ (row.getViewport().getBounds(), juce::Rectangle<int> (0, 25, 160, 60));
    EXPECT_EQ (row.getContent()->getWidth(), 160);
}

TEST (ListComponent, StacksItemsAndTakesTheLastWidthAndTheSumOfHeights)
{
    ListComponent list;
    auto a = std::make_unique<juce::Component>(), b = std::make_unique<juce::Component>();
    a->setBounds (3, 50, 160, 25);
    b->setBounds (0, 0, 120, 40);
    auto* first = a.get();
    auto* second = b.get();
    // Items keep their x (3 and 0) and are stacked from y 0 in order. The list takes the last
    // item's width, 120, not the widest, 160, and the height 25 + 40 = 65.
    list.setItems ({ a.release(), b.release() });

    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (0, 0, 120, 65));
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (3, 0, 160, 25));
    EXPECT_EQ (second->getBounds(), juce::Rectangle<int> (0, 25, 120, 40));

    // An item that grows moves the ones below and grows the list.
    first->setSize (160, 45);
    // The list follows an item's later resize without being told, moving the items below it.
    EXPECT_EQ (second->getY(), 45);
    EXPECT_EQ (list.getHeight(), 85);

    // An empty list shrinks to an empty rectangle at the origin.
    list.setItems ({});
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> ());
}

TEST (OutlineComponent, FollowsAFoldingPanelInEveryFrame)
{
    // 10 is the margin on every side: the panel sits at 10, 10 and the outline is 160 + 20 by 130
    // + 20, where 130 is the 30 header plus 100 of content.
    OutlineComponent outline (10);
    outline.setTopLeftPosition (500, 60);
    auto owned = std::make_unique<FoldableComponent> (false);
    auto* panel = owned.get();
    outline.setContent (std::move (owned));

    panel->setSizeAndMaxHeight (160, 300);
    panel->setContent (contentOfHeight (100).release());
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (10, 10, 160, 130));
    EXPECT_EQ (outline.getBounds(), juce::Rectangle<int> (500, 60, 180, 150));

    // What the animator does at every frame.
    for (int h : { 120, 77, 30 })
    {
        // Each frame sets the panel's bounds directly, and the outline must be h + 20 tall at
        // once, with no messages pumped.
        panel->setBounds (panel->getX(), panel->getY(), 160, h);
        EXPECT_EQ (outline.getHeight(), h + 20);
    }
}

} // namespace trevix::test
