// The scene's XMP rules: the rule operations, the run over an element's
// rules with its error messages and validation stop, and the deferral that
// makes each waiting element's rules run once.

#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/XmpRuleOperations.h"
#include "scene/node/Node.h"
#include "scene/ports/XmpRuleLibrary.h"
#include "scene/ports/XmpRuleRoles.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using orvia::CRule;
using Ops = CXmpRuleOperations;

const QString kTitle = QStringLiteral("{11111111-0000-0000-0000-000000000001}");
const QString kTemplate = QStringLiteral("{11111111-0000-0000-0000-000000000002}");
const QString kImage = QStringLiteral("{11111111-0000-0000-0000-000000000003}");

CRule Rule(int32_t type, QStringList arguments, bool validation = false)
{
    CRule rule;
    rule.type = type;
    rule.arguments = std::move(arguments);
    rule.validation = validation;
    return rule;
}

// An element that rules push to and compare with, found by its GUID.
class TextTarget : public orvia::test::TestPrimitive, public orvia::IXmpTargetRole
{
public:
    TextTarget(const QString& guid, Kind kind, QString text)
        : TestPrimitive(orvia::ptype::Image2D), text(std::move(text)), m_kind(kind)
    {
        SetPropertyKey(guid);
    }
    Kind GetXmpTargetKind(const QString&) const override { return m_kind; }
    QString GetXmpText(const QString&) const override { return text; }
    void SetXmpText(const QString&, const QString& value) override
    {
        text = value;
        ++pushes;
    }
    QString GetXmpElementName(const QString&) const override { return QStringLiteral("element"); }

    QString text;
    int pushes = 0;

private:
    Kind m_kind;
};

// Rules by element, parsed and stored; notes the order of the runs.
class FakeLibrary : public orvia::IXmpRuleLibrary
{
public:
    int32_t AddScene() override { return 7; }
    void DeleteScene(int32_t number) override { deleted.push_back(number); }
    int32_t ParseRules(int32_t scene, const QString& guid, orvia::XmpRuleArray& rules) override
    {
        EXPECT_EQ(scene, 7);
        parsedFor.push_back(guid);
        return Fill(parsed, guid, rules);
    }
    int32_t GetRules(int32_t, const QString& guid, orvia::XmpRuleArray& rules) override
    {
        return Fill(stored, guid, rules);
    }
    int32_t SetMetaData(int32_t, const QString&, const QString&, const QString&) override { return 1; }
    int32_t SetRulesXml(int32_t, const QString&, const QString&) override { return 0; }
    int32_t AddDestination(int32_t, const QString&, const QString&, int32_t) override { return 1; }
    int32_t SetRulesDialog(int32_t, const QString&) override { return 1; }
    QString GetRulesXml(int32_t, const QString&) override { return QString(); }
    int32_t DeleteDestination(int32_t, const QString&) override { return 0; }

    std::map<QString, std::vector<CRule>> parsed;
    std::map<QString, std::vector<CRule>> stored;
    std::vector<QString> parsedFor;
    std::vector<int32_t> deleted;

private:
    static int32_t Fill(const std::map<QString, std::vector<CRule>>& from, const QString& guid,
                        orvia::XmpRuleArray& rules)
    {
        const auto found = from.find(guid);
        if (found == from.end() || found->second.empty()) {
            return 0;
        }
        for (const CRule& rule : found->second) {
            rules.push_back(std::make_unique<CRule>(rule));
        }
        return 1;
    }
};

class SceneXmpRules : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene = std::make_unique<CSceneGraph>(false);
        m_scene->SetDefaultFrameBuffer(&m_output);
        m_title = Add(new TextTarget(kTitle, orvia::IXmpTargetRole::Kind::kRowBased, QStringLiteral("Evening News")));
        m_template = Add(new TextTarget(kTemplate, orvia::IXmpTargetRole::Kind::kTemplate, QStringLiteral("Sport")));
    }
    void TearDown() override
    {
        m_scene->SetDefaultFrameBuffer(nullptr);
        m_scene.reset();
        SceneTest::TearDown();
    }
    TextTarget* Add(TextTarget* target)
    {
        auto* node = new CNode(target, m_scene.get(), true);
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        return target;
    }

    FakeLibrary m_library;
    orvia::ScopedService<orvia::IXmpRuleLibrary> m_libraryService{&m_library};
    orvia::test::FakeSceneOutput m_output;
    std::unique_ptr<CSceneGraph> m_scene;
    TextTarget* m_title = nullptr;
    TextTarget* m_template = nullptr;
};

