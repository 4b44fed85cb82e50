#include "ModuleLibrary.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/vsttypes.h>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

/*
    The module as a VST3 host of this platform meets it, with no JUCE in this process: the library loaded, its
    entry function called (ModuleEntry on Linux, InitDll on Windows), GetPluginFactory, then the exit function
    before unloading.
*/

namespace
{
    using FactoryFunction = Steinberg::IPluginFactory* (PLUGIN_API*)();

    constexpr Steinberg::uint32 fourCharCode (const char (&code)[5])
    {
        return (Steinberg::uint32) (unsigned char) code[0] << 24 | (Steinberg::uint32) (unsigned char) code[1] << 16
             | (Steinberg::uint32) (unsigned char) code[2] << 8 | (Steinberg::uint32) (unsigned char) code[3];
    }

    std::string text (const Steinberg::char8* chars)  { return chars; }

    // The SDK's UTF-16 character is char16_t on Linux and wchar_t with MinGW: compared unit by unit either way.
    std::u16string text (const Steinberg::char16* chars)
    {
        std::u16string units;

        for (; *chars != 0; ++chars)
            units += (char16_t) *chars;

        return units;
    }

    // Opening the module in SetUp and closing it in TearDown is the check of the entry points themselves.
    class ModuleTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            module = std::make_unique<ModuleLibrary> (SORVANE_VST3_MODULE);
            ASSERT_TRUE (module->isLoaded()) << module->loadError();

            ASSERT_NE (module->find (ModuleLibrary::entryName), nullptr)
                << "no " << ModuleLibrary::entryName << " export";
            ASSERT_TRUE (module->enter());
            entered = true;

            const auto getFactory = reinterpret_cast<FactoryFunction> (module->find ("GetPluginFactory"));
            ASSERT_NE (getFactory, nullptr) << "no GetPluginFactory export";
            factory = getFactory();
            ASSERT_NE (factory, nullptr);
        }

        void TearDown() override
        {
            if (factory != nullptr)
                factory->release();

            if (entered)
            {
                if (module->find (ModuleLibrary::exitName) != nullptr)
                    EXPECT_TRUE (module->exit());
                else
                    ADD_FAILURE() << "no " << ModuleLibrary::exitName << " export";
            }

            module.reset();
        }

        std::unique_ptr<ModuleLibrary> module;
        bool entered = false;
        Steinberg::IPluginFactory* factory = nullptr;
    };
}

TEST_F (ModuleTest, FactoryNamesTheVendorAndOffersUnicodeClassInfo)
{
    Steinberg::PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);

    EXPECT_EQ (text (info.vendor), "Tavrin");
    EXPECT_EQ (text (info.url), "");
    EXPECT_EQ (text (info.email), "");
    EXPECT_EQ (info.flags, 16);
}

TEST_F (ModuleTest, OffersTheProcessorThenTheControllerUnderTheirClassIds)
{
    struct Case
    {
        const char* category;
        Steinberg::uint32 word2;
    };

    const Case cases[] {
        { "Audio Module Class",         0x9182FAEB },
        { "Component Controller Class", 0x1234ABCD },
    };

    Steinberg::FUnknownPtr<Steinberg::IPluginFactory2> factory2 (factory);
    Steinberg::FUnknownPtr<Steinberg::IPluginFactory3> factory3 (factory);
    ASSERT_TRUE (factory2 && factory3);
    ASSERT_EQ (factory->countClasses(), 2);

    for (int index = 0; index < 2; ++index)
    {
        const auto& expected = cases[index];
        SCOPED_TRACE (expected.category);

        Steinberg::PClassInfo info;
        ASSERT_EQ (factory->getClassInfo (index, &info), Steinberg::kResultOk);

        // The words as the SDK reads a class ID on this platform, and the two codes as characters in the bytes,
        // which is where they stand in every layout.
        const auto id = Steinberg::FUID::fromTUID (info.cid);
        EXPECT_EQ (id.getLong1(), 0xABCDEF01u);
        EXPECT_EQ (id.getLong2(), expected.word2);
        EXPECT_EQ (id.getLong3(), fourCharCode ("Tvrn"));
        EXPECT_EQ (id.getLong4(), fourCharCode ("Srvn"));
        EXPECT_EQ (std::string (info.cid + 8, 8), "TvrnSrvn");

        EXPECT_EQ (info.cardinality, 0x7FFFFFFF);
        EXPECT_EQ (text (info.category), expected.category);
        EXPECT_EQ (text (info.name), "Sorvane");

        Steinberg::PClassInfo2 info2;
        ASSERT_EQ (factory2->getClassInfo2 (index, &info2), Steinberg::kResultOk);

        EXPECT_TRUE (Steinberg::FUID::fromTUID (info2.cid) == id);
        EXPECT_EQ (info2.cardinality, 0x7FFFFFFF);
        EXPECT_EQ (text (info2.category), expected.category);
        EXPECT_EQ (text (info2.name), "Sorvane");
        EXPECT_EQ (info2.classFlags, 2u);  // simple mode supported
        EXPECT_EQ (text (info2.subCategories), "Instrument|Synth");
        EXPECT_EQ (text (info2.vendor), "Tavrin");
        EXPECT_EQ (text (info2.version), "0.8.0");
        EXPECT_EQ (text (info2.sdkVersion), "VST 3.8.0");

        Steinberg::PClassInfoW infoW;
        ASSERT_EQ (factory3->getClassInfoUnicode (index, &infoW), Steinberg::kResultOk);

        EXPECT_TRUE (Steinberg::FUID::fromTUID (infoW.cid) == id);
        EXPECT_EQ (infoW.cardinality, 0x7FFFFFFF);
        EXPECT_EQ (text (infoW.category), expected.category);
        EXPECT_EQ (text (infoW.name), u"Sorvane");
        EXPECT_EQ (infoW.classFlags, 2u);
        EXPECT_EQ (text (infoW.subCategories), "Instrument|Synth");
        EXPECT_EQ (text (infoW.vendor), u"Tavrin");
        EXPECT_EQ (text (infoW.version), u"0.8.0");
        EXPECT_EQ (text (infoW.sdkVersion), u"VST 3.8.0");
    }
}
