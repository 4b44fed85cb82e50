#pragma once

#include <juce_core/juce_core.h>

/**
    A folder whose files' times are whole seconds, as on ext3, on ext4 with 128-byte inodes and on many network
    shares. Where this machine lets a test mount one (root, mkfs.ext4 and a loop device), it is an ext4 file system
    with 128-byte inodes, loop-mounted there; otherwise a plain folder whose files roundTimes() sets to whole seconds
    after each step, as the store would find them on such a file system.
*/
class WholeSecondFolder
{
public:
    /** Made in parent, which must be empty of another mount. */
    explicit WholeSecondFolder (const juce::File& parent)
        : image (parent.getChildFile ("whole-seconds.img")),
          folder (parent.getChildFile ("whole-seconds"))
    {
        folder.createDirectory();
#if ! JUCE_WINDOWS
        // Sparse: the file system takes only what it writes.
        juce::FileOutputStream out (image);
        mounted = out.openedOk() && out.setPosition (imageBytes - 1) && out.writeByte (0);
        out.flush();
        mounted = mounted && run ({ "mkfs.ext4", "-q", "-F", "-I", "128", "-O", "^has_journal", image.getFullPathName() })
                  && run ({ "mount", "-o", "loop", image.getFullPathName(), folder.getFullPathName() });
#endif
    }

    ~WholeSecondFolder()
    {
        if (mounted && ! run ({ "umount", folder.getFullPathName() }))
            run ({ "umount", "-l", folder.getFullPathName() });
    }

    const juce::File& get() const noexcept { return folder; }

    /** Whether it is a file system of its own; else the test rounds. */
    bool isMounted() const noexcept { return mounted; }

    /** On a plain folder, sets the time of every file in it to its whole second. */
    void roundTimes() const
    {
        if (mounted)
            return;

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
        {
            const auto ms = file.getLastModificationTime().toMilliseconds();
            file.setLastModificationTime (juce::Time (ms - ms % 1000));
        }
    }

private:
    static bool run (const juce::StringArray& command)
    {
        juce::ChildProcess process;
        return process.start (command, 0) && process.waitForProcessToFinish (60000) && process.getExitCode() == 0;
    }

    static constexpr juce::int64 imageBytes = 128 * 1024 * 1024;

    const juce::File image, folder;
    bool mounted = false;

    JUCE_DECLARE_NON_COPYABLE (WholeSecondFolder)
};
