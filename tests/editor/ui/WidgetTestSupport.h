#pragma once

#include "MouseEvents.h"
#include "ProcessorRig.h"
#include "RepaintCounter.h"
#include "ui/DragDescriptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The window a widget's drags start in, with the drags recorded instead of run: the framework refuses to start
    one from a synthetic mouse event. */
struct DragRecorder : juce::Component,
                      juce::DragAndDropContainer
{
    DragRecorder()
    {
        setSize (600, 400);
        previous = std::exchange (ui::dragStarter(), [this] (const ui::DragStart& drag)
                                  {
                                      started.push_back ({ drag.description, drag.source, drag.image, drag.allowOtherWindows });
                                  });
    }

    ~DragRecorder() override { ui::dragStarter() = previous; }

    struct Started
    {
        juce::String description;
        juce::Component* source;
        juce::ScaledImage image;
        bool allowOtherWindows;
    };

    std::vector<Started> started;
    ui::DragStarter previous;
};

/** A widget's drop details with a text description. */
inline juce::DragAndDropTarget::SourceDetails dropOf (const juce::String& description)
{
    return { description, nullptr, {} };
}

/** The widget drawn alone, at scale 1. */
inline juce::Image snapshotOf (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

/** Two colours that differ by at most one step per channel (antialiasing and alpha rounding). */
inline ::testing::AssertionResult closeColours (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto near = [&] (juce::uint8 a, juce::uint8 b)
    {
        return std::abs ((int) a - (int) b) <= tolerance;
    };

    if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
        && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "colour " << actual.toDisplayString (true) << " is not " << expected.toDisplayString (true);
}
