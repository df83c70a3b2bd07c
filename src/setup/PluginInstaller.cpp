#include "setup/PluginInstaller.h"

juce::StringArray getPluginBaseNames()
{
    return { "FFGLTrevix", "FFGLScatter", "FFGLPulse", "FFGLEdger", "FFGLMosaic", "FFGLPicker" };
}

void installPlugins (const juce::StringArray&, bool)
{
    // The plug-in archives are not part of the program yet: nothing to install.
}
