#pragma once

#include <string>

/**
    A VST3 module file loaded the way a host of this platform loads it, with no JUCE involved. Its entry function
    is InitDll on Windows and ModuleEntry on Linux (which passes the library's handle); its exit function is ExitDll
    or ModuleExit.
*/
class ModuleLibrary
{
public:
    static const char* const entryName;
    static const char* const exitName;

    /** Loads the file; isLoaded() and loadError() tell how it went. */
    explicit ModuleLibrary (const char* path);

    /** Unloads the file, without calling its exit function. */
    ~ModuleLibrary();

    bool isLoaded() const noexcept                   { return handle != nullptr; }
    const std::string& loadError() const noexcept    { return error; }

    /** An exported function, or nullptr. */
    void* find (const char* name) const;

    /** Calls the entry function, which must be exported; true if the module accepted. */
    bool enter() const;

    /** Calls the exit function, which must be exported; true if the module accepted. */
    bool exit() const;

private:
    void* handle = nullptr;
    std::string error;

    ModuleLibrary (const ModuleLibrary&) = delete;
    ModuleLibrary& operator= (const ModuleLibrary&) = delete;
};
