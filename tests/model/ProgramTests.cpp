/*
 * Checks how a Program is decoded from and encoded to two message layouts, the current one and the
 * shorter one of firmware 2. Round trips feed random valid messages through fromSysEx and back
 * through the encoders, and expect the same bytes. Other tests patch single bytes or values to pin
 * down clamping, the renumbering between the two layouts, and what happens to parameters that a
 * layout does not carry. Offsets are looked up by parameter id, so a test must use the table that
 * belongs to the layout it is patching.
 */
#include "Program.h"
#include "LegacyConversion.h"
#include "LegacyRanges.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

namespace
{
// Returns a reference so that tests can also assign through it. The lookup result is used as an
// index without a check, so the id must be in the parameter table and values must be long enough
// to hold it.
int& valueOf (Program& program, const char* id)
{
    return program.values[(size_t) findParam (id)];
}

// Goes from the id to the current index and from there to the firmware 2 entry. The pointer is
// followed unchecked, so use this only for parameters that the legacy layout has.
int legacyOffset (const char* id)
{
    return legacyParamFor (findParam (id))->sysexOffset;
}

// The current encoder returns a fixed-size array and the legacy one a vector. Copying into a
// vector lets a test compare the two kinds directly, or append a byte.
std::vector<juce::uint8> bytesOf (const std::array<juce::uint8, programSysExSize>& message)
{
    return { message.begin(), message.end() };
}

std::vector<juce::uint8> initBytes()
{
    return { initProgramSysEx.begin(), initProgramSysEx.end() };
}

void write (std::vector<juce::uint8>& message, const ParamDef& def, int value)
{
    // Bytes inside a message must stay below 0x80, so a wide value is split into two seven-bit
    // halves, high half first. For example 300 becomes 2 and 44, since 2 * 128 + 44 = 300.
    if (def.wide)
    {
        message[(size_t) def.sysexOffset] = (juce::uint8) (value >> 7);
        message[(size_t) def.sysexOffset + 1] = (juce::uint8) (value & 0x7F);
    }
    else
    {
        message[(size_t) def.sysexOffset] = (juce::uint8) value;
    }
}

// A message of the given layout with random in-range values and a random printable name.
std::vector<juce::uint8> randomMessage (const std::vector<ParamDef>& table, int size, juce::Random& random,
                                        int (*highest) (const ParamDef&))
{
    std::vector<juce::uint8> message ((size_t) size, 0);
    std::copy (programSysExHeader.begin(), programSysExHeader.end(), message.begin());
    message[6] = (juce::uint8) (1 + random.nextInt (3));
    // The validator does not mind the wrong layout byte here, but the round trip compares whole
    // messages, so it has to be the one the encoder writes for this size.
    message[7] = size == programSysExSize ? 0x30 : 0x10;
    message.back() = 0xF7;

    // Characters run from 0x20 to 0x7A, which is 'z'. The encoder turns anything from 0x7B to 0x7F
    // into 'z', so a higher bound would break the round trip. A name ending in spaces is fine:
    // decoding trims them and encoding pads them back.
    for (int i = 0; i < programNameLength; ++i)
        message[(size_t) (programNameOffset + i)] = (juce::uint8) (0x20 + random.nextInt (0x7B - 0x20));

    // A negative offset marks a parameter that the layout does not carry, so there is no byte to
    // write. The + 1 makes the highest value reachable, because nextInt excludes its bound.
    for (auto& def : table)
        if (def.sysexOffset >= 0)
            write (message, def, def.rangeMin() + random.nextInt (highest (def) - def.rangeMin() + 1));

    return message;
}

// Wraps the member function so that it fits the function pointer randomMessage takes, next to
// legacyRangeMax.
int currentRangeMax (const ParamDef& def)    { return def.rangeMax(); }

// Turns the part byte of a message back into the encoder's argument: 1 and 2 become 0 and 1, and 3
// becomes -1.
int partArgument (juce::uint8 partByte)      { return partByte < 3 ? partByte - 1 : -1; }
}

