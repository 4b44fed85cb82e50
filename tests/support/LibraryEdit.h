#pragma once

#include "MessagePump.h"

#include "Library.h"
#include "SettingsFile.h"

/** Asks the store to look at the settings file, and waits until what it found is shown; false when it didn't look
    within ten seconds. */
inline bool lookAgain (Library& library)
{
    bool looked = false;
    library.refreshFromFile ([&looked]
                             {
                                 looked = true;
                             });

    for (int i = 0; i < 1000 && ! looked; ++i)
        pumpMessages (10);

    return looked;
}

/** Takes in the store's news without the message loop until done(); false when it isn't done in time. What the
    news sets off (the calls waiting for a look) runs here, and nothing else that waits for the message thread, such
    as a timer's tick, can come between it and the caller's next line. */
template <typename Done>
bool takeNewsUntil (Library& library, Done&& done)
{
    for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) patientWaitMs; ! done();)
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        juce::Thread::sleep (1);
        library.waitUntilSaved (0);
    }

    return true;
}

/** Changes the settings file as another process would, and waits until the store shows what it holds. */
inline bool edit (Library& library, std::function<void (LibraryContent&)> what)
{
    library.waitUntilSaved (10000);
    const auto& file = library.getSettingsFile();
    auto values = loadSettingsFile (file).values;
    auto content = contentOf (values);
    what (content);

    for (int i = 0; i < (int) content.banks.size(); ++i)
    {
        values[bankKey (i, "name")] = content.banks[(size_t) i].name;
        values[bankKey (i, "v3")] = programsValue (content.banks[(size_t) i]);
    }

    values[clipboardsKey] = content.clipboards.text();
    return writeSettingsFile (file, values) && lookAgain (library);
}
