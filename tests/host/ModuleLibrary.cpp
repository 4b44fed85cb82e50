/*
 * Loads a shared library and calls its exported entry and exit functions, by LoadLibrary and
 * GetProcAddress on Windows and by dlopen and dlsym elsewhere. The constructor leaves either a
 * handle or an error text, and the other methods work on that handle. Callers check isLoaded()
 * first, then pair enter() with exit() before destruction, because the destructor only unloads.
 */
#include "ModuleLibrary.h"

#include <pluginterfaces/base/fplatform.h>

#if SMTG_OS_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #define WIN32_LEAN_AND_MEAN
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

namespace
{
   #if SMTG_OS_WINDOWS
    using EntryFunction = bool (PLUGIN_API*)();
   #else
    using EntryFunction = bool (PLUGIN_API*) (void*);
   #endif

    using ExitFunction = bool (PLUGIN_API*)();
}

#if SMTG_OS_WINDOWS

const char* const ModuleLibrary::entryName = "InitDll";
const char* const ModuleLibrary::exitName = "ExitDll";

ModuleLibrary::ModuleLibrary (const char* path)
{
    // Windows' own error text depends on the system's language: its code says enough for a failed test.
    handle = LoadLibraryA (path);

    if (handle == nullptr)
        error = "LoadLibrary failed with error " + std::to_string (GetLastError());
}

ModuleLibrary::~ModuleLibrary()
{
    if (handle != nullptr)
        FreeLibrary (static_cast<HMODULE> (handle));
}

void* ModuleLibrary::find (const char* name) const
{
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (handle), name));
}

bool ModuleLibrary::enter() const
{
    return reinterpret_cast<EntryFunction> (find (entryName))();
}

#else

const char* const ModuleLibrary::entryName = "ModuleEntry";
const char* const ModuleLibrary::exitName = "ModuleExit";

ModuleLibrary::ModuleLibrary (const char* path)
{
    // RTLD_NOW resolves the module's undefined functions here, so a missing one fails the load
    // with a text instead of stopping a later call.
    handle = dlopen (path, RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        error = dlerror();
}

ModuleLibrary::~ModuleLibrary()
{
    if (handle != nullptr)
        dlclose (handle);
}

void* ModuleLibrary::find (const char* name) const
{
    return dlsym (handle, name);
}

bool ModuleLibrary::enter() const
{
    // The result of find() is called unchecked, so the export has to be looked up beforehand, as
    // ModuleTest does.
    return reinterpret_cast<EntryFunction> (find (entryName)) (handle);
}

#endif

bool ModuleLibrary::exit() const
{
    return reinterpret_cast<ExitFunction> (find (exitName))();
}
