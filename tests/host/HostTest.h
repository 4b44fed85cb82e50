#pragma once

#include "TestHost.h"

#include <gtest/gtest.h>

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
