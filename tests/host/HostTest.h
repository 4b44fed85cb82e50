#pragma once

#include "ParamDef.h"
#include "TestHost.h"

#include <gtest/gtest.h>

/** The name a DAW shows for a table entry's parameter of a part: "A Layer category". */
inline juce::String hostName (int part, const ParamDef& def)
{
    return juce::String (part == 0 ? "A " : "B ") + juce::String (juce::CharPointer_UTF8 (def.name));
}

/** A test that starts with a freshly loaded and prepared plug-in instance. */
class HostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        host = TestHost::load (error);
        ASSERT_NE (host, nullptr) << error;
    }

    std::unique_ptr<TestHost> host;
};
