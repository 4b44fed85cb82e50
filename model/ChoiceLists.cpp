/*
 * Holds the display texts for named parameter values, one accessor per list. Position is the
 * contract: inserting, removing or reordering a text changes what every later raw value shows, so
 * lists that look alike can't be merged. Most lists are written out in full; the delay time and
 * LFO speed lists append note values to the shared number texts, and the operator source list is
 * cut from the modulation source list. Each list is a function-local static, which C++ initialises
 * once even when threads race for it. Lists hold plain pointers, so whatever they point to must
 * outlive them.
 */
#include "ChoiceList.h"

// Each list is the synth's own display texts in value order: a text's index is the raw value it names.

const ChoiceList& categoryChoices()
{
    static const ChoiceList list { {
        "Bass", "Lead", "Pad", "Keys", "Organ", "Strings", "Brass", "Percussion", "Drone", "Noise", "SFX", "Arp",
        "Misc", "User1", "User2", "User3",
    } };
    return list;
}

const ChoiceList& offOnChoices()
{
    static const ChoiceList list { {
        "Off", "On",
    } };
    return list;
}

// Shape and Tune alternate here, so Shape 2 is 8 and Tune 2 is 9, and Matrix n sits at 35 + n. The
// numbering is separate from modDestinationChoices: Cutoff is 16 here and 13 there.
const ChoiceList& assignChoices()
{
    static const ChoiceList list { {
        "SYSTEM", "Mod Knob", "Tempo", "Volume", "Pan", "Glide", "Shape 1", "Tune 1", "Shape 2", "Tune 2",
        "Shape 3", "Tune 3", "Mix 1", "Mix 2", "Mix 3", "Noise", "Cutoff", "Resonance", "Filter Env", "Filter FM",
        "Drive", "Attack 1", "Decay 1", "Sustain 1", "Release 1", "Attack 2", "Decay 2", "Sustain 2", "Release 2",
        "Attack 3", "Decay 3", "Sustain 3", "Release 3", "LFO 1 Speed", "LFO 2 Speed", "LFO 3 Speed", "Matrix 1",
        "Matrix 2", "Matrix 3", "Matrix 4", "Matrix 5", "Matrix 6", "Matrix 7", "Matrix 8", "Matrix 9", "Matrix 10",
        "Matrix 11", "Matrix 12", "Lag", "Delay Time", "Delay Feedb", "Delay Level", "Rev Decay", "Rev Mod",
        "Rev Level", "Arp Enable", "Arp Latch", "Arp Gate", "Arp Octaves", "Arp Speed",
    } };
    return list;
}

const ChoiceList& osc1AlgoChoices()
{
    static const ChoiceList list { {
        "Sine", "Sine Full", "Sine Half", "Triangle to Pulse", "Triangle to Saw", "Triangle to Square", "Sawtooth",
        "Supersaw 1", "Supersaw 2", "Synced Saw", "Square to Pulse", "Synced Square", "FM Sine", "FM Triangle",
        "FM Sawtooth", "FM Square",
    } };
    return list;
}

// Matches osc1AlgoChoices for values 0 to 11 and then parts from it: 12 is "Wavetable 1" here and
// "FM Sine" there. Using the wrong list would mislabel the upper values without any error.
const ChoiceList& oscAlgoChoices()
{
    static const ChoiceList list { {
        "Sine", "Sine Full", "Sine Half", "Triangle to Pulse", "Triangle to Saw", "Triangle to Square", "Sawtooth",
        "Supersaw 1", "Supersaw 2", "Synced Saw", "Square to Pulse", "Synced Square", "Wavetable 1", "Wavetable 2",
        "Wavetable 3", "Wavetable 4", "Wavetable 5", "Wavetable 6", "Wavetable 7", "Wavetable 8",
    } };
    return list;
}

const ChoiceList& filterTypeChoices()
{
    static const ChoiceList list { {
        "Lowpass 1", "Lowpass 2", "Lowpass 3", "Lowpass 4", "Highpass 2", "Bandpass 2", "Notch", "Phaser",
    } };
    return list;
}

const ChoiceList& filterCharacterChoices()
{
    static const ChoiceList list { {
        "Soft", "Mild", "Hard", "Mean",
    } };
    return list;
}

const ChoiceList& chorusModeChoices()
{
    static const ChoiceList list { {
        "Off", "Type 1", "Type 2", "Type 1+2",
    } };
    return list;
}

