#include "TestHost.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>

namespace
{
    /** Windows of this process that JUCE's code, the host's or the plug-in's, made and never destroyed. */
    int juceWindowsLeft()
    {
        int count = 0;

        EnumWindows ([] (HWND window, LPARAM counter) -> BOOL
                     {
                         DWORD process = 0;
                         GetWindowThreadProcessId (window, &process);
                         wchar_t className[64] {};
                         GetClassNameW (window, className, 64);

                         if (process == GetCurrentProcessId() && wcsncmp (className, L"JUCE_", 5) == 0)
                             ++*reinterpret_cast<int*> (counter);

                         return TRUE;
                     },
                     reinterpret_cast<LPARAM> (&count));

        return count;
    }
} // namespace

/*
    The editor tests run with the message manager on this thread, as the Windows host tests do. JUCE's hosting
    unloads the module only when JUCE shuts down, so what unloading leaves behind is checked here, after that:
    the module must be gone, and with it every window its code made (a window whose code is unloaded crashes the
    process at its next message).
*/
int main (int argc, char** argv)
{
    const auto moduleName = TestHost::bundle().getFileName();
    int result = 0;

    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    if (GetModuleHandleW (moduleName.toWideCharPointer()) != nullptr)
    {
        std::fprintf (stderr, "The module is still loaded after the host shut down.\n");
        result = 1;
    }

    if (const auto left = juceWindowsLeft(); left > 0)
    {
        std::fprintf (stderr, "%d window(s) left after the module was unloaded.\n", left);
        result = 1;
    }

    return result;
}
