#include "ui/KeyFocus.h"

namespace trevix
{

bool focusNearestKeyHolder (juce::Component& from)
{
    for (auto* p = from.getParentComponent(); p != nullptr; p = p->getParentComponent())
    {
        // A window wants the keys only to pass them to nobody: the achievement
        // banner's icon sits right in it, beside the editor rather than inside.
        if (dynamic_cast<juce::TopLevelWindow*> (p) != nullptr)
            return false;

        if (p->getWantsKeyboardFocus() && p->isShowing())
        {
            p->grabKeyboardFocus();
            return true;
        }
    }

    return false;
}

} // namespace trevix
