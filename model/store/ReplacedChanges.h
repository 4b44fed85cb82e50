#pragma once

#include "LibraryChange.h"

/** The changes without those a later one replaces: everything done to a bank alone before a later Clear of it,
    which leaves the bank as if they had never been made, whatever the file holds when they are made again. A change
    that also reads or changes another bank (a drop between two) keeps what came before it, since it depends on
    it. What waits at a close then stays about the size of what the banks hold, however often they were loaded and
    cleared. */
std::vector<LibraryChange> withoutReplaced (std::vector<LibraryChange> changes);
