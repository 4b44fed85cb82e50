#include "SorvaneProcessor.h"

#include "LibraryChanges.h"
#include "PartParameters.h"
#include "StatusTexts.h"

bool SorvaneProcessor::sendSysEx (const juce::uint8* data, int size)
{
    {
        const juce::ScopedLock sl (usbOutputLock);

        if (usbOutput != nullptr)
        {
            usbOutput->sendMessageNow (juce::MidiMessage (data, size));
            return true;
        }
    }

    if (midiRoute.load() != 0)
        return false;

    // Bounded: when the host stops calling the audio callback the queue fills, and a message that doesn't fit
    // is reported as not sent rather than kept without limit.
    const juce::ScopedLock sl (hostSysExLock);

    if (! hostSysExQueue.append (data, size))
        return false;

    hostSysExWaiting.store (true);
    return true;
}

bool SorvaneProcessor::canSendSysEx() const
{
    return hasUsbOutput() || midiRoute.load() == 0;
}

void SorvaneProcessor::sendProgram (int part)
{
    const auto message = getProgram (part).toSysExFor (firmwareVersion.load(), part);

    if (! sendSysEx (message.data(), (int) message.size()))
    {
        setStatus (StatusTexts::noPortForSysEx);
        return;
    }

    markPartSent (part);
    nameNeedsSending[(size_t) part].store (false);
    setStatus (StatusTexts::programSentTo (partLetter (part)));
}

void SorvaneProcessor::requestProgram (int part)
{
    pendingFetchPart.store (part);

    const juce::uint8 request[] { 0xf0, 0x00, 0x21, 0x22, 0x4d, 0x02, (juce::uint8) (0x41 + part), 0xf7 };
    setStatus (sendSysEx (request, (int) sizeof (request)) ? StatusTexts::fetchRequestSent : StatusTexts::noPortForSysEx);
}

void SorvaneProcessor::sendBank (int bankIndex)
{
    bankSendQueue.clear();

    if (! juce::isPositiveAndBelow (bankIndex, (int) library->banks.size()))
        return;

    // What goes to the synth is the bank as the settings file holds it, with what other processes saved.
    afterLibraryLook ([this, bankIndex]
                      {
                          const auto firmware = firmwareVersion.load();

                          for (auto& entry : library->banks[(size_t) bankIndex].entries)
                          {
                              Program program;

                              if (program.fromSysEx (entry.data.data(), (int) entry.data.size()))
                                  bankSendQueue.push_back (program.toSysExFor (firmware, -1));
                          }

                          timerCallback();
                      });
}

void SorvaneProcessor::afterLibraryLook (std::function<void()> then)
{
    library->refreshFromFile ([alive = std::weak_ptr<bool> (alive), then = std::move (then)]
                              {
                                  if (! alive.expired())
                                      then();
                              });
}

// The bank tick: one program every 500 ms, so the synth has time to store each.
void SorvaneProcessor::timerCallback()
{
    if (bankSendQueue.empty())
        return;

    const auto message = std::move (bankSendQueue.front());
    bankSendQueue.pop_front();

    if (! sendSysEx (message.data(), (int) message.size()))
    {
        // The port went away mid-bank: the rest can't arrive either, and the bank was not sent.
        bankSendQueue.clear();
        setStatus (StatusTexts::noPortForSysEx);
    }
    else
    {
        setStatus (bankSendQueue.empty() ? StatusTexts::bankSent : StatusTexts::sending ((int) bankSendQueue.size()));
    }

    changes.sendChangeMessage();
}

//==============================================================================
void SorvaneProcessor::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    auto* data = message.getRawData();
    const auto size = message.getRawDataSize();

    if (size < 1 || data[0] != 0xf0)
        return;

    if (! isProgramDump (data, size))
        return;

    // A device that floods us loses its newest dumps, counted; the ones queued first still arrive in order.
    usbDumps.push (data, size);
    triggerAsyncUpdate();
}

void SorvaneProcessor::handleAsyncUpdate()
{
    // Copied out before any is handled, so that the slots are free again at once for what keeps arriving. The host's
    // dumps go first, then the USB input's, each in arrival order.
    std::vector<std::vector<juce::uint8>> dumps;
    const auto copy = [&dumps] (const juce::uint8* data, int size)
    {
        dumps.emplace_back (data, data + size);
    };
    hostDumps.popAll (copy);
    usbDumps.popAll (copy);
    const auto lost = hostDumps.takeLost() + usbDumps.takeLost();

    for (auto& dump : dumps)
        handleReceivedProgram (dump);

    // Said last, so what the received programs put on the status line doesn't hide it.
    if (lost > 0)
    {
        setStatus (StatusTexts::programsLost (lost));
        changes.sendChangeMessage();
    }
}

void SorvaneProcessor::handleReceivedProgram (const std::vector<juce::uint8>& dump)
{
    const auto size = (int) dump.size();
    setFirmwareVersion (isProgramSysEx (dump.data(), size, legacyProgramSysExSize) ? 2 : 3);

    // The host routes the synth's output to any of the instances, often only the one whose track is armed, whichever
    // lit Receive. So while Receive is lit and some instance shows its librarian page, each that gets a dump hands
    // it to the library, which adds it unless it is a copy another instance handed in. Only what this instance
    // fetched from its editor page still goes into the part it asked for.
    const auto receiveBank = library->getReceiveBank();
    const auto fetched = pendingFetchPart.load() >= 0;
    const auto receiving = receiveBank >= 0 && library->isLibrarianShownAnywhere();

    if (receiving && (librarianShown.load() || ! fetched))
    {
        Program program;

        if (program.fromSysEx (dump.data(), size))
        {
            if (library->isNewReceived (this, dump))
                library->change (LibraryChanges::appendReceived (receiveBank, program));

            // A copy says so too: it is in the bank, whichever instance's copy put it there.
            setStatus (StatusTexts::receivedInto (library->banks[(size_t) receiveBank].name));
        }
    }
    else if (fetched || getActiveEditor() != nullptr)
    {
        Program program;

        if (program.fromSysEx (dump.data(), size))
        {
            const auto target = fetched ? pendingFetchPart.load() : currentPart.load();
            loadProgram (target, program, true);
            setStatus (StatusTexts::receivedInPart (partLetter (target)));
        }
    }

    pendingFetchPart.store (-1);
    changes.sendChangeMessage();
}
