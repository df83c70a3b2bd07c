#include "ui/KeyFocus.h"

bool focusNearestKeyHolder (juce::Component& from)
{
    for (auto* p = from.getParentComponent(); p != nullptr; p = p->getParentComponent())
    {
        if (p->getWantsKeyboardFocus() && p->isShowing())
        {
            p->grabKeyboardFocus();
            return true;
        }
    }

    return false;
}
