#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class SorvaneProcessor;
class BankColumn;

/**
    The librarian page: the three banks of the shared library side by side. It follows the library's change
    messages, which every instance's edits send, also while the page is hidden.

    Message thread only.
*/
class LibrarianView : public juce::Component,
                      public juce::ChangeListener,
                      private juce::Timer
{
public:
    explicit LibrarianView (SorvaneProcessor&);
    ~LibrarianView() override;

    /** Brings every column in step with the library; while a row the user worked in waits to go, it looks again
        shortly. */
    void refreshColumns();

    BankColumn& getColumn (int bank) const { return *columns[(size_t) bank]; }

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    void timerCallback() override;

    SorvaneProcessor& processor;
    std::array<std::unique_ptr<BankColumn>, 3> columns;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibrarianView)
};