TEST(XmpRuleOperations, StringsAndListsCompareExactly)
{
    struct Case
    {
        const char* what;
        CRule rule;
        bool success;
        int32_t reason;
    };
    const Case cases[] = {
        {"same", Rule(CRule::kSameAsString, {"abc", "abc"}), true, Ops::kOk},
        {"same is case-sensitive", Rule(CRule::kSameAsString, {"abc", "ABC"}), false, Ops::kTagNotString},
        {"not same", Rule(CRule::kNotSameAsString, {"abc", "abc"}), false, Ops::kTagIsString},
        {"contains", Rule(CRule::kContainsString, {"abcdef", "cd"}), true, Ops::kOk},
        {"contains not", Rule(CRule::kContainsString, {"abcdef", "CD"}), false, Ops::kStringNotInTag},
        {"doesn't contain", Rule(CRule::kNotContainsString, {"abcdef", "cd"}), false, Ops::kStringInTag},
        {"one of, empty items dropped", Rule(CRule::kIsOneOf, {"b", "a,,b"}), true, Ops::kOk},
        {"one of, empty value", Rule(CRule::kIsOneOf, {"", "a,,b"}), false, Ops::kNoneMatched},
        {"one of, case-sensitive", Rule(CRule::kIsOneOf, {"A", "a,b"}), false, Ops::kNoneMatched},
        {"one of, no trimming", Rule(CRule::kIsOneOf, {"b", "a, b"}), false, Ops::kNoneMatched},
        {"an unknown type is not run", Rule(42, {"x"}), true, Ops::kOk},
    };
    CSceneGraph scene(false);
    Ops operations(scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t reason = -1;
        EXPECT_EQ(operations.Run(c.rule, &reason), c.success);
        EXPECT_EQ(reason, c.reason);
    }
    int32_t reason = 0;
    EXPECT_THROW(operations.Run(Rule(CRule::kSameAsString, {"only one"}), &reason), std::invalid_argument);
    EXPECT_STREQ(Ops::ReasonText(13), "Value specified in tag couldn't be matched to any possible string");
    EXPECT_STREQ(Ops::ReasonText(99), "Internal Error");
    EXPECT_STREQ(Ops::TypeDisplayName(CRule::kNotContainsTemplate), "Doesn't contain contents of template");
}

TEST_F(SceneXmpRules, TemplateComparisonsReadTheDestination)
{
    struct Case
    {
        const char* what;
        CRule rule;
        bool success;
        int32_t reason;
    };
    const QString missing = QStringLiteral("{99999999-0000-0000-0000-000000000000}");
    const Case cases[] = {
        {"equals", Rule(CRule::kSameAsTemplate, {"Evening News", kTitle}), true, Ops::kOk},
        {"equals, braces added", Rule(CRule::kSameAsTemplate, {"Sport", kTemplate.mid(1, 36)}), true, Ops::kOk},
        {"differs", Rule(CRule::kSameAsTemplate, {"Morning", kTitle}), false, Ops::kTagNotTemplate},
        {"not equals, equal", Rule(CRule::kNotSameAsTemplate, {"Sport", kTemplate}), false, Ops::kTagIsTemplate},
        {"not equals, differs", Rule(CRule::kNotSameAsTemplate, {"Golf", kTemplate}), true, Ops::kOk},
        {"not equals, missing", Rule(CRule::kNotSameAsTemplate, {"Golf", missing}), false, Ops::kObjectNotFound},
        {"contains", Rule(CRule::kContainsTemplate, {"News", kTitle}), true, Ops::kOk},
        {"contains not", Rule(CRule::kContainsTemplate, {"news", kTitle}), false, Ops::kStringNotInTemplate},
        {"doesn't contain", Rule(CRule::kNotContainsTemplate, {"News", kTitle}), false, Ops::kStringInTemplate},
        {"doesn't contain, missing", Rule(CRule::kNotContainsTemplate, {"x", missing}), false, Ops::kObjectNotFound},
    };
    Ops operations(*m_scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t reason = -1;
        EXPECT_EQ(operations.Run(c.rule, &reason), c.success);
        EXPECT_EQ(reason, c.reason);
    }
}

