#pragma once

#include <juce_core/juce_core.h>

/** A string that one thread writes while others read it: every access is a short copy under a spin lock. */
class LockedString
{
public:
    juce::String get() const
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        return value;
    }

    void set (const juce::String& newValue)
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        value = newValue;
    }

private:
    mutable juce::SpinLock lock;
    juce::String value;
};
