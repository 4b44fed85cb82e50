# JUCE 7's VST3 wrapper strips F0 and F7 from the SysEx a plug-in sends, but hosts expect the whole F0..F7
# message in the data event (JUCE 8 does the same). We build the wrapper against a patched copy of JUCE's
# event conversion that passes whole messages; the installed JUCE stays untouched.
function(sorvane_send_whole_sysex_from target)
    get_target_property(module_path juce::juce_audio_processors INTERFACE_JUCE_MODULE_PATH)
    set(original "${module_path}/juce_audio_processors/format_types/juce_VST3Common.h")
    set(patched_root "${CMAKE_CURRENT_BINARY_DIR}/whole-sysex")
    set(patched "${patched_root}/juce_audio_processors/format_types/juce_VST3Common.h")

    file(READ "${original}" text)

    set(stripping [=[        e.data.bytes    = midiEventData + 1;
        e.data.size     = (uint32) msg.getSysExDataSize();]=])
    set(whole [=[        // A message that came in from a host carries the start byte twice: send exactly one framing.
        auto start = midiEventData;
        auto size = msg.getRawDataSize();

        while (size > 2 && start[1] == 0xf0)
        {
            ++start;
            --size;
        }

        e.data.bytes    = start;
        e.data.size     = (uint32) size;]=])

    string(FIND "${text}" "${stripping}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "JUCE's VST3 SysEx conversion is not the one this build knows how to fix: ${original}")
    endif()

    string(REPLACE "${stripping}" "${whole}" text "${text}")
    file(WRITE "${patched}.new" "${text}")
    configure_file("${patched}.new" "${patched}" COPYONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")

    target_include_directories(${target} BEFORE PRIVATE "${patched_root}")
endfunction()
