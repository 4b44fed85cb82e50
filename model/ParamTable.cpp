/*
 * Holds the table that gives the current parameters their NRPN numbers, message positions, ranges,
 * defaults and value names, together with four choice lists that only its rows use. The table and
 * these lists are built when their functions are first called and then handed out by reference, so
 * callers share one object of each. A row's position is itself a number that other code keeps:
 * findParam returns it and modSlotParams stores it, so inserting or moving a row changes what such
 * a number refers to. Rows with a choice list take their range from that list, the others from
 * their own minimum and maximum.
 */
#include "ParamDef.h"

// Lists that only the current table carries: firmware 2 has none of these parameters.
static const ChoiceList& filterModelChoices()
{
    // Raw 0 reads "MM2" and raw 1 reads "Vintage". The "fch" row uses this list, while the
    // firmware-2 response has a row of its own, "fcv", with filterCharacterChoices(). Both rows
    // carry the short label "Response", so code that needs one of them must go by id. With two
    // names here, rangeMax() gives 1 and clamp() brings a 5 down to 1; the zeros in the row's
    // minimum and maximum columns are not read.
    static const ChoiceList list { {
        "MM2", "Vintage",
    } };
    // The table stores the address of this object, so the list has to live at least as long as the
    // table. A function-local static does: it is created while the table's rows are being built,
    // if not earlier, and so is complete before the table is. Static objects are destroyed in the
    // reverse order of their completion, which means the table goes first and its pointers stay
    // valid for its whole life. The same holds for the three lists below.
    return list;
}

// Serves the "asd" row. These four functions are static, so no other source file can call them. A
// list that the firmware-2 table needs as well has to be declared in a shared header, as the lists
// are that the rows use without a definition here.
static const ChoiceList& seqDestinationChoices()
{
    // A name's position is the raw value, which NRPN 124 and byte 151 of the program message carry
    // for this row. Swapping the two names would leave stored programs and the numbers sent to the
    // synth as they are and change only their meaning on screen: a program holding 0 would then
    // read "Voice". The same goes for inserting a name before the end of a list, which shifts the
    // names of all the values after it.
    static const ChoiceList list { {
        "Program", "Voice",
    } };
    // C++ initialises a local static once, even when several threads make the first call together;
    // the others wait until it is done. That covers this list and the table below, so neither
    // needs a lock of its own, and later calls only read. The cost falls on the first caller:
    // building the table allocates its vector and also builds those lists its rows point to that
    // do not exist yet. A thread that must not wait or allocate should therefore not be the one
    // that calls paramDefs() first.
    return list;
}

// Serves the "asg" row, whose default is 1, so a parameter at its default reads "Bipolar"; the
// rows of the other three lists here default to 0. For a row with choices the default column holds
// a position in the list, not a display value, and must stay below the number of names. Shortening
// or reordering a list therefore means checking the defaults of the rows that use it: "cat" starts
// at position 13, for example, and the three oscillator algorithms at 6.
static const ChoiceList& seqPolarityChoices()
{
    // Raw 0 is "Unipolar" and raw 1 is "Bipolar". valueText() tests the value against the list's
    // size before it asks for a name, so a raw 2 reads as an empty string and is not used as a
    // position. Code that takes names from a list directly should make the same test, or pass the
    // value through clamp() first, as modSourceName does with its own test for modulation sources.
    static const ChoiceList list { {
        "Unipolar", "Bipolar",
    } };
    // The return type has to stay a reference. The row takes the address of the call's result, and
    // C++ does not allow that for a temporary, so a function returning the list by value would not
    // compile there. It also keeps the names in one place however often the function is called.
    return list;
}

