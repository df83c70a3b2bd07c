/*
 * Pans and zooms one owned content component by rewriting its AffineTransform, which applies in
 * the space of the content's bounds within the zoomport. In pan mode, set by the hand button or by
 * holding space, a drag pans and then coasts on a timer after release; otherwise it draws the
 * selection rectangle, which mouse-up hands to the content and then to each follower. Wheel, pinch
 * and Ctrl+= or Ctrl+- zoom about the mouse, and setZoom zooms about the centre, all through
 * zoomAbout's limits. zoomToFit and every resize reset the view.
 */
#include "ui/ZoomportComponent.h"
#include <cmath>

namespace trevix
{

namespace
{
    bool isFinite (const juce::AffineTransform& t) noexcept
    {
        return std::isfinite (t.mat00) && std::isfinite (t.mat01) && std::isfinite (t.mat02)
            && std::isfinite (t.mat10) && std::isfinite (t.mat11) && std::isfinite (t.mat12);
    }

    // JUCE converts every mouse position and repaint area through the inverse,
    // so a transform whose determinant has underflowed (or whose inverse
    // overflows) would break the canvas for good.
    bool hasUsableInverse (const juce::AffineTransform& t) noexcept
    {
        return isFinite (t)
            && std::fpclassify (t.getDeterminant()) == FP_NORMAL
            && isFinite (t.inverted());
    }

    // The fling pans every 16 ms and keeps 95% of its speed on each tick; on any axis where the
    // release was slower than 10 screen pixels per drag event, it does not coast.
    const auto selectionAlpha = 0.5f;
    const auto flingInterval = 16;
    const auto flingDecay = 0.95f;
    const auto flingMinimumScreenStep = 10.0f;
}

// The default ignores the event.
void ZoomportComponent::MouseActionFollower::mouseActionPerformed (juce::Component*, juce::Rectangle<int>, int) {}

//==============================================================================
ZoomportComponent::ZoomportComponent()
{
    addChildComponent (selectionRectangle);

    selectionLookAndFeel = std::make_unique<juce::LookAndFeel_V4>();
    selectionLookAndFeel->setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00000000));
    selectionRectangle.setLookAndFeel (selectionLookAndFeel.get());
    selectionRectangle.setAlpha (selectionAlpha);

    // Only drawn: the drag that shows it belongs to the zoomport.
    selectionRectangle.setInterceptsMouseClicks (false, false);
    selectionRectangle.setWantsKeyboardFocus (false);
}

ZoomportComponent::~ZoomportComponent()
{
    // Whoever installed these may already be gone.
    onZoomChanged = nullptr;
    onPanModeChanged = nullptr;

    stopTimer();
    selectionRectangle.setLookAndFeel (nullptr);
    content.reset();
}

void ZoomportComponent::setContent (std::unique_ptr<ZoomableComponent> newContent)
{
    // Followers usually live inside the content that is going away.
    if (content != nullptr)
        followers.clear();

    content = std::move (newContent);

    if (content != nullptr)
    {
        addAndMakeVisible (*content);
        // The content's own click settings are recorded before pan mode overrides them, so leaving
        // pan mode restores them.
        content->getInterceptsMouseClicks (contentInterceptsClicks, contentAllowsChildClicks);

        if (panMode)
            content->setInterceptsMouseClicks (false, false);

        zoomToFit (1.0f);
    }

    selectionRectangle.toFront (false);
}

void ZoomportComponent::addFollower (MouseActionFollower* follower)
{
    followers.add (follower);
}

float ZoomportComponent::getScale (const juce::AffineTransform& t) noexcept
{
    // A scale (2) transform has determinant 4, which gives 2.
    auto determinant = (double) t.mat00 * t.mat11 - (double) t.mat01 * t.mat10;
    return (float) std::sqrt (std::abs (determinant));
}

