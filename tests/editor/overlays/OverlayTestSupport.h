#pragma once

#include "Library.h"
#include "LibraryChanges.h"
#include "MessagePump.h"
#include "MouseEvents.h"
#include "ProcessorRig.h"
#include "ScratchFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A processor on fake devices whose clipboards live in a library of its own, so tests never share a settings file. */
struct OverlayRig : ProcessorRig
{
    explicit OverlayRig (juce::Array<juce::MidiDeviceInfo> outputs = {}, juce::Array<juce::MidiDeviceInfo> inputs = {})
        : ProcessorRig (std::move (outputs), std::move (inputs))
    {
        processor.library = std::make_shared<Library> (folder.getChildFile ("settings.xml"));
    }

    ~OverlayRig() override { folder.deleteRecursively(); }

    Library& library() { return *processor.library; }

    /** A clipboard slot as a change of the store makes it, written. */
    void store (const juce::String& sectionKey, int slot, const ClipSlot& content)
    {
        library().change (LibraryChanges::storeClipSlot (sectionKey, slot, content.values));
        library().change (LibraryChanges::renameClipSlot (sectionKey, slot, content.name));
        EXPECT_TRUE (library().waitUntilSaved (10000));
    }

    /** What a new store reads from the settings file. */
    std::unique_ptr<Library> reread()
    {
        library().waitUntilSaved (10000);
        auto fresh = std::make_unique<Library> (folder.getChildFile ("settings.xml"));
        EXPECT_TRUE (fresh->waitUntilSaved (10000));
        return fresh;
    }

    juce::File folder { makeScratchFolder ("overlays") };
};

/** The first child of the given type that the predicate accepts; fails the test when there is none. */
template <typename Type, typename Predicate>
Type& findChild (juce::Component& parent, Predicate&& accepts)
{
    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<Type*> (child); typed != nullptr && accepts (*typed))
            return *typed;

    ADD_FAILURE() << "no such child";
    throw std::runtime_error ("no such child");
}

inline juce::ComboBox& boxTitled (juce::Component& parent, const juce::String& title)
{
    return findChild<juce::ComboBox> (parent, [&] (juce::ComboBox& box)
                                      {
                                          return box.getTitle() == title;
                                      });
}

template <typename ButtonType = juce::Button>
ButtonType& buttonNamed (juce::Component& parent, const juce::String& text)
{
    return findChild<ButtonType> (parent, [&] (ButtonType& button)
                                  {
                                      return button.getButtonText() == text;
                                  });
}

/** The pixel of a component's own painting (its children included) at a point. */
inline juce::Colour pixelAt (juce::Component& component, int x, int y)
{
    return component.createComponentSnapshot ({ x, y, 1, 1 }, false, 1.0f).getPixelAt (0, 0);
}

/** Every child of the given type, in child order. */
template <typename Type>
std::vector<Type*> childrenOfType (juce::Component& parent)
{
    std::vector<Type*> found;

    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<Type*> (child))
            found.push_back (typed);

    return found;
}

/** Colours equal but for the rounding of drawing onto a transparent snapshot. */
inline bool looksLike (juce::Colour actual, juce::Colour expected)
{
    auto near = [] (juce::uint8 a, juce::uint8 b)
    {
        return std::abs ((int) a - (int) b) <= 2;
    };
    return near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen())
           && near (actual.getBlue(), expected.getBlue()) && near (actual.getAlpha(), expected.getAlpha());
}

/** Clicks a button as the user would and lets the click arrive. */
inline void click (juce::Button& button)
{
    button.triggerClick();
    pumpMessages (20);
}