TEST_F(SceneXmpRules, PushRespectsValuesFromOtherSources)
{
    Ops operations(*m_scene);
    int32_t reason = -1;
    EXPECT_TRUE(operations.XmpDataPush(QStringLiteral("Late News"), kTitle, &reason));
    EXPECT_EQ(reason, Ops::kOk);
    EXPECT_EQ(m_title->text, QStringLiteral("Late News"));

    // Updated by another source: the push is skipped and counts as success.
    m_scene->QueueName(kTitle);
    EXPECT_TRUE(operations.XmpDataPush(QStringLiteral("Other"), kTitle, &reason));
    EXPECT_EQ(reason, Ops::kUpdatedElsewhere);
    EXPECT_EQ(m_title->text, QStringLiteral("Late News"));

    // A push into a template takes the element out of the queue.
    m_scene->QueueName(kTemplate);
    const QString bare = kTemplate.mid(1, 36);
    EXPECT_TRUE(operations.XmpDataPush(QStringLiteral("Tennis"), bare, &reason));
    EXPECT_EQ(m_template->text, QStringLiteral("Tennis"));
    EXPECT_FALSE(m_scene->IsNameQueued(kTemplate));

    // No destination, or one that takes no text.
    Add(new TextTarget(kImage, orvia::IXmpTargetRole::Kind::kNone, {}));
    EXPECT_FALSE(operations.XmpDataPush(QStringLiteral("x"), kImage, &reason));
    EXPECT_EQ(reason, Ops::kObjectNotFound);
    EXPECT_FALSE(operations.XmpDataPush(QStringLiteral("x"), QStringLiteral("{nobody}"), &reason));
    EXPECT_EQ(reason, Ops::kObjectNotFound);
}

TEST_F(SceneXmpRules, PlainFailuresLeaveMessagesAndTheRunGoesOn)
{
    m_library.parsed[kImage] = {
        Rule(CRule::kSameAsString, {"a", "b"}),
        Rule(CRule::kTagUndefined, {"", ""}),
        Rule(CRule::kIsOneOf, {"x", "y,z"}),
        Rule(CRule::kPush, {"Pushed", kTitle}),
    };
    EXPECT_TRUE(m_scene->ExecuteXMPRules(kImage));
    EXPECT_EQ(m_title->text, QStringLiteral("Pushed")) << "the rule after the failures ran";
    ASSERT_EQ(m_output.errorMessages.size(), 3u);
    EXPECT_TRUE(m_output.errorMessages[0].isEmpty()) << "the message is cleared first";
    EXPECT_EQ(m_output.errorMessages[1],
              QStringLiteral("XMP Rule #1 failed: Value specified in tag does not match string specified"));
    EXPECT_EQ(m_output.errorMessages[2], QStringLiteral(
        "XMP Rule #3 failed: Value specified in tag couldn't be matched to any possible string"));
}

TEST_F(SceneXmpRules, ValidationFailureStopsWithItsReport)
{
    orvia::PromptCollector prompts;
    m_library.parsed[kImage] = {
        Rule(CRule::kSameAsTemplate, {"Morning", kTitle}, true),
        Rule(CRule::kPush, {"Never", kTitle}),
    };
    m_library.stored[kImage] = {
        Rule(CRule::kSameAsTemplate, {"photoshop:Headline", kTitle}, true),
        Rule(CRule::kPush, {"dc:title", kTitle}),
    };
    EXPECT_FALSE(m_scene->ExecuteXMPRules(kImage));
    EXPECT_EQ(m_title->pushes, 0) << "later rules are not run";
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records().front().text,
              QStringLiteral("XMP Validation failed.\nRule Type: Is the same as template\n"
                             "Tag: Headline, Namespace: photoshop\n"
                             "Reason: Value specified in tag does not match string in template"));

    // Without the stored form the report cannot name the rule.
    m_library.stored.clear();
    EXPECT_FALSE(m_scene->ExecuteXMPRules(kImage));
    ASSERT_EQ(prompts.Count(), 2u);
    EXPECT_EQ(prompts.Records().back().text, QStringLiteral("XMP Validation failed for unknown reasons"));

    // An element another source updated fails only with a message.
    m_scene->QueueName(kImage);
    EXPECT_TRUE(m_scene->ExecuteXMPRules(kImage));
    EXPECT_EQ(prompts.Count(), 2u);
    EXPECT_EQ(m_output.errorMessages.back(), QStringLiteral(
        "Node updated fails validation rule #1: Value specified in tag does not match string in template"));
}

