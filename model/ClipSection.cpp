/*
 * Holds the fixed table that says which parameters are copied together, and looks a section up by
 * its key. Clipboards are built from the same table: defaultClipboards() makes one set of slots
 * per key, and a slot keeps bare values without ids, so a value is tied to its parameter only by
 * its position in an instance's list. The table is made on the first call and is constant
 * afterwards, so callers share it by reference.
 */
#include "ClipSection.h"

// Columns: key, title, then one list of parameter ids per instance. Sections may overlap ("delay" and
// "reverb" are parts of "fx", "matrices" is every "matrix" instance at once). The LFO lists run wave, speed,
// mode, which is not the parameter table's order.
const std::vector<ClipSection>& clipSections()
{
    // Reordering or inserting ids changes what values already saved mean: in "osc" the third value
    // belongs to "o1c", "o2c" or "o3c", whichever instance it is pasted to. Renaming a key loses
    // its saved slots, because applyClipboardsJson skips keys it doesn't find in the map. In the
    // matrix lists "m0", "ma" and "mb" stand tenth, eleventh and twelfth.
    static const std::vector<ClipSection> sections {
        { "voice", "Voice", { { "vde", "ode", "gld", "bdo", "bup", "osx", "vmo", "vun" } } },
        { "osc", "Oscillator", { { "o1a", "o1s", "o1c", "o1f", "mx1" },
                                 { "o2a", "o2s", "o2c", "o2f", "mx2" },
                                 { "o3a", "o3s", "o3c", "o3f", "mx3" } } },
        { "filter", "Filter (excl. Mix)", { { "cut", "res", "fen", "fkb", "ffm", "fty", "fch" } } },
        { "fx", "Effects", { { "xdm", "xdt", "xdf", "xdl", "xrt", "xrm", "xrl", "psp", "psm", "xch" } } },
        { "delay", "Delay", { { "xdm", "xdt", "xdf", "xdl" } } },
        { "reverb", "Reverb", { { "xrt", "xrm", "xrl" } } },
        { "matrix", "Matrix", { { "m1s", "m1d", "m1a" }, { "m2s", "m2d", "m2a" }, { "m3s", "m3d", "m3a" },
                                { "m4s", "m4d", "m4a" }, { "m5s", "m5d", "m5a" }, { "m6s", "m6d", "m6a" },
                                { "m7s", "m7d", "m7a" }, { "m8s", "m8d", "m8a" }, { "m9s", "m9d", "m9a" },
                                { "m0s", "m0d", "m0a" }, { "mas", "mad", "maa" }, { "mbs", "mbd", "mba" } } },
        { "matrices", "Matrices 1-12", { { "m1s", "m1d", "m1a", "m2s", "m2d", "m2a", "m3s", "m3d", "m3a",
                                           "m4s", "m4d", "m4a", "m5s", "m5d", "m5a", "m6s", "m6d", "m6a",
                                           "m7s", "m7d", "m7a", "m8s", "m8d", "m8a", "m9s", "m9d", "m9a",
                                           "m0s", "m0d", "m0a", "mas", "mad", "maa", "mbs", "mbd", "mba" } } },
        { "knobs", "Knobs", { { "knf", "knq", "knm", "en1", "en2", "en3", "en4" } } },
        { "env", "Envelope", { { "e1a", "e1d", "e1s", "e1r", "e1x" },
                               { "e2a", "e2d", "e2s", "e2r", "e2x" },
                               { "e3a", "e3d", "e3s", "e3r", "e3x" } } },
        { "lfo", "LFO", { { "l1w", "l1s", "l1m" }, { "l2w", "l2s", "l2m" }, { "l3w", "l3s", "l3m" } } },
        { "ops", "Operators", { { "g1s", "g1a", "t1a", "t1b", "t2a", "t2b" } } },
        { "arp", "Arpeggiator", { { "aen", "ala", "aos", "ale", "ast", "agl", "asp", "asd", "asg",
                                    "a01", "a02", "a03", "a04", "a05", "a06", "a07", "a08",
                                    "a09", "a10", "a11", "a12", "a13", "a14", "a15", "a16",
                                    "s01", "s02", "s03", "s04", "s05", "s06", "s07", "s08",
                                    "s09", "s10", "s11", "s12", "s13", "s14", "s15", "s16" } } },
        { "keyboard", "Keyboard", { { "kmi", "kky", "kce", "kot", "ksc",
                                      "c1", "c2", "c3", "c4", "c5", "c6", "c7" } } },
    };

    return sections;
}

// The pointer leads into the static table, so it stays valid after the call and the caller must
// not delete it. An empty key matches no section.
const ClipSection* findClipSection (const juce::String& key)
{
    for (const auto& section : clipSections())
        if (key == section.key)
            return &section;

    return nullptr;
}
