#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SorvaneProcessor;

/** The librarian page: the three banks side by side. */
class LibrarianView : public juce::Component
{
public:
    explicit LibrarianView (SorvaneProcessor&);
    ~LibrarianView() override;

private:
    SorvaneProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibrarianView)
};