TEST (Program, NewProgramIsTheSynthsInit)
{
    // Lists the parameters whose INIT value differs from the table default. The keys are strings,
    // so looking up a char pointer compares the text and not the address.
    const std::map<std::string, int> notDefault {
        { "mix", 67 }, { "o2f", 59 }, { "o3a", 10 }, { "o3c", 52 }, { "e2a", 42 }, { "e2d", 64 }, { "e2s", 32 },
        { "e2r", 32 }, { "e3a", 42 }, { "e3d", 64 }, { "e3s", 32 }, { "e3r", 32 }, { "l1m", 3 }, { "l1s", 64 },
        { "m1s", 21 }, { "m1d", 1 }, { "m1a", 136 }, { "xdt", 84 }, { "xdf", 48 }, { "xrt", 42 }, { "xrm", 42 },
        { "asp", 7 }, { "fty", 3 }, { "xdm", 3 }, { "fcv", 3 },
    };

    const Program init;
    EXPECT_EQ (init.name, "INIT");
    ASSERT_EQ (init.values.size(), (size_t) numParams);

    for (size_t i = 0; i < paramDefs().size(); ++i)
    {
        const auto& def = paramDefs()[i];
        SCOPED_TRACE (def.id);
        const auto found = notDefault.find (def.id);
        // A parameter missing from the map must sit at its table default, so a new one with a
        // different INIT value needs a row above.
        EXPECT_EQ (init.values[i], found != notDefault.end() ? found->second : def.defaultValue);
    }

    // Ties the values to the built-in message: encoding a fresh program has to give exactly those
    // bytes, name and part byte included.
    EXPECT_EQ (init.toLegacySysEx (-1), initBytes());
}

TEST (Program, CurrentLayoutRoundTrip)
{
    for (int seed = 1; seed <= 20; ++seed)
    {
        // The seed alone determines the message, so the traced number is enough to repeat a
        // failing run.
        SCOPED_TRACE (seed);
        juce::Random random (seed);
        const auto message = randomMessage (paramDefs(), programSysExSize, random, currentRangeMax);

        Program program;
        ASSERT_TRUE (program.fromSysEx (message.data(), (int) message.size()));
        // The whole message is compared, so bytes that belong to no parameter are covered too:
        // randomMessage leaves them at zero and the encoder must do the same.
        EXPECT_EQ (bytesOf (program.toSysEx (partArgument (message[6]))), message);
        EXPECT_EQ (program.toSysExFor (3, partArgument (message[6])), message);
    }
}

TEST (Program, LegacyLayoutRoundTrip)
{
    for (int seed = 1; seed <= 20; ++seed)
    {
        SCOPED_TRACE (seed);
        juce::Random random (seed);
        // Values stay within legacyRangeMax because decoding corrects bytes beyond a parameter's
        // range, and a corrected value could not come back as the same byte.
        auto message = randomMessage (legacyParamDefs(), legacyProgramSysExSize, random, legacyRangeMax);
        message[(size_t) legacyOffset ("drv")] = 1;    // Drive 0 may be switched on when a slot modulates it

        Program program;
        ASSERT_TRUE (program.fromSysEx (message.data(), (int) message.size()));
        EXPECT_EQ (program.toLegacySysEx (partArgument (message[6])), message);
        EXPECT_EQ (program.toSysExFor (2, partArgument (message[6])), message);
    }
}

TEST (Program, PartByte)
{
    // Parts 0 and 1 have their own byte and every other number gives 3. The two integer extremes
    // are there because simple arithmetic such as part + 1 would overflow at INT_MAX.
    const struct Case { int part; juce::uint8 byte; } cases[] {
        { 0, 1 }, { 1, 2 }, { -1, 3 }, { 2, 3 }, { 3, 3 }, { INT_MIN, 3 }, { INT_MAX, 3 },
    };

    const Program program;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.part);
        EXPECT_EQ (program.toSysEx (c.part)[6], c.byte);
        EXPECT_EQ (program.toLegacySysEx (c.part)[6], c.byte);
    }

    EXPECT_EQ (program.toSysExFor (2, 0).size(), (size_t) legacyProgramSysExSize);
    EXPECT_EQ (program.toSysExFor (3, 0).size(), (size_t) programSysExSize);
    EXPECT_EQ (program.toSysEx (0)[7], 0x30);
    EXPECT_EQ (program.toLegacySysEx (0)[7], 0x10);
}

