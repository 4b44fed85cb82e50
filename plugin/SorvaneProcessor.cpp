#include "SorvaneProcessor.h"

#include "LegacyConversion.h"
#include "PartParameters.h"
#include "Program.h"

SorvaneProcessor::SorvaneProcessor()
    : SorvaneProcessor (makeSystemMidiDevices())
{
}

SorvaneProcessor::SorvaneProcessor (std::unique_ptr<MidiDevices> devices)
    : juce::AudioProcessor (makeBuses()),
      library (Library::getShared()),
      midiDevices (std::move (devices))
{
    // Empty unless the settings file could not be read; what the store says later comes with its change messages.
    setStatus (library->fileStatus);
    shownStoreStatus = library->fileStatusCount;
    library->addChangeListener (this);
    auto& defs = paramDefs();

    // The tables are built on first use; build the firmware-2 map here so the audio thread never does.
    legacyParamFor (0);

    for (int part = 0; part < 2; ++part)
    {
        for (auto& sent : lastSentValues[(size_t) part])
            sent.store (0);

        nameNeedsSending[(size_t) part].store (false);

        for (int index = 0; index < numParams; ++index)
        {
            auto param = makePartParameter (part, index, defs[(size_t) index], changedIndexes[(size_t) part]);
            hostParams[(size_t) part][(size_t) index] = param.get();
            addParameter (param.release());
        }

        markPartSent (part);
    }

    // The saved state, restored after this, brings the stored port choices and route; until then the synth
    // is found by name, and talked to directly when it is there.
    reopenMidiPorts();

    if (hasUsbOutput())
        midiRoute.store (1);

    juce::Timer::startTimer (500);
    juce::HighResolutionTimer::startTimer (3);
}

SorvaneProcessor::~SorvaneProcessor()
{
    library->removeChangeListener (this);
    library->setLibrarianShown (this, false);
    library->stopReceivingFor (this);
    juce::HighResolutionTimer::stopTimer();

    {
        const juce::ScopedLock sl (usbOutputLock);

        if (usbInput != nullptr)
            usbInput->stop();

        usbInput.reset();
        usbOutput.reset();
    }

    juce::Timer::stopTimer();
    cancelPendingUpdate();
}

void SorvaneProcessor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Every instance shows what the shared store says about the settings file, once.
    if (std::exchange (shownStoreStatus, library->fileStatusCount) == library->fileStatusCount)
        return;

    setStatus (library->fileStatus);
    changes.sendChangeMessage();
}

juce::AudioProcessor::BusesProperties SorvaneProcessor::makeBuses()
{
    if (juce::PluginHostType::getPluginLoadedAs() == wrapperType_VST3)
        return BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true);

    return BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                            .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

//==============================================================================
juce::RangedAudioParameter& SorvaneProcessor::hostParam (int part, int index) const
{
    return *hostParams[(size_t) part][(size_t) index];
}

int SorvaneProcessor::getParam (int part, int index) const
{
    auto& param = hostParam (part, index);
    return juce::roundToInt (param.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, param.getValue())));
}

void SorvaneProcessor::setParam (int part, int index, int value)
{
    auto& param = hostParam (part, index);
    auto& def = paramDefs()[(size_t) index];

    param.beginChangeGesture();

    // A firmware-2 synth can't hold every current value: keep what survives its numbering, so the editor
    // shows what the synth really has.
    if (firmwareVersion.load() == 2 && ! isLegacyRepresentable (index, value))
        value = legacyToCurrentValue (def.id, currentToLegacyValue (def.id, value));

    param.setValueNotifyingHost (param.convertTo0to1 ((float) def.clamp (value)));
    param.endChangeGesture();
}

void SorvaneProcessor::markPartSent (int part)
{
    for (int index = 0; index < numParams; ++index)
        lastSentValues[(size_t) part][(size_t) index].store (getParam (part, index));
}

void SorvaneProcessor::setLibrarianShown (bool shown)
{
    librarianShown = shown;
    library->setLibrarianShown (this, shown);
}

//==============================================================================
void SorvaneProcessor::setUsbPorts (const juce::String& inputChoice, const juce::String& outputChoice)
{
    inputDeviceId.set (inputChoice);
    outputDeviceId.set (outputChoice);
    reopenMidiPorts();
}

void SorvaneProcessor::reopenMidiPorts()
{
    const juce::ScopedLock sl (usbOutputLock);

    // The input's callback must be quiet before the port goes away.
    if (usbInput != nullptr)
        usbInput->stop();

    usbInput.reset();
    usbOutput.reset();
    usbInputId = {};
    usbOutputId = {};

    const auto outputId = resolveMidiPort (midiDevices->getOutputs(), outputDeviceId.get());
    const auto inputId = resolveMidiPort (midiDevices->getInputs(), inputDeviceId.get());

    if (outputId.isNotEmpty())
        if ((usbOutput = midiDevices->openOutput (outputId)) != nullptr)
            usbOutputId = outputId;

    if (inputId.isNotEmpty())
    {
        if ((usbInput = midiDevices->openInput (inputId, *this)) != nullptr)
        {
            usbInputId = inputId;
            usbInput->start();
        }
    }
}

bool SorvaneProcessor::usbPortsAlreadyAre (const juce::String& inputChoice, const juce::String& outputChoice) const
{
    if (inputChoice != inputDeviceId.get() || outputChoice != outputDeviceId.get())
        return false;

    // "none" names no port; the automatic choice names whichever matching device is open; an identifier names
    // its own device only, so one opened in place of an unplugged device is not what the choice asks for.
    const auto portIsNamed = [] (const juce::String& choice, bool open, const juce::String& openId)
    {
        if (choice == "none")
            return ! open;

        return open && (choice.isEmpty() || choice == openId);
    };

    const juce::ScopedLock sl (usbOutputLock);
    return portIsNamed (inputChoice, usbInput != nullptr, usbInputId)
        && portIsNamed (outputChoice, usbOutput != nullptr, usbOutputId);
}

bool SorvaneProcessor::hasUsbOutput() const
{
    const juce::ScopedLock sl (usbOutputLock);
    return usbOutput != nullptr;
}

juce::String SorvaneProcessor::getOutputPortName() const
{
    const juce::ScopedLock sl (usbOutputLock);
    return usbOutput != nullptr ? usbOutput->getName() : juce::String();
}
