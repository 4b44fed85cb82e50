# Reads the module's PE headers with MinGW's objdump: cmake -DOBJDUMP=... -DMODULE=... -P CheckModuleLinkage.cmake
# A Windows host finds the three VST3 entry points by name, and the module must load on a bare Windows: every DLL
# it imports has to be one that Windows itself provides, with nothing from the compiler or the image libraries.
cmake_minimum_required(VERSION 3.22)

# Windows' own DLLs that the C runtime, the MinGW default libraries and JUCE's modules link.
set(system_dlls
    advapi32 comctl32 comdlg32 dxgi gdi32 imm32 kernel32 msvcrt ole32 oleaut32 opengl32 rpcrt4 shell32 shlwapi
    user32 uuid version wininet winmm winspool ws2_32 wsock32)

execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)

if(failed)
    message(FATAL_ERROR "objdump can't read ${MODULE}")
endif()

set(problems "")

if(NOT headers MATCHES "file format pei-x86-64")
    string(APPEND problems "\n  not a 64-bit Windows PE file")
endif()

# The export name table lists one "[ index] name" line per exported name. Brackets would upset CMake's lists, so
# the names are taken out of the lines before the text becomes a list.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(\t\\[ *[0-9]+\\] [^\n]+\n)*" name_table "${headers}")
string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [^\n]+" name_lines "${name_table}")
string(REGEX REPLACE "\t\\[ *[0-9]+\\] " "" exports "${name_lines}")

foreach(entry GetPluginFactory InitDll ExitDll)
    if(NOT entry IN_LIST exports)
        string(APPEND problems "\n  ${entry} is not exported")
    endif()
endforeach()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
list(TRANSFORM imports REPLACE "^DLL Name: " "")

if(NOT imports)
    string(APPEND problems "\n  no imported DLLs found: objdump's output is not what this check reads")
endif()

foreach(dll IN LISTS imports)
    string(TOLOWER "${dll}" name)
    string(REGEX REPLACE "\\.dll$" "" name "${name}")

    if(NOT name IN_LIST system_dlls)
        string(APPEND problems "\n  imports ${dll}, which is not part of Windows")
    endif()
endforeach()

if(problems)
    message(FATAL_ERROR "${MODULE}:${problems}")
endif()

list(JOIN exports ", " export_text)
list(JOIN imports ", " import_text)
message(STATUS "Exports ${export_text}\nImports ${import_text}")
