#pragma once

#include <juce_core/juce_core.h>

// Who the product is and who made it, as the user reads it. The name and version come from the plug-in's build
// definition, so the host and the About panel never disagree.
namespace ProductIdentity
{
    inline const juce::String name { JucePlugin_Name };
    inline const juce::String version { JucePlugin_VersionString };
    inline const juce::String makerCredit { "Made by Tavrin" };

    // The maker's page, shown and opened by the About panel's link. A reserved example domain until the project
    // has a page of its own.
    inline const juce::String makerWebAddress { "https://tavrin.example/sorvane" };
} // namespace ProductIdentity
