#include "MessagePump.h"
#include "ProcessorRig.h"

#include "LibraryChanges.h"
#include "SettingsFile.h"
#include "StoreTexts.h"

// What the shared store says of the settings file reaches the status line of every instance, once, as it says it.
TEST (StoreStatus, EveryInstanceShowsThatAChangeWaitsAndThatItWasWritten)
{
    ProcessorRig first, second;
    auto& library = *first.processor.library;
    pumpMessages (20);

    // Another process holds the settings while a program arrives for the receiving bank.
    SettingsLock elsewhere (defaultSettingsFile());
    ASSERT_TRUE (elsewhere.enter (0));
    library.change (LibraryChanges::renameBank (2, "Waiting"));
    pumpMessages (20);

    for (auto* p : { &first.processor, &second.processor })
        EXPECT_EQ (p->getStatusText(), StoreTexts::waitingForLock);

    // The processor's own news replaces it, and the store's next news shows again.
    second.processor.setStatus ("Program sent to part A");
    elsewhere.exit();

    for (int i = 0; i < 100 && library.hasWaitingChanges(); ++i)
        pumpMessages (10);

    pumpMessages (20);

    for (auto* p : { &first.processor, &second.processor })
        EXPECT_EQ (p->getStatusText(), StoreTexts::waitedAndSaved);

    EXPECT_EQ (loadSettingsFile (defaultSettingsFile()).values["bank2name"], "Waiting");
    library.change (LibraryChanges::clearBank (2));
}