juce::Point<float> ZoomportComponent::toCanvasSpace (juce::Point<float> pointInContent) const
{
    // getLocalPoint gives untransformed content coordinates; adding the content's position moves
    // them into the space its transform applies in.
    return pointInContent + content->getPosition().toFloat();
}

//==============================================================================
void ZoomportComponent::panBy (juce::Point<float> d)
{
    if (content == nullptr)
        return;

    // The translation comes before the existing transform, so d is scaled with the content: at
    // scale 2, a d of 5 moves it 10 screen pixels.
    content->setTransform (juce::AffineTransform::translation (d.x, d.y).followedBy (content->getTransform()));
    repaint();
}

void ZoomportComponent::zoomAbout (float factor, juce::Point<float> anchor)
{
    // Rejects zero, negative, NaN and infinite factors; setZoom can produce the last two when the
    // current scale is 0.
    if (content == nullptr || ! (factor > 0.0f) || ! std::isfinite (factor))
        return;

    auto t = juce::AffineTransform::scale (factor, factor, anchor.x, anchor.y)
                 .followedBy (content->getTransform());

    auto scale = getScale (t);

    // Only an upper limit applies: zooming out stops only once the inverse would become unusable.
    if (scale > maximumScale || ! hasUsableInverse (t))
        return;

    content->setTransform (t);
    // Only zoom steps reach content->zoomChanged; a fit does not.
    content->zoomChanged();

    if (onZoomChanged != nullptr)
        onZoomChanged (scale);

    repaint();
}

void ZoomportComponent::zoomAroundMouse (float factor)
{
    if (content == nullptr)
        return;

    auto mouse = juce::Desktop::getMousePosition().toFloat();
    zoomAbout (factor, toCanvasSpace (content->getLocalPoint (nullptr, mouse)));
}

void ZoomportComponent::setZoom (float scale)
{
    if (content == nullptr)
        return;

    auto centre = getLocalBounds().getCentre().toFloat();
    // The step is the target scale over the current one: going from 0.5 to 1.05 gives a factor of
    // 2.1, anchored at the view's centre in canvas space.
    zoomAbout (scale / getScale (content->getTransform()),
               toCanvasSpace (content->getLocalPoint (this, centre)));
}

void ZoomportComponent::zoomToFit (float factor)
{
    if (content == nullptr || content->getWidth() < 1 || content->getHeight() < 1)
        return;

    // An 800 px view and 400 px content give k = 1.5 at factor 1; a view of width 0 gives 0, which
    // is rejected.
    auto k = (float) getWidth() / (float) content->getWidth() * factor * 0.75f;

    if (! (k > 0.0f) || ! hasUsableInverse (juce::AffineTransform::scale (k)))
        return;

    // The transform is cleared first so that setCentreRelative places the untransformed bounds at
    // the view's centre; scaling about that centre then keeps it centred.
    content->setTransform ({});
    content->setCentreRelative (0.5f, 0.5f);

    auto centre = content->getBounds().getCentre().toFloat();
    content->setTransform (juce::AffineTransform::scale (k, k, centre.x, centre.y));

    if (onZoomChanged != nullptr)
        onZoomChanged (getScale (content->getTransform()));
}

void ZoomportComponent::setPanMode (bool shouldPan)
{
    // The callback runs even when the mode does not change.
    panMode = shouldPan;

    if (panMode)
    {
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);

        if (content != nullptr)
            content->setInterceptsMouseClicks (false, false);
    }
    else
    {
        setMouseCursor (juce::MouseCursor::NormalCursor);

        if (content != nullptr)
            content->setInterceptsMouseClicks (contentInterceptsClicks, contentAllowsChildClicks);
    }

    if (onPanModeChanged != nullptr)
        onPanModeChanged (panMode);

    repaint();
}

//==============================================================================
void ZoomportComponent::resized()
{
    zoomToFit (1.0f);
}

void ZoomportComponent::paint (juce::Graphics&)
{
}

