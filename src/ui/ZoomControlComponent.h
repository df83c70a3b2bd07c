#pragma once

#include "ui/FlatTextEditor.h"
#include "ui/SvgButton.h"
#include "ui/ZoomportComponent.h"

namespace trevix
{

/** The percentage box of the zoom toolbar, with its magnifier. */
class ZoomValueComponent : public juce::Component
{
public:
    ZoomValueComponent();

    /** Called with the scale the user entered (1.0 for "100%"); never with 0. */
    std::function<void (float scale)> onZoomEntered;

    /** Shows a scale as a whole percentage, truncated: 0.5625 shows "56%". */
    void showScale (float scale);

    /** The scale a typed text stands for: every "%" dropped, then per cent; 0 when unreadable. */
    static float parseScale (const juce::String& text);

    FlatTextEditor& getEditor() noexcept    { return *editor; }
    SvgButton& getIcon() noexcept           { return *icon; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<FlatTextEditor> editor;
    std::unique_ptr<SvgButton> icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomValueComponent)
};

/** The zoom toolbar: the percentage box, a fit button and the hand (pan
    mode) toggle, all talking to one zoomport.
*/
class ZoomControlComponent : public juce::Component,
                             private juce::Button::Listener
{
public:
    /** The zoomport must outlive this toolbar. */
    explicit ZoomControlComponent (ZoomportComponent* zoomport);
    ~ZoomControlComponent() override;

    SvgButton& getFitButton() noexcept              { return *fitButton; }
    SvgButton& getHandButton() noexcept             { return *handButton; }
    ZoomValueComponent& getZoomValue() noexcept     { return *zoomValue; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    std::unique_ptr<SvgButton> fitButton;
    std::unique_ptr<SvgButton> handButton;
    std::unique_ptr<ZoomValueComponent> zoomValue;
    ZoomportComponent* zoomport = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomControlComponent)
};

} // namespace trevix
