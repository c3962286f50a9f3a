// The rules text of an element: what is written reads back as it was, and a
// text the reader refuses leaves the rules it was given untouched.

#include "metadatalib/RulesXml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvia::metadata::ReadRulesXml;
using orvia::metadata::StoredRule;
using orvia::metadata::StoredRules;
using orvia::metadata::WriteRulesXml;

const StoredRules kSampleRules = {
    {2, true, {"dc:title", "Evening News"}},
    {1, false, {"photoshop:City", "{6B29FC40-CA47-1067-B31D-00DD010662DA}"}},
    {10, false, {"dc:rights", "  <A & B>, 'C' \"D\", Pr\u00e9sentateur"}},
};

TEST(RulesXml, WrittenRulesReadBackUnchanged)
{
    const std::string text = WriteRulesXml(kSampleRules);
    EXPECT_NE(text.find("<rules>"), std::string::npos);
    StoredRules read;
    std::string error;
    ASSERT_TRUE(ReadRulesXml(text, read, &error)) << error << "\n" << text;
    EXPECT_EQ(read, kSampleRules);
}

TEST(RulesXml, NoRulesIsAnEmptyListAndEmptyRulesWriteARoot)
{
    for (const std::string text : {"", "-1", "<rules/>"}) {
        StoredRules rules = kSampleRules;
        EXPECT_TRUE(ReadRulesXml(text, rules, nullptr)) << text;
        EXPECT_TRUE(rules.empty()) << text;
    }
    StoredRules read = kSampleRules;
    EXPECT_TRUE(ReadRulesXml(WriteRulesXml({}), read, nullptr));
    EXPECT_TRUE(read.empty());
}

struct RefusedText
{
    const char* what;
    std::string text;
};

std::string Nested(int depth)
{
    std::string text = "<rules><rule type='1'>";
    for (int i = 0; i < depth; ++i)
        text += "<argument value='x'>";
    for (int i = 0; i < depth; ++i)
        text += "</argument>";
    return text + "</rule></rules>";
}

std::string ManyRules(size_t count)
{
    std::string text = "<rules>";
    for (size_t i = 0; i < count; ++i)
        text += "<rule type='1'/>";
    return text + "</rules>";
}

TEST(RulesXml, RefusedTextsLeaveTheRules)
{
    const RefusedText cases[] = {
        {"not XML", "rules"},
        {"unclosed", "<rules><rule type='1'>"},
        {"mismatched end", "<rules></rule>"},
        {"another root", "<scene><rule type='1'/></scene>"},
        {"a rule without type", "<rules><rule/></rules>"},
        {"an unknown type", "<rules><rule type='11'/></rules>"},
        {"a type with trailing text", "<rules><rule type='2x'/></rules>"},
        {"a stranger among the rules", "<rules><rule type='1'/><image/></rules>"},
        {"a stranger in a rule", "<rules><rule type='1'><tag/></rule></rules>"},
        {"arguments nested", Nested(3)},
        {"nested thousands deep", Nested(5000)},
        {"too many rules", ManyRules(orvia::metadata::kMaxStoredRules + 1)},
        {"too long", "<rules>" + std::string(orvia::metadata::kMaxRulesXmlBytes, ' ') + "</rules>"},
        {"an argument too long",
         "<rules><rule type='1'><argument value='" + std::string(orvia::metadata::kMaxArgumentBytes + 1, 'a') +
             "'/></rule></rules>"},
    };
    for (const RefusedText& refused : cases) {
        StoredRules rules = kSampleRules;
        std::string error;
        EXPECT_FALSE(ReadRulesXml(refused.text, rules, &error)) << refused.what;
        EXPECT_FALSE(error.empty()) << refused.what;
        EXPECT_EQ(rules, kSampleRules) << refused.what;
    }
}

TEST(RulesXml, TheLimitsThemselvesAreRead)
{
    StoredRules rules;
    ASSERT_TRUE(ReadRulesXml(ManyRules(orvia::metadata::kMaxStoredRules), rules, nullptr));
    EXPECT_EQ(rules.size(), orvia::metadata::kMaxStoredRules);
}

} // namespace
