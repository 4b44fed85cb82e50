/*
 * Replaces the test binary's mutex lock and try-lock functions and counts heap allocations,
 * passing what it sees to the probe current on the calling thread. Making a probe puts it in a
 * thread-local pointer, which the replacements check on each call. With no probe there, calls go
 * on to the real functions unrecorded. Under a sanitizer, allocations are reported through its
 * hook instead of replaced malloc functions.
 */
#include "RealTimeProbe.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <pthread.h>

namespace
{
    thread_local RealTimeProbe* current = nullptr;

    template <typename Fn>
    Fn next (std::atomic<Fn>& cache, const char* name) noexcept
    {
        // Relaxed order is enough: threads racing on the first call look up the same address, so a
        // second store changes nothing.
        auto fn = cache.load (std::memory_order_relaxed);

        // glibc's own lookup locks and allocates through its internal names, so it never comes back here.
        if (fn == nullptr)
            cache.store (fn = reinterpret_cast<Fn> (dlsym (RTLD_NEXT, name)), std::memory_order_relaxed);

        return fn;
    }

    void noteAllocation() noexcept
    {
        if (auto* probe = current)
            probe->noteAllocation();
    }
} // namespace

// Probes nest, but only the innermost records: an outer probe misses what happens during a
// mutexTakenBy call.
RealTimeProbe::RealTimeProbe (bool tryLocksFail)
    : previous (current), failTryLocks (tryLocksFail)
{
    current = this;
}

// Probes must end on their own thread in reverse order of making, or current would point to a dead
// one.
RealTimeProbe::~RealTimeProbe()
{
    current = previous;
}

RealTimeProbe* RealTimeProbe::watching() noexcept
{
    return current;
}

// Stores into a fixed array, so that recording allocates nothing. A 33rd wait raises the count to
// 33 but leaves no address.
void RealTimeProbe::noteWait (const void* mutex) noexcept
{
    if (waitCount < (int) waited.size())
        waited[(size_t) waitCount] = mutex;

    ++waitCount;
}

//==============================================================================
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    // Constant-initialised, so the first call runs no initialisation guard, which might itself
    // lock.
    static std::atomic<int (*) (pthread_mutex_t*)> real { nullptr };

    if (auto* probe = current)
        probe->noteWait (mutex);

    return next (real, "pthread_mutex_lock") (mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
{
    static std::atomic<int (*) (pthread_mutex_t*)> real { nullptr };

    // The mutex stays untouched, so the caller doesn't own it and mustn't unlock it. Tries never
    // count as waits.
    if (auto* probe = current; probe != nullptr && probe->tryLocksFail())
        return EBUSY;

    return next (real, "pthread_mutex_trylock") (mutex);
}

//==============================================================================
// GCC tells the code that a sanitizer is on through its own macros, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SORVANE_SANITIZER_OWNS_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SORVANE_SANITIZER_OWNS_MALLOC 1
#endif
#endif

#if SORVANE_SANITIZER_OWNS_MALLOC
// A sanitizer owns malloc and tells its hooks about every allocation instead.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, size_t),
                                                          void (*) (const volatile void*));

// It takes no hook unless both are given.
static const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (
    [] (const volatile void*, size_t)
    {
        noteAllocation();
    },
    [] (const volatile void*) {});
#else
// These glibc entry points need no lookup, so allocation works from the first call on. The blocks
// still come from glibc's heap, so free needs no replacement.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);

    void* malloc (size_t size) noexcept
    {
        noteAllocation();
        return __libc_malloc (size);
    }
    void* calloc (size_t count, size_t size) noexcept
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }
    void* realloc (void* p, size_t size) noexcept
    {
        // Counts one even if the block is resized in place.
        noteAllocation();
        return __libc_realloc (p, size);
    }
}
#endif
