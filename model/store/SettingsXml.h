#pragma once

#include "SettingsFile.h"
#include "XmlReader.h"

/** Reads the values of a settings file in JUCE's XML form, UTF-8: a PROPERTIES element holding VALUE elements with
    a name and a val attribute. An earlier JUCE kept a value that looked like XML as the VALUE's first child
    instead; it reads back as that child's XML text, as JUCE reads it. References to characters XML can't hold,
    which JUCE writes, read as JUCE reads them. Anything but a PROPERTIES root is malformed. */
XmlReader::Outcome readSettingsXml (const void* data, size_t size, SettingsValues& values);

/** The values in JUCE's XML form, every value in a val attribute, escaped as JUCE escapes it. */
juce::MemoryBlock settingsXmlBytes (const SettingsValues& values);
