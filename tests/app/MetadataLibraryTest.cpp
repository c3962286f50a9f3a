// The metadata browser bridge: every wrapper answers -1024 without the
// library, only a full path is loaded, and a loaded library's entry points
// are reached (one of them missing still answers -1024), with the scene
// lines on "Automation".

#include "app/MetadataLibrary.h"

#include "app/MetadataRuleLibrary.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/XmpRuleLibrary.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvia::CMetadataLibrary;

// The fake library the build puts beside the test programs.
std::string FakeLibraryPath()
{
    return orvia::test::buildDir() + "/tests/liborvia_test_metadata.so";
}

TEST(MetadataLibrary, WithoutTheLibraryEveryWrapperAnswersMissing)
{
    orvia::test::LogCapture log;
    CMetadataLibrary library;
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.AddScene(), CMetadataLibrary::kMissing);
    EXPECT_EQ(library.DeleteScene(3), CMetadataLibrary::kMissing);
    EXPECT_EQ(library.SetMetaData(1, 2, 3, 4), CMetadataLibrary::kMissing);
    EXPECT_EQ(library.AddDestination(1, 2, 3, 4), CMetadataLibrary::kMissing);
    EXPECT_EQ(library.SetRulesDialog(1, 2), CMetadataLibrary::kMissing);
    EXPECT_EQ(library.DeleteDestination(1, 2), CMetadataLibrary::kMissing);
    EXPECT_EQ(library.ParseRules(1, 2, 3), CMetadataLibrary::kMissing);
    EXPECT_EQ(library.GetRules(1, 2, 3), CMetadataLibrary::kMissing);
    EXPECT_EQ(library.FreeRules(1), CMetadataLibrary::kMissing);
    EXPECT_EQ(library.GetRulesXml(1, 2), QStringLiteral("-1024"));
    EXPECT_EQ(library.SetRulesXml(1, 2, QStringLiteral("<rules/>"), 4), CMetadataLibrary::kMissing);
    EXPECT_EQ(library.GetAllNamespaces(1, 2, 3), CMetadataLibrary::kMissing);
    EXPECT_EQ(library.FreeNamespace(1), CMetadataLibrary::kMissing);
    const auto lines = log.LevelLines("Automation");
    ASSERT_EQ(lines.size(), 1u) << "the deletion is not logged without the library";
    EXPECT_EQ(lines[0].first, 7);
    EXPECT_NE(lines[0].second.find("Added XMP scene -1024"), std::string::npos);
}

TEST(MetadataLibrary, OnlyAFullPathIsLoaded)
{
    CMetadataLibrary library;
    EXPECT_FALSE(library.Load("liborvia-metadata.so")) << "never searched for on the loader's path";
    EXPECT_FALSE(library.Load(""));
    EXPECT_FALSE(library.Load("/nowhere/liborvia-metadata.so"));
    EXPECT_FALSE(library.IsLoaded());
}

TEST(MetadataLibrary, ALoadedLibrarysEntryPointsAreReached)
{
    orvia::test::LogCapture log;
    CMetadataLibrary library;
    ASSERT_TRUE(library.Load(FakeLibraryPath()));
    EXPECT_EQ(library.GetEntryPointCount(), 12);
    EXPECT_EQ(library.AddScene(), 1);
    EXPECT_EQ(library.AddScene(), 2);
    EXPECT_EQ(library.DeleteScene(1), 0);
    EXPECT_EQ(library.SetMetaData(1, 2, 3, 4), 10);
    EXPECT_EQ(library.AddDestination(1, 1, 1, 1), 4);
    const QString rules = QStringLiteral("<rules name=\"Pr\u00e9sentateur\"/>");
    EXPECT_EQ(library.SetRulesXml(0, 0, rules, 0), rules.toUtf8().size());
    EXPECT_EQ(library.GetRulesXml(0, 0), rules);
    EXPECT_EQ(library.FreeNamespace(1), CMetadataLibrary::kMissing) << "an entry point the library lacks";
    EXPECT_EQ(log.Count("Automation", "Added XMP scene 1"), 1u);
    EXPECT_EQ(log.Count("Automation", "Deleting XMP scene 1"), 1u);

    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.GetEntryPointCount(), 0);
    EXPECT_EQ(library.AddScene(), CMetadataLibrary::kMissing);
}

TEST(MetadataLibrary, ScenesRegisterAndReadTheirRulesThroughTheLibrary)
{
    orvia::test::LogCapture log;
    CMetadataLibrary library;
    ASSERT_TRUE(library.Load(FakeLibraryPath()));
    orvia::CMetadataRuleLibrary rules(library);
    orvia::ScopedService<orvia::IXmpRuleLibrary> service(&rules);
    int32_t number = 0;
    {
        CSceneGraph scene{false};
        number = scene.GetMetadataSceneNumber();
        EXPECT_GT(number, 0) << "a scene registers as it is made";
        EXPECT_EQ(log.Count("Automation", "Added XMP scene " + std::to_string(number)), 1u) << "logged once";

        orvia::XmpRuleArray parsed;
        ASSERT_EQ(rules.ParseRules(number, QStringLiteral("headline"), parsed), 1);
        ASSERT_EQ(parsed.size(), 2u);
        ASSERT_NE(parsed[0], nullptr);
        EXPECT_EQ(parsed[0]->type, orvia::CRule::kSameAsString);
        EXPECT_TRUE(parsed[0]->validation);
        EXPECT_EQ(parsed[0]->arguments, (QStringList{QStringLiteral("Evening News"), QStringLiteral("Evening News")}));
        EXPECT_EQ(parsed[1]->type, orvia::CRule::kTagUndefined);
        EXPECT_EQ(parsed[1]->arguments, (QStringList{QStringLiteral("dc:creator"), QString()}));
        orvia::XmpRuleArray stored;
        ASSERT_EQ(rules.GetRules(number, QStringLiteral("headline"), stored), 1);
        EXPECT_EQ(stored[0]->arguments.front(), QStringLiteral("dc:title"));
        EXPECT_EQ(rules.ParseRules(number, QStringLiteral("other"), parsed), 0);
        EXPECT_TRUE(parsed.empty());
    }
    EXPECT_EQ(log.Count("Automation", "Deleting XMP scene " + std::to_string(number)), 1u);
    library.Unload();
    orvia::XmpRuleArray none;
    EXPECT_EQ(rules.ParseRules(number, QStringLiteral("headline"), none), CMetadataLibrary::kMissing);
    EXPECT_EQ(rules.AddScene(), CMetadataLibrary::kMissing);
}

} // namespace
