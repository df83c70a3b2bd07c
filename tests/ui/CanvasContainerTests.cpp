/*
 * Tests CanvasContainer, which owns children added through addOwnedChild. It sizes itself to the
 * union of their non-empty bounds plus 100 pixels on every side, and offsets every child by a
 * transform. The tests check that arithmetic, that a union which only moves keeps the fitted
 * bounds, and that growth to the left or top leaves children where they were in the parent. They
 * also check that without sized children the bounds stay, and that children die with the container
 * whichever flag they were added with.
 */
#include "ui/CanvasContainer.h"
#include <gtest/gtest.h>

namespace trevix::test
{

namespace
{
    // A bare component that sets *deleted in its destructor, so a test can tell when the container
    // destroyed it.
    struct Child : public juce::Component
    {
        explicit Child (bool* deletedFlag = nullptr) : deleted (deletedFlag) {}
        ~Child() override       { if (deleted != nullptr) *deleted = true; }
        bool* deleted;
    };
}

TEST (CanvasContainer, SizesItselfAroundItsChildrenWithAMargin)
{
    CanvasContainer canvas;
    auto* first = canvas.addOwnedChild (std::make_unique<Child>(), true);
    auto* second = canvas.addOwnedChild (std::make_unique<Child>(), false);
    auto* empty = canvas.addOwnedChild (std::make_unique<Child>(), true);

    first->setBounds (50, 60, 200, 100);
    second->setBounds (150, 100, 200, 300);
    empty->setBounds (-500, -500, 0, 40);    // no area: does not count

    // Union (50, 60, 300, 340), plus 100 on every side.
    EXPECT_EQ (canvas.getBounds(), juce::Rectangle<int> (-50, -40, 500, 540));

    // Every child is offset by the margin minus the union's origin, 100 - 50 = 50 and 100 - 60 =
    // 40, which puts the union's corner 100 pixels inside the container.
    for (auto* child : { first, second, empty })
        EXPECT_EQ (child->getTransform(), juce::AffineTransform::translation (50.0f, 40.0f));

    // Set opposite to the expected results, so the assertions fail unless the call writes both
    // values.
    bool self = true, children = false;
    canvas.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
}

TEST (CanvasContainer, AUnionThatOnlyMovesDoesNotRefit)
{
    CanvasContainer canvas;
    auto* child = canvas.addOwnedChild (std::make_unique<Child>(), true);
    child->setBounds (0, 0, 640, 480);
    auto fitted = canvas.getBounds();

    // The union keeps its 640 x 480 size and only moves, so the fitted bounds stay.
    child->setTopLeftPosition (30, 30);
    EXPECT_EQ (canvas.getBounds(), fitted);

    // A 1000 width is 800 plus 200 margin. The union now starts at (30, 30), so the left edge is
    // 30 - 100 = -70.
    child->setSize (800, 480);
    EXPECT_EQ (canvas.getBounds(), juce::Rectangle<int> (-70, -70, 1000, 680));
}

TEST (CanvasContainer, AGrowingUnionKeepsTheChildrenWhereTheyAreInItsParent)
{
    CanvasContainer canvas;
    auto* first = canvas.addOwnedChild (std::make_unique<Child>(), true);
    first->setBounds (0, 0, 640, 480);
    canvas.setTopLeftPosition (300, 200);   // where the zoomport centred it

    const auto placeInParent = [&canvas] (juce::Component* child)
    {
        // getBoundsInParent includes the child's transform, so this is where the child shows in
        // the container's parent.
        return canvas.getPosition() + child->getBoundsInParent().getPosition();
    };

    const auto before = placeInParent (first);

    // A grid line dragged past the left and top edges grows the union there.
    auto* second = canvas.addOwnedChild (std::make_unique<Child>(), true);
    // The union becomes (-50, -20) to (640, 480), 690 x 500, and both children must keep their
    // places in the parent.
    second->setBounds (-50, -20, 32, 32);

    EXPECT_EQ (placeInParent (first), before);
    EXPECT_EQ (placeInParent (second), before + juce::Point<int> (-50, -20));
    EXPECT_EQ (canvas.getWidth(), 690 + 200);
    EXPECT_EQ (canvas.getHeight(), 500 + 200);
}

TEST (CanvasContainer, WithoutSizedChildrenItKeepsItsBounds)
{
    CanvasContainer canvas;
    canvas.setBounds (1, 2, 3, 4);
    // A child never sized has no area and adds nothing to the union, so the earlier bounds remain.
    canvas.addOwnedChild (std::make_unique<Child>(), true);
    EXPECT_EQ (canvas.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
}

TEST (CanvasContainer, DeletesItsChildren)
{
    bool firstDeleted = false, secondDeleted = false;

    {
        CanvasContainer canvas;
        canvas.addOwnedChild (std::make_unique<Child> (&firstDeleted), true)->setBounds (0, 0, 10, 10);
        // Never sized and added with false, yet still owned and deleted.
        canvas.addOwnedChild (std::make_unique<Child> (&secondDeleted), false);
    }

    EXPECT_TRUE (firstDeleted);
    EXPECT_TRUE (secondDeleted);
}

} // namespace trevix::test
