#pragma once

#include <array>
#include <cstddef>

/**
    Watches the thread that makes it, for as long as it lives: every heap allocation (malloc, realloc, calloc and
    so operator new and JUCE's HeapBlock) and every mutex the thread waits for. It can also make each try-lock of
    that thread report its mutex busy, as if another thread held it. Other threads go on unwatched.

    RealTimeProbe.cpp puts malloc and pthread_mutex_lock of the whole test binary through it; juce::CriticalSection
    is a pthread mutex, waited for with pthread_mutex_lock and tried with pthread_mutex_trylock.
*/
class RealTimeProbe
{
public:
    explicit RealTimeProbe (bool tryLocksFail = false);
    ~RealTimeProbe();

    int allocations() const noexcept    { return allocationCount; }

    /** The mutexes waited for, in order (the first 32). */
    int waits() const noexcept                      { return waitCount; }
    const void* waitedFor (int index) const noexcept { return waited[(std::size_t) index]; }

    /** The one mutex fn waits for: how a test names a lock it can't reach, by an operation that takes it. */
    template <typename Fn>
    static const void* mutexTakenBy (Fn&& fn)
    {
        const RealTimeProbe probe;
        fn();
        return probe.waits() == 1 ? probe.waitedFor (0) : nullptr;
    }

    // Called by the interposed functions only.
    static RealTimeProbe* watching() noexcept;
    void noteAllocation() noexcept      { ++allocationCount; }
    void noteWait (const void* mutex) noexcept;
    bool tryLocksFail() const noexcept  { return failTryLocks; }

private:
    RealTimeProbe* previous;
    bool failTryLocks;
    int allocationCount = 0, waitCount = 0;
    std::array<const void*, 32> waited {};

    RealTimeProbe (const RealTimeProbe&) = delete;
    RealTimeProbe& operator= (const RealTimeProbe&) = delete;
};
