// The library's store: scenes, the image an element shows, rules parsed
// against the image's XMP metadata (written with exempi at test time),
// destinations, and the lists and trees it hands out and takes back.

#include "metadatalib/MetadataStore.h"

#include "metadatalib/NamespaceBlock.h"
#include "metadatalib/RulesXml.h"

#include "support/TempDir.h"
#include "support/metadata/XmpTestImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvia::metadata::CMetadataStore;
using orvia::metadata::StoredRule;
using orvia::metadata::StoredRules;

std::string ImageWithMetadata(const orvia::test::TempDir& dir)
{
    const std::string path = dir.file("tagged.png");
    EXPECT_TRUE(orvia::test::WriteXmpTestImage(path, "Evening News", "Glasgow"));
    return path;
}

const std::string kTitleRules = "<rules><rule type='2' validation='1'><argument value='dc:title'/>"
                                "<argument value='Evening News'/></rule>"
                                "<rule type='1'><argument value='photoshop:City'/><argument value='{G}'/></rule>"
                                "<rule type='6'><argument value='dc:creator'/><argument value='x'/></rule>"
                                "</rules>";

TEST(MetadataStore, RulesAreParsedAgainstTheElementsImage)
{
    orvia::test::TempDir dir;
    CMetadataStore store;
    const int32_t scene = store.AddScene();
    EXPECT_EQ(store.SetMetaData(scene, ImageWithMetadata(dir), "Logo-{1,0}", "Logo"), 1);
    EXPECT_EQ(store.SetRulesXml(scene, "Logo-{1,0}", kTitleRules), 3);

    const StoredRules parsed = store.ParseRules(scene, "Logo-{1,0}");
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[0].type, 2);
    EXPECT_EQ(parsed[0].arguments[0], "Evening News");
    EXPECT_TRUE(parsed[0].validation);
    EXPECT_EQ(parsed[1].arguments[0], "Glasgow");
    EXPECT_EQ(parsed[1].arguments[1], "{G}");
    EXPECT_EQ(parsed[2].type, orvia::metadata::kTagUndefinedRule) << "the image has no creator";
    const StoredRules stored = store.GetRules(scene, "Logo-{1,0}");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2].type, 6);
    EXPECT_EQ(stored[0].arguments[0], "dc:title");
}

TEST(MetadataStore, WithoutAnImageEveryRulesTagIsUndefined)
{
    CMetadataStore store;
    const int32_t scene = store.AddScene();
    store.SetRulesXml(scene, "headline", kTitleRules);
    for (const StoredRule& rule : store.ParseRules(scene, "headline"))
        EXPECT_EQ(rule.type, orvia::metadata::kTagUndefinedRule);
    EXPECT_EQ(store.HandOutNamespaces(scene, "headline"), nullptr);
}

TEST(MetadataStore, ARefusedTextKeepsTheStoredRules)
{
    CMetadataStore store;
    const int32_t scene = store.AddScene();
    ASSERT_EQ(store.SetRulesXml(scene, "k", kTitleRules), 3);
    EXPECT_EQ(store.SetRulesXml(scene, "k", "<rules><rule type='1'>"), orvia::metadata::kAbiRefusedRules);
    EXPECT_EQ(store.GetRules(scene, "k").size(), 3u);
    EXPECT_EQ(store.SetRulesXml(scene, "k", "-1"), 0) << "the stored objects' text for none";
    EXPECT_TRUE(store.GetRules(scene, "k").empty());
}

