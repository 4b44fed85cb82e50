/*
 * Gives the fuzz targets a private home folder, a hand-driven message queue, a failure check and
 * MIDI devices that do nothing. One lazily made scratch folder is shared by the whole process, and
 * startJuce places HOME inside it. Nothing here runs a dispatch loop by itself, so messages posted
 * on this thread wait until deliverPendingMessages is called.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

namespace juce
{
    // JUCE's own one-message step of its dispatch loop; the loop that runs for a while needs modal loops.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace fuzz
{
    namespace
    {
        struct Scratch
        {
            Scratch()
            {
                // If the name is taken, a number is added, as in "sorvane-fuzz2", so a folder left
                // by another process isn't reused.
                folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("sorvane-fuzz", {}, false);
                folder.createDirectory();
            }

            // Runs when the static in scratchFolder is destroyed at normal exit; the abort in
            // require skips it.
            ~Scratch()  { folder.deleteRecursively(); }

            juce::File folder;
        };

        class SilentOutput final : public MidiOutputPort
        {
        public:
            void sendMessageNow (const juce::MidiMessage&) override    {}
            juce::String getName() const override                      { return "MicroMonsta 2"; }
        };

        class SilentInput final : public MidiInputPort
        {
        public:
            void start() override   {}
            void stop() override    {}
        };

        class SilentSynthDevices final : public MidiDevices
        {
        public:
            juce::Array<juce::MidiDeviceInfo> getInputs() override
            {
                return { juce::MidiDeviceInfo ("MicroMonsta 2", "mm2-in") };
            }

            juce::Array<juce::MidiDeviceInfo> getOutputs() override
            {
                // The seed writer's edited state selects this output by its identifier, "mm2-out",
                // so change both together.
                return { juce::MidiDeviceInfo ("MicroMonsta 2", "mm2-out") };
            }

            std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override
            {
                return std::make_unique<SilentOutput>();
            }

            // The callback is dropped, so no MIDI ever arrives from this port.
            std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback&) override
            {
                return std::make_unique<SilentInput>();
            }
        };
    }

    juce::File scratchFolder()
    {
        static Scratch scratch;
        return scratch.folder;
    }

    void startJuce()
    {
        const auto home = scratchFolder().getChildFile ("home");
        home.createDirectory();
        // Set before the message manager exists, so JUCE code started later already sees the new
        // HOME; the 1 replaces an inherited value.
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

        juce::MessageManager::getInstance();
    }

    void deliverPendingMessages()
    {
        // Stops at an empty queue, or after 1000 messages in case handlers keep posting new ones.
        for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
        {
        }
    }

    void require (bool condition, const char* what)
    {
        if (condition)
            return;

        std::fprintf (stderr, "property failed: %s\n", what);
        // An abort is a crash to libFuzzer, which then saves the input.
        std::abort();
    }

    juce::String textFromBytes (const std::uint8_t* data, size_t size)
    {
        // Through a stream, as File::loadFileAsString reads: JUCE's createStringFromData reads one byte past a text
        // that is nothing but a UTF-8 byte-order mark, which lies inside the stream's larger buffer but past the end
        // of libFuzzer's exact one.
        juce::MemoryInputStream stream (data, size, false);
        // The stream borrows the bytes without copying; the text is built before it goes.
        return stream.readEntireStreamAsString();
    }

    std::unique_ptr<MidiDevices> makeSilentSynthDevices()
    {
        return std::make_unique<SilentSynthDevices>();
    }
}
