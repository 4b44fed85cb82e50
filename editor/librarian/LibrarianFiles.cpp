/*
 * Replaces the chosen file's content with the given bytes and shows a warning box when that fails.
 */
#include "librarian/LibrarianFiles.h"
#include "librarian/LibrarianTexts.h"

#include "Dialogs.h"

void writeLibrarianFile (const juce::File& file, const void* data, size_t size, const juce::String& title)
{
    if (! file.replaceWithData (data, size))
        Dialogs::notify (title, LibrarianTexts::writeFailed (file), juce::MessageBoxIconType::WarningIcon);
}