TEST(MetadataStore, UnknownScenesAndKeysAreRefused)
{
    CMetadataStore store;
    EXPECT_EQ(store.AddScene(), 1);
    EXPECT_EQ(store.AddScene(), 2);
    EXPECT_EQ(store.DeleteScene(1), 0);
    EXPECT_EQ(store.DeleteScene(1), orvia::metadata::kAbiUnknownScene);
    EXPECT_EQ(store.SetMetaData(1, "f", "k", "n"), orvia::metadata::kAbiUnknownScene);
    EXPECT_EQ(store.SetRulesXml(9, "k", kTitleRules), orvia::metadata::kAbiUnknownScene);
    EXPECT_EQ(store.SetRulesXml(2, "", kTitleRules), orvia::metadata::kAbiBadArgument);
    std::string text;
    EXPECT_FALSE(store.GetRulesXml(1, "k", &text));
    ASSERT_TRUE(store.GetRulesXml(2, "nothing", &text));
    StoredRules none = {{1, false, {"a", "b"}}};
    EXPECT_TRUE(orvia::metadata::ReadRulesXml(text, none, nullptr));
    EXPECT_TRUE(none.empty());
}

TEST(MetadataStore, DestinationsAreAddedAndTakenBackByValue)
{
    CMetadataStore store;
    const int32_t scene = store.AddScene();
    EXPECT_EQ(store.AddDestination(scene, "Headline (1)", "{A}", 1026), 1);
    EXPECT_EQ(store.AddDestination(scene, "Strap", "{B}", 24), 2);
    EXPECT_EQ(store.DeleteDestination(scene, "{A}"), 1);
    EXPECT_EQ(store.DeleteDestination(scene, "{A}"), orvia::metadata::kAbiBadArgument);
    ASSERT_EQ(store.GetDestinations(scene).size(), 1u);
    EXPECT_EQ(store.GetDestinations(scene)[0].label, "Strap");
    EXPECT_EQ(store.GetDestinations(scene)[0].kind, 24);
}

TEST(MetadataStore, HandedOutListsGiveTwoArgumentsAndComeBackOnce)
{
    CMetadataStore store;
    const orvia::metadata::AbiRuleList* list = store.HandOutRules({{1, true, {"dc:title"}}, {3, false, {}}});
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 2);
    EXPECT_EQ(list->rules[0].validation, 1);
    ASSERT_EQ(list->rules[0].argumentCount, 2);
    EXPECT_STREQ(list->rules[0].arguments[0], "dc:title");
    EXPECT_STREQ(list->rules[0].arguments[1], "");
    EXPECT_EQ(list->rules[1].argumentCount, 2);
    EXPECT_EQ(store.FreeRules(list), 0);
    EXPECT_EQ(store.FreeRules(list), orvia::metadata::kAbiBadArgument) << "never freed twice";
    EXPECT_EQ(store.HandOutRules({}), nullptr);
}

TEST(MetadataStore, TheNamespaceTreeHoldsTheImagesProperties)
{
    orvia::test::TempDir dir;
    CMetadataStore store;
    const int32_t scene = store.AddScene();
    store.SetMetaData(scene, ImageWithMetadata(dir), "Logo-{1,0}", "Logo");
    const orvia::metadata::AbiNamespaceNode* root = store.HandOutNamespaces(scene, "Logo-{1,0}");
    ASSERT_NE(root, nullptr);
    const orvia::metadata::AbiNamespaceNode* photoshop = nullptr;
    for (uint32_t i = 0; i < root->childCount; ++i) {
        if (std::u16string(root->children[i]->name) == u"photoshop")
            photoshop = root->children[i];
    }
    ASSERT_NE(photoshop, nullptr);
    const std::u16string key = u"photoshop:City";
    const uint32_t hash = orvia::metadata::CNamespaceBlock::Hash(key);
    const orvia::metadata::AbiKeyEntry* entry = photoshop->buckets[hash % photoshop->bucketCount];
    while (entry && key != entry->key)
        entry = entry->next;
    ASSERT_NE(entry, nullptr) << "found in the bucket of its hash";
    EXPECT_EQ(std::u16string(entry->value), u"Glasgow");
    EXPECT_EQ(store.FreeNamespaces(root), 0);
    EXPECT_EQ(store.FreeNamespaces(root), orvia::metadata::kAbiBadArgument);
}

} // namespace
