#pragma once

#include "Library.h"

/** Changes the store as a view does: one change, written to its settings file. */
inline void edit (Library& library, std::function<void (Library&)> what)
{
    library.change ([what] (Library& l)
                    {
                        what (l);
                        return true;
                    });
}