TEST (Program, NameIsWrittenAsSevenBitText)
{
    // Names are cut or padded to eight characters, control characters become spaces, and 7B to 7F
    // become 'z'. For the last row, 0x20AC keeps its low seven bits, 0x2C, which is a comma. In
    // the row before it, 0xE9 becomes 0x69, the letter i. Every expected text must be eight
    // characters long, since the loop below reads that many.
    const struct Case { juce::String name; const char* bytes; } cases[] {
        { "Bass~Lead12",  "BasszLea" },
        { "abc",          "abc     " },
        { "",             "        " },
        { "\tA\nB",       " A B    " },
        { "{|}~",         "zzzz    " },
        { juce::String::charToString (0x7F) + juce::String::charToString (0x80) + juce::String::charToString (0x9F),
                          "z       " },
        // Above 7F the low seven bits stay unless bits 5 and 6 are both clear.
        { juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")),    "cafi    " },
        { juce::String::charToString (0x20AC),                        ",       " },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bytes);
        Program program;
        program.name = c.name;
        const auto current = program.toSysEx (-1);
        const auto legacy = program.toLegacySysEx (-1);

        for (int i = 0; i < programNameLength; ++i)
        {
            EXPECT_EQ (current[(size_t) (programNameOffset + i)], (juce::uint8) c.bytes[i]) << i;
            EXPECT_EQ (legacy[(size_t) (programNameOffset + i)], (juce::uint8) c.bytes[i]) << i;
        }
    }
}

TEST (Program, CurrentLayoutDecode)
{
    const auto& cat = paramDefs()[(size_t) findParam ("cat")];
    const auto& mix = paramDefs()[(size_t) findParam ("mix")];
    const auto& cut = paramDefs()[(size_t) findParam ("cut")];

    Program source;
    auto message = bytesOf (source.toSysEx (0));
    // Out-of-range bytes are pulled to the nearest limit: 127 falls to the last category, 15, and
    // a mix of 0 rises to 40. The two cut bytes join as 1 * 128 + 127 = 255.
    message[(size_t) cat.sysexOffset] = 127;
    message[(size_t) mix.sysexOffset] = 0;
    message[(size_t) cut.sysexOffset] = 0x01;
    message[(size_t) cut.sysexOffset + 1] = 0x7F;

    // 0x55 is a legal data byte, so the message is still accepted. Encoding afterwards must give
    // zeros at these offsets, which shows that decoding does not carry them along.
    for (int spare : { 58, 59, 160, 166 })
        message[(size_t) spare] = 0x55;

    Program program;
    ASSERT_TRUE (program.fromSysEx (message.data(), (int) message.size()));
    EXPECT_EQ (valueOf (program, "cat"), 15);
    EXPECT_EQ (valueOf (program, "mix"), 40);
    EXPECT_EQ (valueOf (program, "cut"), 255);
    EXPECT_EQ (valueOf (program, "fcv"), 3);    // this layout does not carry it

    for (int spare : { 58, 59, 160, 166 })
        EXPECT_EQ (program.toSysEx (0)[(size_t) spare], 0) << spare;

    // The first program had the INIT value 3 anyway, so a second one starts from 1 to show that
    // decoding keeps the program's own value and does not reset it.
    Program keepsResponse;
    valueOf (keepsResponse, "fcv") = 1;
    ASSERT_TRUE (keepsResponse.fromSysEx (message.data(), (int) message.size()));
    EXPECT_EQ (valueOf (keepsResponse, "fcv"), 1);

    // A program holding too few values must be grown to the full table before decoding writes to
    // it.
    Program shortValues;
    shortValues.values.resize (3);
    ASSERT_TRUE (shortValues.fromSysEx (message.data(), (int) message.size()));
    EXPECT_EQ (shortValues.values.size(), (size_t) numParams);
    EXPECT_EQ (valueOf (shortValues, "cut"), 255);
}