const ChoiceList& delayModeChoices()
{
    static const ChoiceList list { {
        "Digital", "Lowpass 1", "Lowpass 2", "Modulated 1", "Modulated 2",
    } };
    return list;
}

// Related shapes aren't always neighbours: "S&H Bipolar" is 4, while "S&H Unipolar" is 17.
const ChoiceList& lfoWaveChoices()
{
    static const ChoiceList list { {
        "Sine", "Triangle", "Sawtooth", "Square", "S&H Bipolar", "Random Bipolar", "Attack A", "Attack B",
        "Attack C", "Decay A", "Decay B", "Decay C", "Attack-Decay A", "Attack-Decay B", "Attack-Decay C",
        "Square 1 > 0", "Square 0 > 1", "S&H Unipolar", "Random Unipolar",
    } };
    return list;
}

const ChoiceList& lfoModeChoices()
{
    static const ChoiceList list { {
        "Voice", "Once", "Key", "Free",
    } };
    return list;
}

// The order matters beyond this list, since operatorSourceChoices copies the first 41 texts, 0
// "Off" to 40 "Arp*Knob". A text inserted before "Lag" would push the last of those out of the
// operators' list.
const ChoiceList& modSourceChoices()
{
    static const ChoiceList list { {
        "Off", "Note", "Note+Bend", "Velocity", "Aftertouch", "Mod Wheel", "Mod Knob", "Pitch Bend", "Random 1",
        "Rnd1*Mod", "Random 2", "Rnd2*Knob", "Env1", "Env1*Vel", "Env2", "Env2*Vel", "Env3", "Env3*Vel", "LFO1",
        "LFO1*Vel", "LFO1*Aft", "LFO1*Wheel", "LFO1*Knob", "LFO1*Env1", "LFO2", "LFO2*Vel", "LFO2*Aft",
        "LFO2*Wheel", "LFO2*Knob", "LFO2*Env2", "LFO3", "LFO3*Vel", "LFO3*Aft", "LFO3*Wheel", "LFO3*Knob",
        "LFO3*Env3", "Arp Seq", "Arp*Vel", "Arp*Aft", "Arp*Wheel", "Arp*Knob", "Lag", "Mult 1", "Mult 2", "Offset",
    } };
    return list;
}

// Each plural follows the three single targets it names, as with "Attacks" at 23 after "Attack 1"
// to "Attack 3" at 20 to 22.
const ChoiceList& modDestinationChoices()
{
    static const ChoiceList list { {
        "Off", "Pitch", "Tune 1", "Tune 2", "Tune 3", "Shape 1", "Shape 2", "Shape 3", "Shapes", "Mix 1", "Mix 2",
        "Mix 3", "Noise", "Cutoff", "Resonance", "Filter FM", "Drive", "Glide", "VCA", "Pan", "Attack 1",
        "Attack 2", "Attack 3", "Attacks", "Decay 1", "Decay 2", "Decay 3", "Decays", "Sustain 1", "Sustain 2",
        "Sustain 3", "Sustains", "Release 1", "Release 2", "Release 3", "Releases", "LFO 1", "LFO 2", "LFO 3",
        "LFOs", "Delay Time", "Delay Feedb", "Delay Level", "Reverb Level", "Arp Gate",
    } };
    return list;
}

const ChoiceList& arpStyleChoices()
{
    static const ChoiceList list { {
        "Up", "3 Up", "Down", "3 Down", "Up/Down", "Random", "As Played",
    } };
    return list;
}

const ChoiceList& arpSpeedChoices()
{
    static const ChoiceList list { {
        "1/1", "1/2", "1/3", "1/4", "1/6", "1/8", "1/12", "1/16", "1/24", "1/32",
    } };
    return list;
}

// The ordinals start at 4, after the special steps, so "1st" is 4 and "6th" is 9.
const ChoiceList& arpStepChoices()
{
    static const ChoiceList list { {
        "Auto", "Off", "Tie", "< -1", "1st", "2nd", "3rd", "4th", "5th", "6th", "> +1", "Chord",
    } };
    return list;
}

const ChoiceList& stepModifierChoices()
{
    static const ChoiceList list { {
        "Low", "Mid", "High", "Rnd",
    } };
    return list;
}

const ChoiceList& voiceModeChoices()
{
    static const ChoiceList list { {
        "Modern", "Vintage", "Mono", "Legato",
    } };
    return list;
}

