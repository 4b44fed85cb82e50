# One static library holding the JUCE modules for one configuration. Targets that link it see the
# modules' headers and definitions, so no target has to compile its own copy of JUCE.
function(sorvane_add_juce_library name)
    cmake_parse_arguments(ARG "" "" "DEFINITIONS" ${ARGN})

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

    target_link_libraries(${name}
        PRIVATE
            juce::juce_audio_processors
            juce::juce_audio_devices
        PUBLIC
            ${image_libs}
            juce::juce_recommended_config_flags)

    target_compile_definitions(${name}
        PUBLIC
            JUCE_WEB_BROWSER=0
            JUCE_USE_CURL=0
            JUCE_VST3_CAN_REPLACE_VST2=0
            JUCE_DISPLAY_SPLASH_SCREEN=0
            JUCE_REPORT_APP_USAGE=0
            JUCE_STRICT_REFCOUNTEDPOINTER=1
            ${ARG_DEFINITIONS}
        INTERFACE
            $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)

    target_include_directories(${name}
        INTERFACE
            $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)

    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endfunction()
