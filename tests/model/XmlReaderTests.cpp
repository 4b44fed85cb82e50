#include "XmlReader.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    struct FirstAttribute final : public XmlReader::Listener
    {
        void elementStarted (int, const char*, const char** attributes) override
        {
            if (value.empty() && attributes[0] != nullptr)
                value = attributes[1];
        }

        std::string value;
    };
} // namespace

// JUCE wrote UTF-8 under whatever declaration and read every text as UTF-8: a text read by a declaration's
// encoding would come out as other characters, or not at all.
TEST (XmlReader, ReadsEveryTextAsUtf8WhateverItsDeclarationSays)
{
    const char* declarations[] {
        "",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
        "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>",
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>",
    };

    for (const std::string declaration : declarations)
    {
        SCOPED_TRACE (declaration);
        const auto text = declaration + "<Sorvane name=\"Caf\xc3\xa9\"/>";

        FirstAttribute listener;
        EXPECT_EQ (XmlReader::read (text.data(), text.size(), 2, listener), XmlReader::Outcome::read);
        EXPECT_EQ (listener.value, "Caf\xc3\xa9");
    }
}
