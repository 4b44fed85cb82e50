#pragma once

#include "Clipboard.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

/**
    The clipboards as the settings file's "clipboards" text holds them: the eight slots of every known section,
    which the views show and change, and everything else the text holds (sections and slot members another version
    wrote, elements past the eighth), kept as it is when a slot changes.

    The text it writes is the one clipboardsJsonText writes for the same slots, byte for byte, when nothing else is
    there, so that an earlier version reads it as its own. Around that:
    - A known section's first eight elements are written from the slots: an object with "name" and then "values",
      followed by the other members the element held. Elements past the eighth are written as read.
    - A known section whose value is no array (no version writes one) is written as read until one of its slots
      changes; then it becomes the array of its eight slots, and the value it held is dropped: the views have shown
      eight empty slots there all along, and a store must not be lost to it.
    - Object members are written in code point order of their names (JUCE wrote the sections so), except a slot's
      "name" and "values", which come first as JUCE wrote them. Of a name given twice, the last is kept, as every
      reader of these texts keeps it.
    - Numbers are written exactly as read, except an integer written "-0", which becomes "0".
    - Strings are escaped as JUCE's JSON::toString escapes them, except where that isn't JSON: U+0007 is written
      "\u0007" rather than "\a". JUCE's reader refuses the whole text over an empty member name or a "\u0000" in
      a string, so a member with an empty name is dropped and U+0000 becomes U+FFFD; so does a character UTF-16
      can't hold in a name the views give.

    A value: a copy shares what it holds, and a change makes a new one, so copies are cheap to make and to keep on
    any thread.
*/
class StoredClipboards
{
public:
    /** Every known section with eight empty slots ("Entry 1" to "Entry 8"), and nothing else. */
    StoredClipboards();

    /** From a stored text. An empty text gives the defaults. A text the reader refuses (not a JSON object, over
        the bounds, a value it can't read) gives isReadable() false, the default slots, and text() gives it back as
        it was, so that it is never written over unnoticed. */
    static StoredClipboards fromText (const juce::String& stored);

    bool isReadable() const noexcept;

    /** The text to store: what a readable text holds, written as the class comment says, or an unreadable text
        unchanged. */
    juce::String text() const;

    /** Every known section's eight slots, as the views show them: what applyClipboardsJson reads from text() over
        the defaults. */
    const Clipboards& slots() const noexcept;

    /** One slot's values or name. False, changing nothing, when the section or slot isn't there or nothing
        differs. On an unreadable one the change is made on the defaults, and the result is readable. A name's
        characters that UTF-16 can't hold become U+FFFD, as the text reads them back. */
    bool storeSlot (const juce::String& sectionKey, int slot, const std::vector<int>& values);
    bool renameSlot (const juce::String& sectionKey, int slot, const juce::String& name);

    /** An imported clipboards file: fills the slots it gives, as applyClipboardsJson does (the known sections only,
        at most eight slots each, the rest kept), each replacing the slot's object with the imported one, its other
        members included. False, changing nothing, when it is not a JSON object or is over the bounds; on an
        unreadable one the import fills the defaults, and the result is readable. */
    bool importText (const juce::String& json);

    /** Every known slot back to its default, and nothing else in the text. */
    void reset();

private:
    struct Contents;

    explicit StoredClipboards (std::shared_ptr<const Contents>);

    // The slot, which is there, becomes what is given.
    void replaceSlot (const juce::String& sectionKey, int slot, ClipSlot changed);

    std::shared_ptr<const Contents> contents; // whichever thread owns this copy; what it points to never changes
};
