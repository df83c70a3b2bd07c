#pragma once

#include "ui/ZoomableComponent.h"
#include <functional>

namespace trevix
{

/** The canvas viewport: shows one content component and pans and zooms it by
    setting the content's transform, draws the rubber-band selection and hands
    finished rectangles to the content and to its followers.
*/
class ZoomportComponent : public juce::Component,
                          public juce::Timer,
                          public juce::KeyListener
{
public:
    /** Told about every released selection rectangle. */
    class MouseActionFollower
    {
    public:
        virtual ~MouseActionFollower() = default;

        /** The area is in the zoomport's space; the flags are the raw modifier
            flags of the mouse-up.
        */
        virtual void mouseActionPerformed (juce::Component* source, juce::Rectangle<int> area, int modifierFlags);
    };

    ZoomportComponent();
    ~ZoomportComponent() override;

    /** Called with the content's new scale after every zoom and fit. */
    std::function<void (float scale)> onZoomChanged;

    /** Called after every setPanMode. */
    std::function<void (bool panMode)> onPanModeChanged;

    /** Takes ownership of the content (deleting any previous one) and fits it. */
    void setContent (std::unique_ptr<ZoomableComponent> newContent);

    /** Followers are not owned; they are told in the order they were added. */
    void addFollower (MouseActionFollower* follower);

    /** Moves the content by d of its own (unscaled) pixels. */
    void panBy (juce::Point<float> d);

    /** Scales by factor about a point of canvas space, which keeps its place on
        screen. Steps above the maximum scale, or that would leave the transform
        without an inverse, are ignored.
    */
    void zoomAbout (float factor, juce::Point<float> anchor);

    void zoomAroundMouse (float factor);

    /** Zooms to an absolute scale about the view's centre. */
    void setZoom (float scale);

    /** Centres the content and scales it to 0.75 × factor of the view's width. */
    void zoomToFit (float factor);

    void setPanMode (bool shouldPan);
    bool isPanMode() const noexcept                         { return panMode; }

    /** The scale of a transform: the square root of its absolute determinant. */
    static float getScale (const juce::AffineTransform& t) noexcept;

    static constexpr float maximumScale = 1000.0f;

    //==============================================================================
    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMagnify (const juce::MouseEvent&, float scaleFactor) override;
    void timerCallback() override;

    using juce::Component::keyPressed;
    using juce::Component::keyStateChanged;
    bool keyPressed (const juce::KeyPress&, juce::Component* originatingComponent) override;
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;

private:
    std::unique_ptr<ZoomableComponent> content;
    juce::Array<MouseActionFollower*> followers;
    juce::Point<int> lastDragOffset;
    juce::Point<int> lastDragDelta;
    juce::Point<float> flingVelocity;
    std::unique_ptr<juce::LookAndFeel_V4> selectionLookAndFeel;
    juce::TextButton selectionRectangle;
    bool panMode = false;
    bool contentInterceptsClicks = true;
    bool contentAllowsChildClicks = true;

    juce::Point<float> toCanvasSpace (juce::Point<float> pointInContent) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomportComponent)
};

} // namespace trevix
