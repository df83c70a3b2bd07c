// JUCE's X11 declarations come with its module header only when asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/DisplayLoss.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace trevix
{

namespace
{
    std::function<int()> lossHandler;
    XIOErrorHandler previousHandler = nullptr;
    std::atomic<bool> handlingLoss { false };
    std::atomic<std::thread::id> lossThread {};

    extern "C" int displayLost (::Display*)
    {
        if (handlingLoss.exchange (true))
        {
            // The end path reached the display after all: it cannot finish.
            if (std::this_thread::get_id() == lossThread)
            {
                std::fprintf (stderr, "%s: the display was lost before your latest work could be saved.\n",
                              JUCE_APPLICATION_NAME_STRING);
                std::_Exit (1);
            }

            // Another thread met the broken connection too: the first one ends the process.
            for (;;)
                std::this_thread::sleep_for (std::chrono::seconds (1));
        }

        lossThread = std::this_thread::get_id();

        // JUCE makes its X calls on the message thread; should one come from
        // elsewhere, that thread is held while the document is saved.
        std::unique_ptr<juce::MessageManagerLock> messageThread;

        if (! juce::MessageManager::existsAndIsCurrentThread())
            messageThread = std::make_unique<juce::MessageManagerLock>();

        // Returning would let Xlib exit() and run static destructors that
        // reach for the display; the work is on disk or told about by now.
        std::_Exit (lossHandler ? lossHandler() : 1);
    }
}

DisplayLoss::DisplayLoss (std::function<int()> onLoss)
{
    // Makes JUCE's windowing, which installs its own handler, if not there yet.
    if (juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
        return;

    lossHandler = std::move (onLoss);
    previousHandler = juce::X11Symbols::getInstance()->xSetIOErrorHandler (displayLost);
}

DisplayLoss::~DisplayLoss()
{
    if (lossHandler == nullptr)
        return;

    juce::X11Symbols::getInstance()->xSetIOErrorHandler (previousHandler);
    previousHandler = nullptr;
    lossHandler = nullptr;
}

} // namespace trevix
