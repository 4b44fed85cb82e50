# One static library holding the JUCE modules for one configuration. Targets that link it see the
# modules' headers and definitions, so no target has to compile its own copy of JUCE.
#
# Only juce_audio_processors reads the settings that tell two configurations apart (which plug-in formats it can
# host), so the modules it builds on are compiled once, in sorvane_juce_modules, and each configuration compiles
# only the processors module on top of them. DEFINITIONS are those settings.
#
# JUCE's recommended flags (its optimisation level, as the build type's own) are the JUCE libraries' alone: passed
# on, they would come after whatever a target that links them sets for itself.
function(sorvane_add_juce_library name)
    cmake_parse_arguments(ARG "" "" "DEFINITIONS" ${ARGN})

    if(NOT TARGET sorvane_juce_modules)
        sorvane_add_juce_modules(sorvane_juce_modules)
    endif()

    add_library(${name} STATIC)

    # juce_audio_processors' own sources, headers and the SDK headers it includes, without the modules it builds on:
    # those come compiled from sorvane_juce_modules.
    get_target_property(sources juce_audio_processors INTERFACE_SOURCES)
    get_target_property(definitions juce_audio_processors INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(includes juce_audio_processors INTERFACE_INCLUDE_DIRECTORIES)
    get_target_property(links juce_audio_processors INTERFACE_LINK_LIBRARIES)
    list(FILTER links EXCLUDE REGEX "^(juce::)?juce_(gui_extra|audio_basics)$")
    target_sources(${name} PRIVATE ${sources})
    target_link_libraries(${name} PRIVATE ${links} juce::juce_recommended_config_flags PUBLIC sorvane_juce_modules)

    target_include_directories(${name}
        PRIVATE
            ${includes}
        INTERFACE
            $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)

    target_compile_definitions(${name}
        PUBLIC
            ${definitions}
            ${ARG_DEFINITIONS}
        INTERFACE
            $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)

    sorvane_juce_library_properties(${name})
endfunction()

# Every module the plug-in needs but juce_audio_processors, in the configuration both the plug-in and the test host
# share.
function(sorvane_add_juce_modules name)
    add_library(${name} STATIC)

    # Debian's JUCE leaves out its bundled image and compression libraries: the system's stand in.
    if(WIN32)
        # Static archives only (scripts/windows-deps.sh builds them), so the module loads with no DLL of theirs.
        set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
        find_package(PNG REQUIRED)
        find_package(JPEG REQUIRED)
        set(image_libs PNG::PNG JPEG::JPEG)

        # Parts of JUCE that need libraries or SDKs a MinGW build doesn't have, and that Sorvane doesn't use.
        target_compile_definitions(${name}
            PUBLIC
                JUCE_USE_FLAC=0
                JUCE_USE_OGGVORBIS=0
                JUCE_USE_WIN_WEBVIEW2=0
                JUCE_ASIO=0)
    else()
        find_package(PkgConfig REQUIRED)
        pkg_check_modules(sorvane_image_libs REQUIRED IMPORTED_TARGET libpng libjpeg zlib)
        set(image_libs PkgConfig::sorvane_image_libs)
    endif()

    # What juce_audio_processors builds on, and the audio devices.
    target_link_libraries(${name}
        PRIVATE
            juce::juce_gui_extra
            juce::juce_audio_basics
            juce::juce_audio_devices
            juce::juce_recommended_config_flags
        PUBLIC
            ${image_libs})

    target_compile_definitions(${name}
        PUBLIC
            JUCE_WEB_BROWSER=0
            JUCE_USE_CURL=0
            JUCE_VST3_CAN_REPLACE_VST2=0
            JUCE_DISPLAY_SPLASH_SCREEN=0
            JUCE_REPORT_APP_USAGE=0
            JUCE_STRICT_REFCOUNTEDPOINTER=1
        INTERFACE
            $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)

    target_include_directories(${name}
        INTERFACE
            $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)

    sorvane_juce_library_properties(${name})
endfunction()

function(sorvane_juce_library_properties name)
    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endfunction()