TEST (Program, RejectedBytesLeaveTheProgramAlone)
{
    Program program;
    // The name and the cutoff are moved away from INIT, so that a rejected message which still
    // reset the program would be noticed.
    program.name = "Keep";
    valueOf (program, "cut") = 100;
    const auto before = program.values;

    auto current = bytesOf (program.toSysEx (0));
    auto legacy = program.toLegacySysEx (0);
    auto withStatusByte = current;
    withStatusByte[100] = 0x90;
    auto legacyWithStatusByte = legacy;
    legacyWithStatusByte[programNameOffset] = 0xC1;
    auto wrongPart = current;
    wrongPart[6] = 0;
    auto longer = current;
    // The message now ends in two F7 bytes and is 217 long, so its last byte is right and its size
    // is not.
    longer.push_back (0xF7);

    // fromSysEx is not told which layout to expect, so both sizes are tried with a bad byte. The
    // rows point into the vectors above, which must not be resized from here on.
    const struct Case { const char* what; const juce::uint8* data; int size; } cases[] {
        { "175 bytes",              legacy.data(),                 175 },
        { "217 bytes",              longer.data(),                 (int) longer.size() },
        { "status byte inside",     withStatusByte.data(),         programSysExSize },
        { "status byte in name",    legacyWithStatusByte.data(),   legacyProgramSysExSize },
        { "part byte 0",            wrongPart.data(),              programSysExSize },
        { "nothing",                nullptr,                       programSysExSize },
        { "empty",                  current.data(),                0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (program.fromSysEx (c.data, c.size));
        EXPECT_EQ (program.name, "Keep");
        // One program is used for the whole table, so a value changed by a rejected row would also
        // show up in the rows after it.
        EXPECT_EQ (program.values, before);
    }
}

TEST (Program, LegacyLayoutDecode)
{
    auto message = initBytes();
    message[(size_t) legacyOffset ("fcv")] = 7;     // firmware 2's filter character, out of range
    message[(size_t) legacyOffset ("m3s")] = 36;    // firmware 2's "Lag"
    message[(size_t) legacyOffset ("m3d")] = 27;    // firmware 2's "Release 1"
    message[(size_t) legacyOffset ("knf")] = 46;    // firmware 2's "Lag" assignment
    message[(size_t) legacyOffset ("o1c")] = 127;

    // Whatever the program held before, what firmware 2 lacks comes back at the table defaults.
    Program program;
    program.name = "Other";
    // One above the default is enough to tell a parameter that was reset from one that was
    // skipped.
    for (auto* id : { "mas", "mbd", "mba", "mrp", "asd", "asg", "s01", "kky", "kot", "ksc", "c1", "fch" })
        valueOf (program, id) = 1 + paramDefs()[(size_t) findParam (id)].defaultValue;

    ASSERT_TRUE (program.fromSysEx (message.data(), (int) message.size()));
    EXPECT_EQ (program.name, "INIT");
    EXPECT_EQ (valueOf (program, "fcv"), 3);
    EXPECT_EQ (valueOf (program, "fch"), 0);
    // The choice lists are numbered differently in the two layouts, so the bytes are translated
    // and not copied: source 36 becomes 41, destination 27 becomes 32 and assignment 46 becomes
    // 48.
    EXPECT_EQ (valueOf (program, "m3s"), 41);
    EXPECT_EQ (valueOf (program, "m3d"), 32);
    EXPECT_EQ (valueOf (program, "knf"), 48);
    // The byte 127 is beyond the range and ends at 88, the same value the encoding test further
    // down writes as 76.
    EXPECT_EQ (valueOf (program, "o1c"), 88);

    for (auto* id : { "mas", "mbd", "mba", "mrp", "asd", "asg", "s01", "kky", "kot", "ksc", "c1" })
        EXPECT_EQ (valueOf (program, id), paramDefs()[(size_t) findParam (id)].defaultValue) << id;
}

TEST (Program, LegacyDecodeSwitchesOnModulatedDrive)
{
    // Destination bytes are firmware-2 numbers: 15 is its "Drive", 16 its "Glide".
    const struct Case
    {
        const char* what;
        const char* slot;
        int destination, source, amount, drive;
        // An amount of 128 is the neutral middle, so 140 and 29 modulate upwards and downwards.
        // Drive goes from 0 to 1 only if the slot targets it, has a source and has an amount other
        // than 128. A Drive of 40 is already on and stays as it is. Destinations also move up by
        // one, from 15 to 16 and from 16 to 17.
        int expectedDestination, expectedDrive;
    } cases[] {
        { "slot 2 modulates Drive",     "m2", 15, 5, 140,  0, 16, 1 },
        { "slot 10 modulates Drive",    "m0", 15, 1,  29,  0, 16, 1 },
        { "amount zero",                "m2", 15, 5, 128,  0, 16, 0 },
        { "source off",                 "m2", 15, 0, 140,  0, 16, 0 },
        { "destination Glide",          "m2", 16, 5, 140,  0, 17, 0 },
        { "Drive already on",           "m2", 15, 5, 140, 40, 16, 40 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const juce::String slot (c.slot);
        auto message = initBytes();
        // The joined id is a temporary string, and its character pointer is valid only until the
        // end of the statement. The lookup therefore happens in the same expression.
        message[(size_t) legacyOffset ((slot + "d").toRawUTF8())] = (juce::uint8) c.destination;
        message[(size_t) legacyOffset ((slot + "s").toRawUTF8())] = (juce::uint8) c.source;
        // Amounts are wide values, written by hand here: 140 becomes 1 and 12.
        message[(size_t) legacyOffset ((slot + "a").toRawUTF8())] = (juce::uint8) (c.amount >> 7);
        message[(size_t) legacyOffset ((slot + "a").toRawUTF8()) + 1] = (juce::uint8) (c.amount & 0x7F);
        message[(size_t) legacyOffset ("drv")] = (juce::uint8) c.drive;

        Program program;
        ASSERT_TRUE (program.fromSysEx (message.data(), (int) message.size()));
        EXPECT_EQ (valueOf (program, (slot + "d").toRawUTF8()), c.expectedDestination);
        EXPECT_EQ (valueOf (program, "drv"), c.expectedDrive);
    }
}

TEST (Program, LegacyEncodeConvertsAndClamps)
{
    Program program;
    valueOf (program, "o1c") = 88;
    valueOf (program, "m3s") = 38;      // an Arp source firmware 2 lacks
    valueOf (program, "m4s") = 44;
    valueOf (program, "m3d") = 40;      // "Delay Time", which firmware 2 lacks
    valueOf (program, "en2") = 50;
    valueOf (program, "fcv") = 2;
    valueOf (program, "fch") = 1;       // the firmware-3 filter model has no place here
    valueOf (program, "cut") = 300;

    // Choices that firmware 2 has are renumbered, such as source 44 to 39 and assignment 50 to 48.
    // Those it lacks are written as 0. The cutoff of 300 is limited to 255 first, giving the bytes
    // 0x01 and 0x7F, and not wrapped.
    const auto message = program.toLegacySysEx (-1);
    ASSERT_EQ (message.size(), (size_t) legacyProgramSysExSize);
    EXPECT_TRUE (isProgramSysEx (message.data(), (int) message.size(), legacyProgramSysExSize));
    EXPECT_EQ (message[(size_t) legacyOffset ("o1c")], 76);
    EXPECT_EQ (message[(size_t) legacyOffset ("m3s")], 0);
    EXPECT_EQ (message[(size_t) legacyOffset ("m4s")], 39);
    EXPECT_EQ (message[(size_t) legacyOffset ("m3d")], 0);
    EXPECT_EQ (message[(size_t) legacyOffset ("en2")], 48);
    EXPECT_EQ (message[(size_t) legacyOffset ("fcv")], 2);
    EXPECT_EQ (message[(size_t) legacyOffset ("cut")], 0x01);
    EXPECT_EQ (message[(size_t) legacyOffset ("cut") + 1], 0x7F);

    for (int spare : { 129, 148, 154 })
        EXPECT_EQ (message[(size_t) spare], 0) << spare;
}

TEST (Program, EncodersReadOnlyTheValuesHeld)
{
    // Values the program does not hold are written as the table defaults.
    Program defaults;
    // A fresh Program holds INIT values, which differ from the table defaults in places, such as
    // mix at 67. The reference therefore has to be filled from the table.
    for (size_t i = 0; i < paramDefs().size(); ++i)
        defaults.values[i] = paramDefs()[i].defaultValue;

    Program empty;
    empty.values.clear();
    EXPECT_EQ (empty.toSysEx (1), defaults.toSysEx (1));
    EXPECT_EQ (empty.toLegacySysEx (1), defaults.toLegacySysEx (1));

    Program few;
    few.values.resize (3);
    few.values[0] = 5;
    const auto message = few.toSysEx (-1);
    EXPECT_EQ (message[16], 5);     // category, held
    EXPECT_EQ (message[(size_t) paramDefs()[(size_t) findParam ("cut")].sysexOffset + 1], 0x7F);
    // Index 3 is the first one not held after the resize, so it falls back to the table. An index
    // outside the table, on either side, has no default and gives 0.
    EXPECT_EQ (few.valueAt (3), paramDefs()[3].defaultValue);
    EXPECT_EQ (few.valueAt (-1), 0);
    EXPECT_EQ (few.valueAt (numParams), 0);
}
