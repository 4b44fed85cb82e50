/*
 * Matches each dump against the recent sends, oldest first, once the expired ones are gone.
 */
#include "ReceivedCopies.h"

#include <algorithm>

ReceivedCopies::ReceivedCopies (Clock c) : clock (std::move (c))
{
}

bool ReceivedCopies::handIn (const void* instance, const juce::uint8* data, size_t size)
{
    const auto now = clock();
    forgetOld (now);

    for (auto& send : recent)
    {
        // If A hands in equal dumps twice, they are two sends; B's first then matches the first
        // send and B's second the other.
        const auto handedIn = std::find (send.handedInBy.begin(), send.handedInBy.end(), instance) != send.handedInBy.end();

        if (! handedIn && std::equal (send.bytes.begin(), send.bytes.end(), data, data + size))
        {
            send.handedInBy.push_back (instance);
            return false;
        }
    }

    recent.push_back ({ std::vector<juce::uint8> (data, data + size), { instance }, now });
    return true;
}

void ReceivedCopies::forgetOld (juce::uint32 now)
{
    // Unsigned differences, so that the counter wrapping doesn't keep a send for ever.
    while (! recent.empty() && now - recent.front().firstAt > keepMs)
        recent.pop_front();
}
