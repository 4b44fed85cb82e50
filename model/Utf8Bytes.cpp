#include "Utf8Bytes.h"

namespace
{
    /** The length of the valid UTF-8 sequence at data, or 0 when none begins there. */
    int validSequenceLength (const juce::uint8* data, size_t available) noexcept
    {
        const auto lead = data[0];
        const int length = lead < 0x80 ? 1 : lead >= 0xc2 && lead < 0xe0 ? 2
                                         : lead >= 0xe0 && lead < 0xf0   ? 3
                                         : lead >= 0xf0 && lead < 0xf5   ? 4
                                                                         : 0;

        if (length == 0 || (size_t) length > available)
            return 0;

        for (int i = 1; i < length; ++i)
            if ((data[i] & 0xc0) != 0x80)
                return 0;

        // Sequences of three or four bytes (so data[1] is there): the second byte rules out overlong forms,
        // surrogates and code points past U+10FFFF.
        if ((lead == 0xe0 && data[1] < 0xa0) || (lead == 0xed && data[1] >= 0xa0)
            || (lead == 0xf0 && data[1] < 0x90) || (lead == 0xf4 && data[1] >= 0x90))
            return 0;

        return length;
    }
} // namespace

bool isValidUtf8 (const juce::uint8* data, size_t size) noexcept
{
    for (size_t i = 0; i < size;)
    {
        const auto length = validSequenceLength (data + i, size - i);

        if (length == 0)
            return false;

        i += (size_t) length;
    }

    return true;
}

juce::MemoryBlock withStrayBytesAsLatin1 (const juce::uint8* data, size_t size)
{
    juce::MemoryOutputStream mended (size + size / 2);

    for (size_t i = 0; i < size;)
    {
        if (const auto length = validSequenceLength (data + i, size - i); length > 0)
        {
            mended.write (data + i, (size_t) length);
            i += (size_t) length;
        }
        else
        {
            mended.writeByte ((char) (0xc0 | (data[i] >> 6)));
            mended.writeByte ((char) (0x80 | (data[i] & 0x3f)));
            ++i;
        }
    }

    return mended.getMemoryBlock();
}
