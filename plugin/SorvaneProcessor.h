#pragma once

#include "ChangedIndexes.h"
#include "ChannelMessageFifo.h"
#include "DumpQueue.h"
#include "Library.h"
#include "LockedString.h"
#include "MessageStore.h"
#include "MidiDevices.h"
#include "ModRoute.h"
#include "ParamDef.h"
#include "PartLoadGate.h"
#include "Program.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <deque>

/**
    One plug-in instance: both parts of the synth as 2 x 176 host parameters, the per-instance settings, and the
    link that keeps the synth in step with them.

    Threads: the host's audio thread, the 3 ms high-resolution timer thread and the USB input thread run beside the
    message thread; hosts may also call the state and parameter functions from threads of their own. Every field
    written on one thread and read on another is atomic or guarded.
*/
class SorvaneProcessor : public juce::AudioProcessor,
                         private juce::HighResolutionTimer,
                         public juce::MidiInputCallback,
                         private juce::AsyncUpdater,
                         private juce::Timer,
                         private juce::ChangeListener
{
public:
    /** Uses the operating system's MIDI devices for the direct USB connection. */
    SorvaneProcessor();

    /** Uses the given devices for the direct USB connection; tests pass a fake. */
    explicit SorvaneProcessor (std::unique_ptr<MidiDevices> devices);

    ~SorvaneProcessor() override;

    //==============================================================================
    /** The raw value of one parameter, read from its host parameter. Any thread. */
    int getParam (int part, int index) const;

    /** Sets one parameter as one complete host gesture, snapped and clamped to what the synth can hold. */
    void setParam (int part, int index, int value);

    /**
        Changes whenever a parameter of the part is set, so a reader that finds the same count as before it last
        read the part's values would find them unchanged. Read it before the values. Any thread.
    */
    juce::uint32 partChangeCount (int part) const noexcept { return changedIndexes[(size_t) part].markCount(); }

    /** Records every current value of the part as sent, so the NRPN pass finds nothing to send. */
    void markPartSent (int part);

    //==============================================================================
    /** The part's program: its name and current values. */
    Program getProgram (int part) const;

    /**
        Replaces the part by a program. A program from the synth or the saved state counts as already sent;
        any other goes out as one SysEx when a USB output is open, else value by value as NRPN.
    */
    void loadProgram (int part, const Program& program, bool fromSynth);

    /** Replaces the part by a random variation of itself; amount runs from 0 (none) to 1. */
    void randomizePart (int part, float amount);

    juce::String getPartName (int part) const;

    /** Renames the part (eight characters at most reach the synth) and sends the name. */
    void setPartName (int part, const juce::String& name);

    /** Sets the synth's firmware generation (2, or 3 for anything else) and says so when it changed. */
    void setFirmwareVersion (int version);

    //==============================================================================
    /** Sends a SysEx message through the USB output when one is open, else queues it for the host's MIDI
        output. False when it can't go anywhere. */
    bool sendSysEx (const juce::uint8* data, int size);
    bool canSendSysEx() const;

    /** Sends the part's whole program to the synth. */
    void sendProgram (int part);

    /** Asks the synth for the program of a part; the answer lands in that part. */
    void requestProgram (int part);

    /** Sends a librarian bank as the settings file holds it, once the store has looked at the file: one program
        then and one per bank tick after it. */
    void sendBank (int bankIndex);

    /** Calls then on the message thread once the shared store has looked at the settings file for what other
        processes saved and shows it; never after this processor is gone. */
    void afterLibraryLook (std::function<void()> then);

    //==============================================================================
    /** Whether the synth's firmware takes this modulation source (0, "Off", always). */
    bool isModSourceAllowed (int source) const;
    bool isModDestinationAllowed (int destination) const;

    /** The part's routes in use, in slot order, among the slots its firmware has. */
    std::vector<ModRoute> activeRoutes (int part) const;

    /** The slot routing source to destination: the existing one, else the first free slot, set up with
        amount +50. -1 when the firmware refuses either value or every slot is in use. */
    int findOrAddRoute (int part, int source, int destination);

    //==============================================================================
    /** Stores both USB port choices (empty = automatic, "none", or a device identifier) and reopens the ports. */
    void setUsbPorts (const juce::String& inputChoice, const juce::String& outputChoice);

    /** Closes both USB ports and opens again what the stored choices select. */
    void reopenMidiPorts();

    bool hasUsbOutput() const;
    juce::String getOutputPortName() const;

    /** The MIDI devices present now, for the editor's port choices. Message thread. */
    juce::Array<juce::MidiDeviceInfo> getMidiInputDevices() const { return midiDevices->getInputs(); }
    juce::Array<juce::MidiDeviceInfo> getMidiOutputDevices() const { return midiDevices->getOutputs(); }

    //==============================================================================
    const juce::String getName() const override { return "Sorvane"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // Validators reject a program list whose only program has no name.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    /** Both parts and the per-instance settings, as JUCE's binary XML. Any thread. */
    void getStateInformation (juce::MemoryBlock&) override;

    /** Restores what getStateInformation saved and, when asked to, brings the synth in step with it. A block
        that isn't ours, or can't be read whole, changes nothing but the status line, which says so. */
    void setStateInformation (const void* data, int size) override;

    //==============================================================================
    juce::String getStatusText() const { return statusText.get(); }

    /** Sets the status line's text. Like every status of the processor's own, it sends no change message:
        the caller sends one, or refreshes the status line itself. */
    void setStatus (const juce::String& text) { statusText.set (text); }

    //==============================================================================
    // Per-instance settings, read and written by the editor.
    std::atomic<int> currentPart { 0 }; // any thread (atomic): note forwarding reads it on the audio thread
    std::atomic<int> baseChannel { 0 }; // any thread (atomic): 0 = MIDI channel 1
    std::atomic<int> midiRoute { 0 }; // any thread (atomic): 0 = host MIDI output, 1 = direct USB port
    std::atomic<bool> forwardToUsb { false }; // any thread (atomic)
    std::atomic<int> firmwareVersion { 3 }; // any thread (atomic): 2 or 3
    std::atomic<bool> pushOnLoad { true }; // any thread (atomic)
    LockedString inputDeviceId; // any thread (guarded): empty = automatic, "none" = no port
    LockedString outputDeviceId; // any thread (guarded)
    std::shared_ptr<Library> library; // message thread: banks and clipboards shared by every instance
    juce::ChangeBroadcaster changes; // message thread
    std::atomic<bool> advancedShown { false }; // any thread (atomic)

    /** Message thread: the editor tells whether it shows the librarian page, false as it closes; the shared
        library learns it too, since what the synth sends goes to the receive bank while any instance shows it. */
    void setLibrarianShown (bool shown);
    bool isLibrarianShown() const noexcept { return librarianShown.load(); }
    std::atomic<int> pendingFetchPart { -1 }; // any thread (atomic): -1 = none

    /** How many dumps each receiving thread (the audio thread, the USB input) may leave waiting for the message
        thread. A bank from the synth comes as fast as the link carries it, while the message thread may be held
        up by the host or by writing each received program to the settings file: 256 dumps is some 18 seconds of
        them at a MIDI cable's pace, and a quarter of a second even at one per millisecond over USB. Each queue
        costs 56 KB, reserved with the instance. */
    static constexpr int dumpQueueSize = 256;

private:
    std::atomic<bool> librarianShown { false }; // any thread (atomic)

    //==============================================================================
    // Called on the audio thread and the 3 ms timer thread: nothing here allocates, locks (other than try-lock,
    // and namesLock for a string copy) or logs.
    template <typename Sink>
    void nrpnPass (Sink&& sink);

    void queueHostDumps (const juce::MidiBuffer&);
    void forwardToUsbPort (const juce::MidiBuffer&);
    void flushHostSysEx (juce::MidiBuffer&);
    void dropHostSysEx();
    void hiResTimerCallback() override;

    //==============================================================================
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override;
    void handleAsyncUpdate() override;
    void handleReceivedProgram (const std::vector<juce::uint8>& dump);
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void resendPart (int part);
    bool usbPortsAlreadyAre (const juce::String& inputChoice, const juce::String& outputChoice) const;
    int usableModSlots() const;

    static BusesProperties makeBuses();
    juce::RangedAudioParameter& hostParam (int part, int index) const;

    //==============================================================================
    LockedString statusText; // any thread (guarded): last status message
    int shownStoreStatus = 0; // message thread: the library's status count last shown

    std::array<ChangedIndexes<numParams>, 2> changedIndexes {}; // any thread (atomic): host parameters set since the pass looked
    std::array<PartLoadGate, 2> loadGates {}; // any thread (atomic): keeps the pass off a part loading from the synth
    std::array<std::array<juce::RangedAudioParameter*, numParams>, 2> hostParams {}; // built once; owned by the AudioProcessor base
    std::array<std::array<std::atomic<int>, numParams>, 2> lastSentValues {}; // any thread (atomic): -1 forces a send
    std::array<std::atomic<bool>, 2> nameNeedsSending {}; // any thread (atomic)
    std::array<juce::String, 2> programNames { "Init", "Init" }; // guarded by namesLock

    juce::CriticalSection namesLock, usbOutputLock, hostSysExLock;

    std::unique_ptr<MidiDevices> midiDevices; // message thread
    std::unique_ptr<MidiOutputPort> usbOutput; // guarded by usbOutputLock
    std::unique_ptr<MidiInputPort> usbInput; // guarded by usbOutputLock
    juce::String usbOutputId, usbInputId; // guarded by usbOutputLock: the devices usbOutput and usbInput opened
    DumpQueue hostDumps { dumpQueueSize }; // audio thread in, message thread out: dumps from the host's MIDI input
    DumpQueue usbDumps { dumpQueueSize }; // USB input thread in, message thread out: reopening stops one input before the next starts
    std::atomic<bool> dumpsWaiting { false }; // any thread (atomic): the audio thread leaves the wake-up to the timer
    MessageStore hostSysExQueue { 64, 216 }; // guarded by hostSysExLock: SysEx for the next audio block
    std::atomic<bool> hostSysExWaiting { false }; // any thread (atomic): spares an idle block the try-lock
    ChannelMessageFifo forwardQueue; // audio thread in, 3 ms timer out
    std::deque<std::vector<juce::uint8>> bankSendQueue; // message thread: bank programs still to send
    std::shared_ptr<bool> alive = std::make_shared<bool> (true); // message thread: what the store's answers hold on to

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SorvaneProcessor)
};