// Serves the "kky" row, raw 0 to 11. Values past the end are limited and not wrapped round:
// clamp() turns 12 into 11, which is "B", and not into 0, which is "C". Code that moves the key up
// or down by semitones has to take the remainder by 12 itself before it writes the value.
static const ChoiceList& keyChoices()
{
    // The names rise by semitones from C, so the raw value is the distance above C: 0 is "C", 7 is
    // "G" and 11 is "B". The black keys are written as sharps, so B flat is raw 10 and reads "A#".
    // No octave is included here; that is the separate "kot" row, whose raw 61 to 67 reads as -3
    // to 3 after its display offset of 64 is taken away.
    static const ChoiceList list { {
        "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B",
    } };
    // A list is also what sets the limits of its row. The "kky" row has 0 in both its minimum and
    // maximum columns, and without the pointer to this list rangeMin() and rangeMax() would both
    // give 0, so clamp() would turn every key into "C". Rows that pass nullptr, such as "kot",
    // need real limits in those two columns instead.
    return list;
}

// Serves the "ksc" row, raw 0 to 20. Both this row and "kky" default to 0, so a program made of
// defaults is set to C Ionian, which is C major. The two values are independent: changing the key
// leaves the scale's position as it is, since the names here describe a pattern of steps and no
// root note.
static const ChoiceList& scaleChoices()
{
    // The 21 names form three groups of seven: the modes of the major scale at 0 to 6, of melodic
    // minor at 7 to 13 and of harmonic minor at 14 to 20, each group in order of the degree it
    // starts on. Dividing the raw value by 7 gives the group, and the remainder gives the degree
    // counted from 0. For 17 that is group 2, remainder 3: the fourth mode of harmonic minor,
    // "Dorian #4". A name put in or taken out within a group would break this pattern for the
    // names after it.
    static const ChoiceList list { {
        "Ionian", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Aeolian", "Locrian", "Melodic minor", "Dorian b2",
        "Lydian aug", "Lydian dom", "Mixolydian b6", "Locrian #2", "Altered", "Harmonic minor", "Locrian nat6",
        "Ionian aug", "Dorian #4", "Phrygian dom", "Lydian #2", "Super Loc bb7",
    } };
    // A name added at the end raises the row's upper limit without a change to the row, because
    // rangeMax() is the count minus 1; 21 names give 20. A row that is not wide has a single 7-bit
    // byte in the message, so its list can hold at most 128 names, raw 0 to 127. A longer list
    // needs a wide row, as "xdt" is: its default of 129 alone would not fit in seven bits.
    return list;
}

