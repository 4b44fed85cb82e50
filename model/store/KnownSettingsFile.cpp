/*
 * Compares the settings file on disk with the bytes last known and tells the caller what follows:
 * nothing new, values to build on, a file to be written, or one that can't be read. look() passes
 * what differs to one of three private steps, which update the known state along with the answer
 * they return. wrote() sets that same state after a write, so that the next look doesn't take the
 * store's own bytes for news. Names of files put aside are collected on the way, and
 * noticeFilesSetAside() speaks only of names not yet among them.
 */
#include "KnownSettingsFile.h"
#include "StoreFiles.h"
#include "StoreTexts.h"

KnownSettingsFile::KnownSettingsFile (const juce::File& settingsFile)
    : file (settingsFile)
{
}

KnownSettingsFile::Look KnownSettingsFile::look()
{
    juce::MemoryBlock bytes;

    switch (StoreFiles::read (file, maxSettingsBytes, bytes))
    {
        case StoreFiles::ReadResult::absent:
            // known counts here too: it starts false while knownAbsent starts true, so a first
            // look at a missing file still hands out a base.
            return known && knownAbsent ? Look() : takeNoFile();

        case StoreFiles::ReadResult::read:
            if (known && ! knownAbsent && bytes == knownBytes)
                return {};

            return takeBytes (std::move (bytes));

        case StoreFiles::ReadResult::tooLarge:
            return setAside (true);

        case StoreFiles::ReadResult::failed:
            break;
    }

    // knownBytes stay, so base() still answers from the last good read; the next read that
    // succeeds is handed out even if its bytes are the same.
    known = false;
    Look unreadable;
    unreadable.readable = false;
    return unreadable;
}

KnownSettingsFile::Look KnownSettingsFile::takeNoFile()
{
    known = true;
    knownAbsent = true;
    knownBytes.reset();

    Look look;
    // Set although it is empty: a Look without a base would mean that nothing changed.
    look.base = StoredSettings();
    return look;
}

KnownSettingsFile::Look KnownSettingsFile::takeBytes (juce::MemoryBlock bytes)
{
    auto content = settingsFileContent (bytes.getData(), bytes.getSize());

    if (content.outcome != SettingsFileContent::Outcome::read)
        return setAside (content.outcome == SettingsFileContent::Outcome::tooLarge);

    Look look;

    if (content.mended)
    {
        // A file is never written over before it is kept as it was; the mended form is written at once, and while
        // that fails the bytes stay the ones known, so the original is kept once.
        const auto keptAs = keepOriginalSettingsFile (file, bytes);

        if (keptAs == juce::File())
        {
            // Without a copy of the original nothing may replace it, so mustWrite stays false and
            // the next look tries again.
            known = false;
            look.readable = false;
            return look;
        }

        filesSeenAside.insert (keptAs.getFileName());
        look.said.add (StoreTexts::mended (keptAs.getFileName()));
        look.mustWrite = true;
    }

    known = true;
    knownAbsent = false;
    knownBytes = std::move (bytes);
    look.base = StoredSettings (std::move (content.values));
    return look;
}

KnownSettingsFile::Look KnownSettingsFile::setAside (bool tooLarge)
{
    Look look;
    const auto keptAs = setSettingsFileAside (file);

    if (keptAs == juce::File())
    {
        known = false;
        look.readable = false;
        return look;
    }

    filesSeenAside.insert (keptAs.getFileName());
    look.said.add (tooLarge ? StoreTexts::tooLargeSetAside (keptAs.getFileName()) : StoreTexts::setAside (keptAs.getFileName()));

    // What the store holds is the file's last good state, with the changes since: all of it is written anew, rather
    // than the defaults of a file that is no longer there.
    known = true;
    knownAbsent = true;
    knownBytes.reset();
    look.mustWrite = true;
    look.setAside = true;
    return look;
}

std::optional<StoredSettings> KnownSettingsFile::readWithoutLock() const
{
    juce::MemoryBlock bytes;

    if (StoreFiles::read (file, maxSettingsBytes, bytes) != StoreFiles::ReadResult::read)
        return std::nullopt;

    auto content = settingsFileContent (bytes.getData(), bytes.getSize());

    if (content.outcome != SettingsFileContent::Outcome::read)
        return std::nullopt;

    return StoredSettings (std::move (content.values));
}

StoredSettings KnownSettingsFile::base() const
{
    // The bytes are parsed anew on each call, so mended ones yield their mended values here as
    // well.
    return knownAbsent ? StoredSettings() : StoredSettings (settingsFileContent (knownBytes.getData(), knownBytes.getSize()).values);
}

void KnownSettingsFile::wrote (juce::MemoryBlock bytes)
{
    knownBytes = std::move (bytes);
    known = true;
    knownAbsent = false;
}

juce::StringArray KnownSettingsFile::noticeFilesSetAside()
{
    juce::StringArray said;

    for (const auto& found : settingsFilesSetAside (file))
    {
        const auto name = found.getFileName();

        // The insert has to come first: the first listing records its names while saying nothing.
        // With two files there at the first call and a third at the next, only the third is told,
        // once.
        if (! filesSeenAside.insert (name).second || ! filesAsideListed)
            continue;

        if (name.contains ("-original"))
            said.add (StoreTexts::mended (name));
        else if (found.getSize() > (juce::int64) maxSettingsBytes)
            said.add (StoreTexts::tooLargeSetAside (name));
        else
            said.add (StoreTexts::setAside (name));
    }

    filesAsideListed = true;
    return said;
}