// The text is not the raw value: 2 shows "3", and 3 shows "6".
const ChoiceList& unisonChoices()
{
    static const ChoiceList list { {
        "Off", "2", "3", "6",
    } };
    return list;
}

const ChoiceList& panSpreadModeChoices()
{
    static const ChoiceList list { {
        "Diffused", "Balanced",
    } };
    return list;
}

// Holds 64 texts, raw values 0 to 63.
const ChoiceList& chordTypeChoices()
{
    static const ChoiceList list { {
        "Off", "Triad", "Triad inv1", "Triad inv2", "Open 1-5-3", "Open 3-1-5", "Open 5-3-1", "Triad + oct",
        "Root-5th-oct", "Power low 5th", "Power doubled", "Root-3rd-oct", "Low oct + 3rd", "Sus2", "Open sus2",
        "Sus4", "Open sus4", "Sus2 + 7th", "Sus9", "Sus4 + 7th", "Sus11", "Sixth", "Sixth inv1", "Sixth no5",
        "Open 1-6-3", "Sixth no3", "6/9 shell", "6/9 no5", "Seventh", "Seventh inv1", "Seventh inv2",
        "Seventh inv3", "Shell 1-3-7", "Open 3-1-7", "Shell 1-5-7", "Open 1-5-7-3", "Open 1-3-7-5", "Drop 2",
        "Drop 3", "Open 3-7-1-5", "Add9 no5", "Add9", "Ninth no5", "Open ninth", "Shell 1-7-9", "Add11",
        "11th shell", "13th shell", "13th no3", "Rootless 9 A", "Rootless 9 B", "Rootless 13 A", "Rootless 13 B",
        "Fourth stack", "4ths + 3rd", "4ths + 9th", "Fifths 4-note", "Cluster 123", "Cluster 1234", "Cluster 1235",
        "Cluster 124", "Cluster 1245", "Cluster 1246", "Open 3-1-4",
    } };
    return list;
}

// The strings are built once by the lambda, and the static vector is const afterwards, so pointers
// into their text stay valid. The pointer vector is new on each call, which lets a caller append
// to it without touching another list.
std::vector<const char*> numberChoices()
{
    // The number texts outlive every list built from them, so the lists can hold plain pointers.
    static const std::vector<juce::String> texts = []
    {
        std::vector<juce::String> result;
        for (int i = 0; i < 128; ++i)
            result.push_back (juce::String (i));
        return result;
    }();

    std::vector<const char*> items;
    for (auto& t : texts)
        items.push_back (t.toRawUTF8());
    return items;
}

// The tail starts at raw value 128, right after "0" to "127". Only the pointers are copied from
// it, so the tail must be made of string literals or other text that lives as long as the list.
static ChoiceList numbersFollowedBy (std::initializer_list<const char*> tail)
{
    auto items = numberChoices();
    items.insert (items.end(), tail);
    return ChoiceList { std::move (items) };
}

// Values 128 to 133 are the note lengths, running from short to long: 128 is "1/16" and 133 is
// "1/4".
const ChoiceList& delayTimeChoices()
{
    static const ChoiceList list = numbersFollowedBy ({
         "1/16", "1/8t", "1/8", "1/4t", "1/8d", "1/4",
    });
    return list;
}

// The 30 note values take 128 to 157 and run from long to short, the reverse of the delay times.
// The same text therefore has another value here: "1/4" is 144, not 133.
const ChoiceList& lfoSpeedChoices()
{
    static const ChoiceList list = numbersFollowedBy ({
         "32/1", "24/1", "16/1", "12/1", "8/1", "6/1", "4/1", "3/1", "2/1", "3/2", "1/1", "2d", "1t", "1/2", "4d",
         "2t", "1/4", "8d", "4t", "1/8", "16d", "8t", "1/16", "32d", "16t", "1/32", "64d", "32t", "1/64", "64t",
    });
    return list;
}

// Calling modSourceChoices builds that list first if needed, so the order in which accessors are
// first used doesn't matter. The end iterator is exclusive: 41 keeps indexes 0 to 40, and a source
// has the same raw value in both lists.
const ChoiceList& operatorSourceChoices()
{
    // The operators take every modulation source up to the arpeggiator ones, not Lag, the multipliers or Offset.
    static const ChoiceList list { { modSourceChoices().items.begin(), modSourceChoices().items.begin() + 41 } };
    return list;
}
