#include "MessagePump.h"
#include "ProcessorRig.h"

#include "LibraryChanges.h"
#include "SettingsFile.h"
#include "SettingsLock.h"
#include "StoreTexts.h"

// What the shared store says of the settings file reaches the status line of every instance, once, as it says it.
TEST (StoreStatus, EveryInstanceShowsThatAChangeWaitsAndThatItWasWritten)
{
    ProcessorRig first, second;
    auto& library = *first.processor.library;
    pumpMessages (20);

    // Another process holds the settings while a program arrives for the receiving bank.
    SettingsLock elsewhere (defaultSettingsFile());
    ASSERT_EQ (elsewhere.enter (0), SettingsLock::Outcome::held);
    library.change (LibraryChanges::renameBank (2, "Waiting"));

    // The store's thread waits a little for the lock before it says so.
    pumpMessagesUntil ([&first]
                       {
                           return first.processor.getStatusText() == StoreTexts::waitingForLock;
                       });

    for (auto* p : { &first.processor, &second.processor })
        EXPECT_EQ (p->getStatusText(), StoreTexts::waitingForLock);

    // The processor's own news replaces it, and the store's next news shows again.
    second.processor.setStatus ("Program sent to part A");
    elsewhere.exit();

    EXPECT_TRUE (library.waitUntilSaved (10000));
    pumpMessages (20);

    for (auto* p : { &first.processor, &second.processor })
        EXPECT_EQ (p->getStatusText(), StoreTexts::waitedAndSaved);

    EXPECT_EQ (loadSettingsFile (defaultSettingsFile()).values["bank2name"], "Waiting");
    library.change (LibraryChanges::clearBank (2));
    library.waitUntilSaved (10000);
}