void ZoomportComponent::mouseDown (const juce::MouseEvent& e)
{
    if (content == nullptr)
        return;

    // The baseline from which the first drag's delta is measured.
    lastDragOffset = e.getEventRelativeTo (content.get()).getOffsetFromDragStart();

    // A press that does not move must not coast on with an earlier drag's speed.
    lastDragDelta = {};
}

void ZoomportComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (content == nullptr)
        return;

    if (panMode)
    {
        if (selectionRectangle.isVisible())
            selectionRectangle.setVisible (false);

        auto offset = e.getEventRelativeTo (content.get()).getOffsetFromDragStart();
        // The step since the previous drag event, in content pixels, so the content stays under
        // the cursor at any scale.
        lastDragDelta = offset - lastDragOffset;
        panBy (lastDragDelta.toFloat());
        lastDragOffset = offset;
        return;
    }

    if (! selectionRectangle.isVisible())
        selectionRectangle.setVisible (true);

    auto local = e.getEventRelativeTo (this);
    // The two-point rectangle constructor orders its corners, so dragging up or left works too.
    selectionRectangle.setBounds (juce::Rectangle<int> (local.getPosition(), local.getMouseDownPosition()));
}

void ZoomportComponent::mouseUp (const juce::MouseEvent& e)
{
    if (content == nullptr)
        return;

    if (panMode)
    {
        flingVelocity = lastDragDelta.toFloat();

        // At scale 2 the threshold is 5 content pixels, which is 10 on screen; a delta of 4 on
        // that axis is zeroed.
        auto minimumStep = flingMinimumScreenStep / getScale (content->getTransform());

        if (std::abs (flingVelocity.x) < minimumStep)  flingVelocity.x = 0.0f;
        if (std::abs (flingVelocity.y) < minimumStep)  flingVelocity.y = 0.0f;

        // The timer is started even with no velocity: its first tick pans by nothing and stops.
        startTimer (flingInterval);
        return;
    }

    if (! selectionRectangle.isVisible())
        return;

    auto area = selectionRectangle.getBounds();
    auto modifierFlags = e.mods.getRawFlags();

    // The content gets the area in its own space and followers get it in the zoomport's; followers
    // are walked over a copy, so any added during the loop are not called this time.
    content->selectionFinished (content->getLocalArea (this, area), modifierFlags);

    for (auto* follower : juce::Array<MouseActionFollower*> (followers))
        follower->mouseActionPerformed (this, area, modifierFlags);

    selectionRectangle.setVisible (false);
}

void ZoomportComponent::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A deltaY of 0.1 gives 1.1, and anything beyond ±0.5 is held at 0.5 or 1.5.
    zoomAroundMouse (juce::jlimit (0.5f, 1.5f, 1.0f + wheel.deltaY));
}

void ZoomportComponent::mouseMagnify (const juce::MouseEvent&, float scaleFactor)
{
    zoomAroundMouse (scaleFactor);
}

void ZoomportComponent::timerCallback()
{
    panBy (flingVelocity);
    flingVelocity *= flingDecay;

    if (std::abs (flingVelocity.x) < 1.0f && std::abs (flingVelocity.y) < 1.0f)
        stopTimer();
}

bool ZoomportComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Only Ctrl on its own counts: with Shift or any other modifier, the key is passed on.
    if (key.getModifiers().getRawFlags() != juce::ModifierKeys::ctrlModifier)
        return false;

    if (key.getKeyCode() == '=')
    {
        zoomAroundMouse (1.1f);
        return true;
    }

    if (key.getKeyCode() == '-')
    {
        zoomAroundMouse (0.9f);
        return true;
    }

    return false;
}

bool ZoomportComponent::keyStateChanged (bool, juce::Component*)
{
    auto spaceDown = juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey);

    if (spaceDown != panMode)
        setPanMode (spaceDown);

    // Returns true while space is held, so those key changes are consumed here.
    return spaceDown;
}

} // namespace trevix
