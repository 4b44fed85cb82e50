#include "SorvaneProcessor.h"

#include "LegacyConversion.h"
#include "NrpnMessages.h"

// Everything the host's audio callback and the 3 ms timer run. Nothing here allocates, takes a lock other than
// by trying it (namesLock, held elsewhere only for a string copy, is the one exception) or logs.

namespace
{
    // An idle block must cost next to nothing: a plain load is far cheaper than the exchange it saves.
    bool takeFlag (std::atomic<bool>& flag) noexcept
    {
        return flag.load (std::memory_order_relaxed) && flag.exchange (false);
    }
} // namespace

template <typename Sink>
void SorvaneProcessor::nrpnPass (Sink&& sink)
{
    constexpr int maxValuesPerPass = 24;

    const auto firmware = firmwareVersion.load();
    auto& defs = paramDefs();
    int sentValues = 0;

    // Sends one changed value; false once the pass has sent all it may.
    const auto sendValue = [&] (int part, int channel, int index)
    {
        const auto value = getParam (part, index);
        auto& lastSent = lastSentValues[(size_t) part][(size_t) index];

        if (value == lastSent.load())
            return true;

        lastSent.store (value);
        auto& def = defs[(size_t) index];

        if (firmware == 2)
        {
            auto* legacy = legacyParamFor (index);

            if (legacy == nullptr)
                return true;

            sendNrpn (sink, channel, legacy->nrpn, legacy->clamp (currentToLegacyValue (def.id, value)), legacy->wide);
        }
        else
        {
            if (def.sysexOffset < 0)
                return true;

            sendNrpn (sink, channel, def.nrpn, value, def.wide);
        }

        return ++sentValues < maxValuesPerPass;
    };

    for (int part = 0; part < 2; ++part)
    {
        auto& changed = changedIndexes[(size_t) part];
        auto& nameFlag = nameNeedsSending[(size_t) part];

        // An idle part costs a few plain loads.
        if (! nameFlag.load (std::memory_order_relaxed) && ! changed.any())
            continue;

        auto& gate = loadGates[(size_t) part];

        // A program from the synth is being written into the part: its values are the synth's own, not changes.
        if (! gate.tryEnterPass())
            continue;

        const auto channel = juce::jmin (15, baseChannel.load() + part);

        if (takeFlag (nameFlag))
        {
            NameCodes codes;

            {
                const juce::ScopedLock sl (namesLock);
                codes = nameCodes (programNames[(size_t) part]);
            }

            sendProgramName (sink, channel, codes);
        }

        const auto finished = changed.take ([&] (int index)
                                            {
                                                return sendValue (part, channel, index);
                                            });
        gate.leavePass();

        if (! finished)
            return;
    }
}

void SorvaneProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    queueHostDumps (midi);

    if (midiRoute.load() == 1)
    {
        forwardToUsbPort (midi);
        dropHostSysEx();
        return;
    }

    nrpnPass ([&midi] (juce::uint8 status, juce::uint8 controller, juce::uint8 value)
              {
                  const juce::uint8 bytes[] { status, controller, value };
                  midi.addEvent (bytes, 3, 0);
              });

    flushHostSysEx (midi);
}

void SorvaneProcessor::queueHostDumps (const juce::MidiBuffer& midi)
{
    for (const auto event : midi)
    {
        auto* data = event.data;
        auto size = event.numBytes;

        if (size < 2 || data[0] != 0xf0)
            continue;

        // Hosts send the whole F0..F7 message, which JUCE 7's VST3 wrapper frames once more.
        if (data[1] == 0xf0)
        {
            ++data;
            --size;
        }

        if (! isProgramDump (data, size))
            continue;

        // A dump that doesn't fit is counted; the wake-up still goes out so the message thread reports it.
        hostDumps.push (data, size);
        dumpsWaiting.store (true);
    }
}

void SorvaneProcessor::forwardToUsbPort (const juce::MidiBuffer& midi)
{
    for (const auto event : midi)
    {
        if (! forwardToUsb.load())
            return;

        if (event.numBytes < 1 || event.numBytes > 3 || event.data[0] >= 0xf0)
            continue;

        juce::uint8 bytes[3] {};
        std::copy (event.data, event.data + event.numBytes, bytes);

        const auto channel = juce::jmin (15, baseChannel.load() + currentPart.load());
        bytes[0] = (juce::uint8) ((bytes[0] & 0xf0) | channel);

        forwardQueue.push (bytes, event.numBytes);
    }
}

void SorvaneProcessor::flushHostSysEx (juce::MidiBuffer& midi)
{
    if (! hostSysExWaiting.load())
        return;

    const juce::ScopedTryLock tl (hostSysExLock);

    if (! tl.isLocked())
        return;

    hostSysExQueue.forEach ([&midi] (const juce::uint8* data, int size)
                            {
                                midi.addEvent (data, size, 0);
                            });
    hostSysExQueue.clear();
    hostSysExWaiting.store (false);
}

// SysEx queued for the host's output is stale once the synth is reached directly: it must not go out later.
void SorvaneProcessor::dropHostSysEx()
{
    if (! hostSysExWaiting.load())
        return;

    const juce::ScopedTryLock tl (hostSysExLock);

    if (tl.isLocked())
    {
        hostSysExQueue.clear();
        hostSysExWaiting.store (false);
    }
}

void SorvaneProcessor::hiResTimerCallback()
{
    if (dumpsWaiting.exchange (false))
        triggerAsyncUpdate();

    if (midiRoute.load() != 1 && ! forwardQueue.hasWaiting())
        return;

    const juce::ScopedLock sl (usbOutputLock);

    forwardQueue.popAll ([this] (const ChannelMessageFifo::Message& message)
                         {
                             if (usbOutput != nullptr)
                                 usbOutput->sendMessageNow (juce::MidiMessage (message.bytes.data(), message.size));
                         });

    if (usbOutput == nullptr || midiRoute.load() != 1)
        return;

    nrpnPass ([this] (juce::uint8 status, juce::uint8 controller, juce::uint8 value)
              {
                  usbOutput->sendMessageNow (juce::MidiMessage (status, controller, value));
              });
}
