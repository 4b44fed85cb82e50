#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/**
    The plug-in's editor as a host that keeps its views shows it, through the VST3 interfaces themselves: a controller
    of the host's own connected to the instance's component, the view in a window of the host's, and one run loop for
    all such views on the host's message thread. Closing calls the view's removed() and keeps the view, as those hosts
    do until the instance goes. Linux only; message thread only.
*/
class KeptEditorView
{
public:
    explicit KeptEditorView (juce::AudioPluginInstance& plugin);
    ~KeptEditorView();

    bool isOpen() const noexcept;

    /** A point of the editor's design, on the screen, with the window brought to the front. */
    juce::Point<int> designPoint (int x, int y) const;

    /** The host closes the view and keeps it. */
    void close();

private:
    void open (juce::AudioPluginInstance& plugin);

    struct Parts;
    std::unique_ptr<Parts> parts;

    JUCE_DECLARE_NON_COPYABLE (KeptEditorView)
};