// Columns: id, NRPN, offset in the 216-byte program message, wide, short label, long name, min, max,
// display offset, default, choices. The order is the order of host parameters, program values and saved state.
const std::vector<ParamDef>& paramDefs()
{
    // Numbers and offsets rise together. The offset is the NRPN number plus 7, and plus one more
    // for each wide row before it, since a wide value takes two bytes: "bpm" has 18 and 25, "vde"
    // after it 19 and 27, and "c7", after all 20 wide rows, 187 and 214. A cutoff of 255 is stored
    // as 1 and 127 in bytes 51 and 52. Numbers 48, 49, 133 and 139 have no row, nor do their bytes
    // 58, 59, 160 and 166; closing such a gap would misplace the rows after it.
    static const std::vector<ParamDef> table {
        { "cat",    9,   16, false, "Category",        "Layer category",                            0,   0,    0,  13, &categoryChoices() },
        { "knf",   10,   17, false, "F Knob",          "Layer pot 1 assignment",                    0,   0,    0,   0, &assignChoices() },
        { "knq",   11,   18, false, "Q Knob",          "Layer pot 2 assignment",                    0,   0,    0,   0, &assignChoices() },
        { "knm",   12,   19, false, "M Knob",          "Layer pot 3 assignment",                    0,   0,    0,   0, &assignChoices() },
        { "en1",   13,   20, false, "Enc 1",           "Layer encoder 1 assignment",                0,   0,    0,   0, &assignChoices() },
        { "en2",   14,   21, false, "Enc 2",           "Layer encoder 2 assignment",                0,   0,    0,   0, &assignChoices() },
        { "en3",   15,   22, false, "Enc 3",           "Layer encoder 3 assignment",                0,   0,    0,   0, &assignChoices() },
        { "en4",   16,   23, false, "Enc 4",           "Layer encoder 4 assignment",                0,   0,    0,   0, &assignChoices() },
        { "mix",   17,   24, false, "Mix",             "Layer master volume",                      40,  88,   64,  64, nullptr },
        { "bpm",   18,   25, true,  "Tempo",           "Layer tempo",                               0, 255,  -40,  80, nullptr },
        { "vde",   19,   27, false, "Vc Det",          "Voice detune",                              0, 127,    0,  24, nullptr },
        { "ode",   20,   28, false, "Osc Det",         "Oscillator detune",                         0, 127,    0,  24, nullptr },
        { "psp",   21,   29, false, "Spread",          "Voice pan spread",                          0, 127,    0,  24, nullptr },
        { "gld",   22,   30, false, "Time",            "Voice glide",                               0, 127,    0,   0, nullptr },
        { "bdo",   23,   31, false, "Down",            "Voice pitch bend range down",              52,  64,   64,  62, nullptr },
        { "bup",   24,   32, false, "Up",              "Voice pitch bend range up",                 0,  12,    0,   2, nullptr },
        { "vcs",   25,   33, false, "Vel",             "Envelope 1 VCA velocity sensitivity",       0, 127,    0,   0, nullptr },
        { "fes",   26,   34, false, "Env Vel",         "Envelope 2 filter velocity sensitivity",    0, 127,    0,   0, nullptr },
        { "o1a",   27,   35, false, "Algo",            "Oscillator 1 algorithm",                    0,   0,    0,   6, &osc1AlgoChoices() },
        { "o1s",   28,   36, false, "Shape",           "Oscillator 1 shape",                        0, 127,    0,   0, nullptr },
        { "o1c",   29,   37, false, "Coarse",          "Oscillator 1 tune",                        40,  88,   64,  64, nullptr },
        { "o1f",   30,   38, false, "Fine",            "Oscillator 1 fine tune",                   39,  89,   64,  64, nullptr },
        { "o2a",   31,   39, false, "Algo",            "Oscillator 2 algorithm",                    0,   0,    0,   6, &oscAlgoChoices() },
        { "o2s",   32,   40, false, "Shape",           "Oscillator 2 shape",                        0, 127,    0,   0, nullptr },
        { "o2c",   33,   41, false, "Coarse",          "Oscillator 2 tune",                        40,  88,   64,  64, nullptr },
        { "o2f",   34,   42, false, "Fine",            "Oscillator 2 fine tune",                   39,  89,   64,  64, nullptr },
        { "o3a",   35,   43, false, "Algo",            "Oscillator 3 algorithm",                    0,   0,    0,   6, &oscAlgoChoices() },
        { "o3s",   36,   44, false, "Shape",           "Oscillator 3 shape",                        0, 127,    0,   0, nullptr },
        { "o3c",   37,   45, false, "Coarse",          "Oscillator 3 tune",                        40,  88,   64,  64, nullptr },
        { "o3f",   38,   46, false, "Fine",            "Oscillator 3 fine tune",                   39,  89,   64,  64, nullptr },
        { "mx1",   39,   47, false, "Mix",             "Mixer oscillator 1",                        0, 127,    0, 127, nullptr },
        { "mx2",   40,   48, false, "Mix",             "Mixer oscillator 2",                        0, 127,    0,   0, nullptr },
        { "mx3",   41,   49, false, "Mix",             "Mixer oscillator 3",                        0, 127,    0,   0, nullptr },
        { "nze",   42,   50, false, "Noise",           "Mixer noise",                               0, 127,    0,   0, nullptr },
        { "cut",   43,   51, true,  "Cutoff",          "Filter frequency",                          0, 255,    0, 255, nullptr },
        { "res",   44,   53, false, "Reso",            "Filter resonance",                          0, 127,    0,   0, nullptr },
        { "fen",   45,   54, true,  "Env",             "Filter envelope 2",                        29, 227,  128, 128, nullptr },
        { "fkb",   46,   56, false, "Keyb",            "Filter tracking",                           0, 100,    0,   0, nullptr },
        { "ffm",   47,   57, false, "FM",              "Filter FM",                                 0, 127,    0,   0, nullptr },
        { "drv",   50,   60, false, "Drive",           "Voice drive",                               0, 127,    0,   0, nullptr },
        { "e1a",   51,   61, false, "Attack",          "Envelope 1 attack",                         0, 127,    0,   0, nullptr },
        { "e1d",   52,   62, false, "Decay",           "Envelope 1 decay",                          0, 127,    0,   0, nullptr },
        { "e1s",   53,   63, false, "Sustain",         "Envelope 1 sustain",                        0, 127,    0, 127, nullptr },
        { "e1r",   54,   64, false, "Release",         "Envelope 1 release",                        0, 127,    0,   0, nullptr },
        { "e2a",   55,   65, false, "Attack",          "Envelope 2 attack",                         0, 127,    0,   0, nullptr },
        { "e2d",   56,   66, false, "Decay",           "Envelope 2 decay",                          0, 127,    0,   0, nullptr },
        { "e2s",   57,   67, false, "Sustain",         "Envelope 2 sustain",                        0, 127,    0, 127, nullptr },
        { "e2r",   58,   68, false, "Release",         "Envelope 2 release",                        0, 127,    0,   0, nullptr },
        { "e3a",   59,   69, false, "Attack",          "Envelope 3 attack",                         0, 127,    0,   0, nullptr },
        { "e3d",   60,   70, false, "Decay",           "Envelope 3 decay",                          0, 127,    0,   0, nullptr },
        { "e3s",   61,   71, false, "Sustain",         "Envelope 3 sustain",                        0, 127,    0, 127, nullptr },
        { "e3r",   62,   72, false, "Release",         "Envelope 3 release",                        0, 127,    0,   0, nullptr },
        { "l1w",   63,   73, false, "Wave",            "LFO 1 wave",                                0,   0,    0,   0, &lfoWaveChoices() },
        { "l1m",   64,   74, false, "Mode",            "LFO 1 mode",                                0,   0,    0,   0, &lfoModeChoices() },
        { "l1s",   65,   75, true,  "Speed",           "LFO 1 speed",                               0,   0,    0,  48, &lfoSpeedChoices() },
        { "l2w",   66,   77, false, "Wave",            "LFO 2 wave",                                0,   0,    0,   0, &lfoWaveChoices() },
        { "l2m",   67,   78, false, "Mode",            "LFO 2 mode",                                0,   0,    0,   0, &lfoModeChoices() },
        { "l2s",   68,   79, true,  "Speed",           "LFO 2 speed",                               0,   0,    0,  48, &lfoSpeedChoices() },
        { "l3w",   69,   81, false, "Wave",            "LFO 3 wave",                                0,   0,    0,   0, &lfoWaveChoices() },
        { "l3m",   70,   82, false, "Mode",            "LFO 3 mode",                                0,   0,    0,   0, &lfoModeChoices() },
        { "l3s",   71,   83, true,  "Speed",           "LFO 3 speed",                               0,   0,    0,  48, &lfoSpeedChoices() },
        { "m1s",   72,   85, false, "Source",          "Modulation slot 1 source",                  0,   0,    0,   0, &modSourceChoices() },
        { "m1d",   73,   86, false, "Dest",            "Modulation slot 1 destination",             0,   0,    0,   0, &modDestinationChoices() },
        { "m2s",   74,   87, false, "Source",          "Modulation slot 2 source",                  0,   0,    0,   0, &modSourceChoices() },
        { "m2d",   75,   88, false, "Dest",            "Modulation slot 2 destination",             0,   0,    0,   0, &modDestinationChoices() },
        { "m3s",   76,   89, false, "Source",          "Modulation slot 3 source",                  0,   0,    0,   0, &modSourceChoices() },
        { "m3d",   77,   90, false, "Dest",            "Modulation slot 3 destination",             0,   0,    0,   0, &modDestinationChoices() },
        { "m4s",   78,   91, false, "Source",          "Modulation slot 4 source",                  0,   0,    0,   0, &modSourceChoices() },
        { "m4d",   79,   92, false, "Dest",            "Modulation slot 4 destination",             0,   0,    0,   0, &modDestinationChoices() },
        { "m5s",   80,   93, false, "Source",          "Modulation slot 5 source",                  0,   0,    0,   0, &modSourceChoices() },
        { "m5d",   81,   94, false, "Dest",            "Modulation slot 5 destination",             0,   0,    0,   0, &modDestinationChoices() },
        { "m6s",   82,   95, false, "Source",          "Modulation slot 6 source",                  0,   0,    0,   0, &modSourceChoices() },
        { "m6d",   83,   96, false, "Dest",            "Modulation slot 6 destination",             0,   0,    0,   0, &modDestinationChoices() },
        { "m7s",   84,   97, false, "Source",          "Modulation slot 7 source",                  0,   0,    0,   0, &modSourceChoices() },
        { "m7d",   85,   98, false, "Dest",            "Modulation slot 7 destination",             0,   0,    0,   0, &modDestinationChoices() },
        { "m8s",   86,   99, false, "Source",          "Modulation slot 8 source",                  0,   0,    0,   0, &modSourceChoices() },
        { "m8d",   87,  100, false, "Dest",            "Modulation slot 8 destination",             0,   0,    0,   0, &modDestinationChoices() },
        { "m9s",   88,  101, false, "Source",          "Modulation slot 9 source",                  0,   0,    0,   0, &modSourceChoices() },
        { "m9d",   89,  102, false, "Dest",            "Modulation slot 9 destination",             0,   0,    0,   0, &modDestinationChoices() },
        { "m0s",   90,  103, false, "Source",          "Modulation slot 10 source",                 0,   0,    0,   0, &modSourceChoices() },
        { "m0d",   91,  104, false, "Dest",            "Modulation slot 10 destination",            0,   0,    0,   0, &modDestinationChoices() },
        { "mas",   92,  105, false, "Source",          "Modulation slot 11 source",                 0,   0,    0,   0, &modSourceChoices() },
        { "mad",   93,  106, false, "Dest",            "Modulation slot 11 destination",            0,   0,    0,   0, &modDestinationChoices() },
        { "mbs",   94,  107, false, "Source",          "Modulation slot 12 source",                 0,   0,    0,   0, &modSourceChoices() },
        { "mbd",   95,  108, false, "Dest",            "Modulation slot 12 destination",            0,   0,    0,   0, &modDestinationChoices() },
        { "m1a",   96,  109, true,  "Amount",          "Modulation slot 1 amount",                 29, 227,  128, 128, nullptr },
        { "m2a",   97,  111, true,  "Amount",          "Modulation slot 2 amount",                 29, 227,  128, 128, nullptr },
        { "m3a",   98,  113, true,  "Amount",          "Modulation slot 3 amount",                 29, 227,  128, 128, nullptr },
        { "m4a",   99,  115, true,  "Amount",          "Modulation slot 4 amount",                 29, 227,  128, 128, nullptr },
        { "m5a",  100,  117, true,  "Amount",          "Modulation slot 5 amount",                 29, 227,  128, 128, nullptr },
        { "m6a",  101,  119, true,  "Amount",          "Modulation slot 6 amount",                 29, 227,  128, 128, nullptr },
        { "m7a",  102,  121, true,  "Amount",          "Modulation slot 7 amount",                 29, 227,  128, 128, nullptr },
        { "m8a",  103,  123, true,  "Amount",          "Modulation slot 8 amount",                 29, 227,  128, 128, nullptr },
        { "m9a",  104,  125, true,  "Amount",          "Modulation slot 9 amount",                 29, 227,  128, 128, nullptr },
        { "m0a",  105,  127, true,  "Amount",          "Modulation slot 10 amount",                29, 227,  128, 128, nullptr },
        { "maa",  106,  129, true,  "Amount",          "Modulation slot 11 amount",                29, 227,  128, 128, nullptr },
        { "mba",  107,  131, true,  "Amount",          "Modulation slot 12 amount",                29, 227,  128, 128, nullptr },
        { "t1a",  108,  133, false, "Mult 1 Source A", "Multiplier A 1",                            0,   0,    0,   0, &operatorSourceChoices() },
        { "t1b",  109,  134, false, "Mult 1 Source B", "Multiplier B 1",                            0,   0,    0,   0, &operatorSourceChoices() },
        { "t2a",  110,  135, false, "Mult 2 Source A", "Multiplier A 2",                            0,   0,    0,   0, &operatorSourceChoices() },
        { "t2b",  111,  136, false, "Mult 2 Source B", "Multiplier B 2",                            0,   0,    0,   0, &operatorSourceChoices() },
        { "g1s",  112,  137, false, "Lag Source",      "Lag source 1",                              0,   0,    0,   0, &operatorSourceChoices() },
        { "g1a",  113,  138, false, "Time",            "Lag amount 1",                              0, 127,    0,   0, nullptr },
        { "mrp",  114,  139, false, "Morph",           "Morph knob",                                0, 127,    0,   0, nullptr },
        { "xdf",  115,  140, false, "Feedb",           "Delay feedback",                            0, 127,    0,  32, nullptr },
        { "xdl",  116,  141, false, "Send",            "Delay level",                               0, 127,    0,   0, nullptr },
        { "xrt",  117,  142, false, "Decay",           "Reverb decay",                              0, 127,    0,  48, nullptr },
        { "xrm",  118,  143, false, "Mod",             "Reverb modulation",                         0, 127,    0,  36, nullptr },
        { "xrl",  119,  144, false, "Send",            "Reverb level",                              0, 127,    0,   0, nullptr },
        { "xeq",  120,  145, true,  "EQ",              "Insert effect EQ",                         29, 227,  128, 128, nullptr },
        { "xdt",  121,  147, true,  "Time",            "Delay time",                                0,   0,    0, 129, &delayTimeChoices() },
        { "ast",  122,  149, false, "Style",           "Arpeggiator type",                          0,   0,    0,   0, &arpStyleChoices() },
        { "asp",  123,  150, false, "Speed",           "Arpeggiator speed",                         0,   0,    0,   0, &arpSpeedChoices() },
        { "asd",  124,  151, false, "Seq Mod",         "Arpeggiator step sequence destination",     0,   0,    0,   0, &seqDestinationChoices() },
        { "asg",  125,  152, false, "Seq Polarity",    "Arpeggiator step sequence polarity",        0,   0,    0,   1, &seqPolarityChoices() },
        { "agl",  126,  153, false, "Gate",            "Arpeggiator gate",                          0, 127,    0,  64, nullptr },
        { "vmo",  127,  154, false, "Assign Mode",     "Voice mode",                                0,   0,    0,   0, &voiceModeChoices() },
        { "vun",  128,  155, false, "Unison",          "Voice unison",                              0,   0,    0,   0, &unisonChoices() },
        { "psm",  129,  156, false, "Spread",          "Pan mode",                                  0,   0,    0,   0, &panSpreadModeChoices() },
        { "e1x",  130,  157, false, "Reset to Zero",   "Envelope 1 reset",                          0,   0,    0,   0, &offOnChoices() },
        { "e2x",  131,  158, false, "Reset to Zero",   "Envelope 2 reset",                          0,   0,    0,   0, &offOnChoices() },
        { "e3x",  132,  159, false, "Reset to Zero",   "Envelope 3 reset",                          0,   0,    0,   0, &offOnChoices() },
        { "osx",  134,  161, false, "Phase Reset",     "Oscillator phase reset",                    0,   0,    0,   0, &offOnChoices() },
        { "fty",  135,  162, false, "Type",            "Filter algorithm",                          0,   0,    0,   0, &filterTypeChoices() },
        { "fch",  136,  163, false, "Response",        "Filter character",                          0,   0,    0,   0, &filterModelChoices() },
        { "xch",  137,  164, false, "Mode",            "Insert effect chorus",                      0,   0,    0,   0, &chorusModeChoices() },
        { "xdm",  138,  165, false, "Mode",            "Delay type",                                0,   0,    0,   0, &delayModeChoices() },
        { "aen",  140,  167, false, "Enable",          "Arpeggiator enabled",                       0,   0,    0,   0, &offOnChoices() },
        { "ala",  141,  168, false, "Latch",           "Arpeggiator latch",                         0,   0,    0,   0, &offOnChoices() },
        { "aos",  142,  169, false, "Octs",            "Arpeggiator octave",                        0,   3,    0,   0, nullptr },
        { "ale",  143,  170, false, "Length",          "Arpeggiator pattern length",                0,  15,   -1,  15, nullptr },
        { "a01",  144,  171, false, "1",               "Arpeggiator pattern step 1",                0,   0,    0,   0, &arpStepChoices() },
        { "a02",  145,  172, false, "2",               "Arpeggiator pattern step 2",                0,   0,    0,   0, &arpStepChoices() },
        { "a03",  146,  173, false, "3",               "Arpeggiator pattern step 3",                0,   0,    0,   0, &arpStepChoices() },
        { "a04",  147,  174, false, "4",               "Arpeggiator pattern step 4",                0,   0,    0,   0, &arpStepChoices() },
        { "a05",  148,  175, false, "5",               "Arpeggiator pattern step 5",                0,   0,    0,   0, &arpStepChoices() },
        { "a06",  149,  176, false, "6",               "Arpeggiator pattern step 6",                0,   0,    0,   0, &arpStepChoices() },
        { "a07",  150,  177, false, "7",               "Arpeggiator pattern step 7",                0,   0,    0,   0, &arpStepChoices() },
        { "a08",  151,  178, false, "8",               "Arpeggiator pattern step 8",                0,   0,    0,   0, &arpStepChoices() },
        { "a09",  152,  179, false, "9",               "Arpeggiator pattern step 9",                0,   0,    0,   0, &arpStepChoices() },
        { "a10",  153,  180, false, "10",              "Arpeggiator pattern step 10",               0,   0,    0,   0, &arpStepChoices() },
        { "a11",  154,  181, false, "11",              "Arpeggiator pattern step 11",               0,   0,    0,   0, &arpStepChoices() },
        { "a12",  155,  182, false, "12",              "Arpeggiator pattern step 12",               0,   0,    0,   0, &arpStepChoices() },
        { "a13",  156,  183, false, "13",              "Arpeggiator pattern step 13",               0,   0,    0,   0, &arpStepChoices() },
        { "a14",  157,  184, false, "14",              "Arpeggiator pattern step 14",               0,   0,    0,   0, &arpStepChoices() },
        { "a15",  158,  185, false, "15",              "Arpeggiator pattern step 15",               0,   0,    0,   0, &arpStepChoices() },
        { "a16",  159,  186, false, "16",              "Arpeggiator pattern step 16",               0,   0,    0,   0, &arpStepChoices() },
        { "s01",  160,  187, false, "1",               "Arpeggiator pattern step modifier 1",       0,   0,    0,   1, &stepModifierChoices() },
        { "s02",  161,  188, false, "2",               "Arpeggiator pattern step modifier 2",       0,   0,    0,   1, &stepModifierChoices() },
        { "s03",  162,  189, false, "3",               "Arpeggiator pattern step modifier 3",       0,   0,    0,   1, &stepModifierChoices() },
        { "s04",  163,  190, false, "4",               "Arpeggiator pattern step modifier 4",       0,   0,    0,   1, &stepModifierChoices() },
        { "s05",  164,  191, false, "5",               "Arpeggiator pattern step modifier 5",       0,   0,    0,   1, &stepModifierChoices() },
        { "s06",  165,  192, false, "6",               "Arpeggiator pattern step modifier 6",       0,   0,    0,   1, &stepModifierChoices() },
        { "s07",  166,  193, false, "7",               "Arpeggiator pattern step modifier 7",       0,   0,    0,   1, &stepModifierChoices() },
        { "s08",  167,  194, false, "8",               "Arpeggiator pattern step modifier 8",       0,   0,    0,   1, &stepModifierChoices() },
        { "s09",  168,  195, false, "9",               "Arpeggiator pattern step modifier 9",       0,   0,    0,   1, &stepModifierChoices() },
        { "s10",  169,  196, false, "10",              "Arpeggiator pattern step modifier 10",      0,   0,    0,   1, &stepModifierChoices() },
        { "s11",  170,  197, false, "11",              "Arpeggiator pattern step modifier 11",      0,   0,    0,   1, &stepModifierChoices() },
        { "s12",  171,  198, false, "12",              "Arpeggiator pattern step modifier 12",      0,   0,    0,   1, &stepModifierChoices() },
        { "s13",  172,  199, false, "13",              "Arpeggiator pattern step modifier 13",      0,   0,    0,   1, &stepModifierChoices() },
        { "s14",  173,  200, false, "14",              "Arpeggiator pattern step modifier 14",      0,   0,    0,   1, &stepModifierChoices() },
        { "s15",  174,  201, false, "15",              "Arpeggiator pattern step modifier 15",      0,   0,    0,   1, &stepModifierChoices() },
        { "s16",  175,  202, false, "16",              "Arpeggiator pattern step modifier 16",      0,   0,    0,   1, &stepModifierChoices() },
        { "kmi",  176,  203, false, "MIDI In",         "Keyboard MIDI input",                       0,   0,    0,   0, &offOnChoices() },
        { "kky",  177,  204, false, "Key",             "Keyboard key",                              0,   0,    0,   0, &keyChoices() },
        { "kce",  178,  205, false, "Chord Expand",    "Keyboard chord expand",                     0,   0,    0,   0, &offOnChoices() },
        { "kot",  179,  206, false, "Octave",          "Keyboard octave",                          61,  67,   64,  64, nullptr },
        { "ksc",  180,  207, false, "Scale",           "Keyboard scale",                            0,   0,    0,   0, &scaleChoices() },
        { "c1",   181,  208, false, "Degree 1",        "Chord type 1",                              0,   0,    0,   0, &chordTypeChoices() },
        { "c2",   182,  209, false, "Degree 2",        "Chord type 2",                              0,   0,    0,   0, &chordTypeChoices() },
        { "c3",   183,  210, false, "Degree 3",        "Chord type 3",                              0,   0,    0,   0, &chordTypeChoices() },
        { "c4",   184,  211, false, "Degree 4",        "Chord type 4",                              0,   0,    0,   0, &chordTypeChoices() },
        { "c5",   185,  212, false, "Degree 5",        "Chord type 5",                              0,   0,    0,   0, &chordTypeChoices() },
        { "c6",   186,  213, false, "Degree 6",        "Chord type 6",                              0,   0,    0,   0, &chordTypeChoices() },
        { "c7",   187,  214, false, "Degree 7",        "Chord type 7",                              0,   0,    0,   0, &chordTypeChoices() },
        { "fcv",   -1,   -1, false, "Response",        "Filter response (firmware 2)",              0,   0,    0,   0, &filterCharacterChoices() },
    };
    // The number of rows must equal numParams, the size of the array that buildLegacyParamMap
    // returns in this order. "fcv" is the last of the 176, at index 175, so the rows before it
    // keep the positions they would have without it. Its two -1 entries mean that the synth never
    // receives it under this table and that the 216-byte message does not carry it. Minimum,
    // maximum and default are raw values, before the display offset is taken away: "bdo" starts at
    // 62 and reads -2, and "ale" starts at 15 with an offset of -1 and reads 16.
    return table;
}
