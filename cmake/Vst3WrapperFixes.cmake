# Faults of JUCE 7's VST3 wrapper, mended in copies of its event and buffer conversion and of the wrapper itself that
# only our wrapper target is built from; the installed JUCE stays untouched.
# - It strips F0 and F7 from the SysEx a plug-in sends, but hosts expect the whole F0..F7 message in the data
#   event (JUCE 8 sends it whole).
# - It writes a host's block into scratch space sized at prepare time, so a host that hands over more samples
#   than it prepared for corrupts the heap. The scratch space grows instead.
# - On Linux, a closing view drops every entry of its host run loop, and hosts give all their views one run loop:
#   closing one editor stopped the plug-in's messages in every instance. Only the closing view's entry goes.
# - Once the last view has closed, the wrapper left the plug-in's messages to a host loop it no longer has, where
#   the host keeps its views: its own message thread runs them again, as before the first view came.

function(sorvane_replace_once text_var original replacement what)
    string(FIND "${${text_var}}" "${original}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "JUCE's VST3 wrapper code is not the one this build knows how to mend (${what})")
    endif()
    string(REPLACE "${original}" "${replacement}" result "${${text_var}}")
    set(${text_var} "${result}" PARENT_SCOPE)
endfunction()

function(sorvane_fix_vst3_wrapper target)
    get_target_property(module_path juce::juce_audio_processors INTERFACE_JUCE_MODULE_PATH)
    set(original "${module_path}/juce_audio_processors/format_types/juce_VST3Common.h")
    set(patched_root "${CMAKE_CURRENT_BINARY_DIR}/vst3-wrapper-fixes")
    set(patched "${patched_root}/juce_audio_processors/format_types/juce_VST3Common.h")

    file(READ "${original}" text)

    sorvane_replace_once(text [=[        e.data.bytes    = midiEventData + 1;
        e.data.size     = (uint32) msg.getSysExDataSize();]=] [=[        // A message that came in from a host carries the start byte twice: send exactly one framing.
        auto start = midiEventData;
        auto size = msg.getRawDataSize();

        while (size > 2 && start[1] == 0xf0)
        {
            ++start;
            --size;
        }

        e.data.bytes    = start;
        e.data.size     = (uint32) size;]=] "outgoing SysEx")

    sorvane_replace_once(text [=[    void clear() { channelCounter = 0; }

    auto* getNextChannelBuffer()]=] [=[    void clear() { channelCounter = 0; }

    void ensureSamples (int numSamples)
    {
        if (numSamples > buffer.getNumSamples())
            buffer.setSize (buffer.getNumChannels(), numSamples, false, true, true);
    }

    auto* getNextChannelBuffer()]=] "scratch size")

    sorvane_replace_once(text [=[        scratchBuffer.clear();
        channels.clear();

        const auto usedChannels]=] [=[        scratchBuffer.clear();
        scratchBuffer.ensureSamples ((int) data.numSamples);
        channels.clear();

        const auto usedChannels]=] "oversized blocks")

    file(WRITE "${patched}.new" "${text}")
    configure_file("${patched}.new" "${patched}" COPYONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")

    target_include_directories(${target} BEFORE PRIVATE "${patched_root}")

    sorvane_fix_vst3_run_loops(${target} "${module_path}" "${patched_root}")
endfunction()

# The wrapper's source is included by JUCE's own VST3 client source, by a path relative to it; the target compiles
# the copy in its place.
function(sorvane_fix_vst3_run_loops target module_path patched_root)
    set(client "${module_path}/juce_audio_plugin_client")
    set(original "${client}/VST3/juce_VST3_Wrapper.cpp")
    set(patched "${patched_root}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")

    file(READ "${original}" text)

    sorvane_replace_once(text [=[#include "../utility/]=] "#include \"${client}/utility/" "its own headers")

    sorvane_replace_once(text [=[    void unregisterHandlerForFrame (IPlugFrame* plugFrame)
    {
        if (auto* runLoop = getRunLoopFromFrame (plugFrame))
            refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });
    }]=] [=[    void unregisterHandlerForFrame (IPlugFrame* plugFrame)
    {
        if (auto* runLoop = getRunLoopFromFrame (plugFrame))
        {
            // Hosts give their views one run loop: the other open views keep theirs.
            refreshAttachedEventLoop ([this, runLoop]
            {
                const auto entry = hostRunLoops.find (runLoop);

                if (entry != hostRunLoops.end())
                    hostRunLoops.erase (entry);
            });

            // No host loop runs the plug-in's messages any more, though a host may keep its closed views: the
            // wrapper's own thread runs them again, as before the first view came.
            if (hostRunLoops.empty() && ! messageThread->isRunning())
                hostMessageThreadState.setStateWithAction (HostMessageThreadAttached::no,
                                                           [this] { messageThread->start(); });
        }
    }]=] "a closing view's run loop")

    file(WRITE "${patched}.new" "${text}")
    configure_file("${patched}.new" "${patched}" COPYONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")

    set_source_files_properties("${client}/juce_audio_plugin_client_VST3.cpp" PROPERTIES HEADER_FILE_ONLY TRUE)
    target_sources(${target} PRIVATE "${patched}")
endfunction()
