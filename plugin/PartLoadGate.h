#pragma once

#include <atomic>
#include <thread>

/**
    Keeps the NRPN pass and the loading of a program from the synth off one part at the same time, so that the pass
    never sees a program half loaded and sends the synth's own values back to it.

    The pass only tries to enter (audio thread, 3 ms timer thread: it never waits); a load waits for a pass already
    inside to leave, which takes no longer than one pass.
*/
class PartLoadGate
{
public:
    /** Pass side: false while a load is in progress or another pass is inside. */
    bool tryEnterPass() noexcept
    {
        auto expected = open;
        return state.compare_exchange_strong (expected, passing, std::memory_order_acquire);
    }

    void leavePass() noexcept { state.store (open, std::memory_order_release); }

    /** Load side (message thread, or a host's thread restoring state). */
    void beginLoad() noexcept
    {
        for (;;)
        {
            auto expected = open;

            if (state.compare_exchange_weak (expected, loading, std::memory_order_acquire))
                return;

            std::this_thread::yield();
        }
    }

    void endLoad() noexcept { state.store (open, std::memory_order_release); }

private:
    enum State
    {
        open,
        passing,
        loading
    };

    std::atomic<State> state { open }; // any thread (atomic)
};