TEST_F(SceneXmpRules, UndefinedTagFailsOnlyAValidationRule)
{
    orvia::PromptCollector prompts;
    m_library.parsed[kImage] = {Rule(CRule::kTagUndefined, {"", ""}, true), Rule(CRule::kPush, {"v", kTitle})};
    m_library.stored[kImage] = {Rule(CRule::kSameAsString, {"exif:Model", "x"}, true)};
    EXPECT_FALSE(m_scene->ExecuteXMPRules(kImage));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_NE(prompts.Records().front().text.indexOf(
                  QStringLiteral("Reason: Rule uses a tag that is not defined in this image")), -1);
    EXPECT_EQ(m_title->pushes, 0);
}

TEST_F(SceneXmpRules, NothingRunsWithoutOutputGuidRulesOrLibrary)
{
    m_library.parsed[kImage] = {Rule(CRule::kPush, {"v", kTitle})};
    EXPECT_FALSE(m_scene->ExecuteXMPRules(QString())) << "empty GUID";
    EXPECT_FALSE(m_scene->ExecuteXMPRules(kTitle)) << "no rules for the element";
    m_scene->SetDefaultFrameBuffer(nullptr);
    EXPECT_FALSE(m_scene->ExecuteXMPRules(kImage)) << "no output";
    m_scene->SetDefaultFrameBuffer(&m_output);
    {
        orvia::ScopedService<orvia::IXmpRuleLibrary> noLibrary(nullptr);
        EXPECT_FALSE(m_scene->ExecuteXMPRules(kImage)) << "no library";
        EXPECT_EQ(m_title->pushes, 0);
    }
    EXPECT_EQ(m_scene->GetMetadataSceneNumber(), 7);
    // A scene built while no library is published has the missing number.
    orvia::ScopedService<orvia::IXmpRuleLibrary> noLibrary(nullptr);
    CSceneGraph unregistered(false);
    EXPECT_EQ(unregistered.GetMetadataSceneNumber(), orvia::kXmpLibraryMissing);
}

TEST_F(SceneXmpRules, DeferralQueuesEachElementOnceAndRunsInOrder)
{
    const QString second = QStringLiteral("{22222222-0000-0000-0000-000000000000}");
    m_library.parsed[kImage] = {Rule(CRule::kPush, {"first", kTitle})};
    m_library.parsed[second] = {Rule(CRule::kPush, {"second", kTitle})};
    m_scene->DeferXMPRules(true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(m_scene->ExecuteXMPRules(kImage));
    }
    EXPECT_TRUE(m_scene->ExecuteXMPRules(second));
    EXPECT_EQ(m_scene->GetDeferredXMPRules(), (QStringList{kImage, second}));
    EXPECT_TRUE(m_library.parsedFor.empty()) << "nothing runs while deferred";

    m_scene->DeferXMPRules(false);
    EXPECT_EQ(m_library.parsedFor, (std::vector<QString>{kImage, second}));
    EXPECT_EQ(m_title->text, QStringLiteral("second"));
    EXPECT_TRUE(m_scene->GetDeferredXMPRules().isEmpty());
    EXPECT_FALSE(m_scene->IsXMPRuleDeferral());

    // Ending a deferral with nothing waiting runs nothing.
    m_scene->DeferXMPRules(false);
    EXPECT_EQ(m_library.parsedFor.size(), 2u);
}

TEST_F(SceneXmpRules, AClearDropsTheWaitingRulesAndEndsTheDeferral)
{
    m_library.parsed[kImage] = {Rule(CRule::kPush, {"first", kTitle})};
    m_scene->DeferXMPRules(true);
    EXPECT_TRUE(m_scene->ExecuteXMPRules(kImage));
    m_scene->Clear(CSceneGraph::kClearFlagged);
    EXPECT_TRUE(m_scene->GetDeferredXMPRules().isEmpty());
    EXPECT_FALSE(m_scene->IsXMPRuleDeferral());
    m_scene->DeferXMPRules(false);
    EXPECT_TRUE(m_library.parsedFor.empty()) << "the dropped rules never run";
}

} // namespace
