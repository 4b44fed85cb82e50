#pragma once

#include "MidiDevices.h"

#include <juce_events/juce_events.h>

#include <cstdint>

// libFuzzer's entry points: the setup it calls once, and the call it makes for every input.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

// What every fuzz target needs around the reader it feeds.
namespace fuzz
{
    /** Points HOME at a folder of this process's own, so that no run reads or writes the user's settings file,
        and starts JUCE's message manager. Call once, from LLVMFuzzerInitialize. */
    void startJuce();

    /** Delivers the change messages and async updates waiting on the message thread (this thread). */
    void deliverPendingMessages();

    /** A folder of this process's own for the files a target writes; removed when the process ends. */
    juce::File scratchFolder();

    /** Ends the run when a property of the reader fails; libFuzzer keeps the input that made it fail. */
    void require (bool condition, const char* what);

    /** Bytes as text, the way JUCE reads a text file: UTF-8 or UTF-16 by its byte-order mark. */
    juce::String textFromBytes (const std::uint8_t* data, size_t size);

    /** A present "MicroMonsta 2" USB input and output: the output swallows what it is sent, the input stays quiet. */
    std::unique_ptr<MidiDevices> makeSilentSynthDevices();
}
