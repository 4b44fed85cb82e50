#pragma once

#include <juce_core/juce_core.h>

#include <string>

/**
    JUCE writes a character that XML can't hold (a control character such as U+0001, which a program name from the
    synth may contain; U+FFFE) as a numeric reference all the same, and read it back; expat refuses the whole
    document. So such a reference goes to expat as a mark it reads as plain text, U+E000 followed by "#", the
    character's decimal number and ";", and the mark becomes the character again in what expat read.

    A U+E000 already in the text, raw or as a reference, is written as a mark too: every U+E000 expat reads is then
    a mark, and a text comes out as JUCE read it.
*/
namespace XmlCharacterMarks
{
    /** UTF-8 XML text with each reference to a character XML can't hold, and each U+E000, written as a mark.
        Everything else stays as it is, a reference cut short or to a number past U+10FFFF among it. */
    std::string markUnholdableReferences (const char* text, size_t size);

    /** Whether markUnholdableReferences would change anything: most texts need no mark, and the copy costs
        megabytes. */
    bool needsMarks (const char* text, size_t size);

    /** An attribute value expat read from marked text, with each mark turned back into its character. */
    juce::String unmark (const char* value);
} // namespace XmlCharacterMarks
