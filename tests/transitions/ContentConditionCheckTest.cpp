// The content condition's evaluation over real scenes: a lower third (a text
// window with two template fields) and a logo image, compared by template
// text, by object identifier, by file path, and changed between two scenes;
// and the auto-hide path a primitive takes with it.

#include "ConditionScene.h"
#include "transitions/ConditionText.h"
#include "transitions/TransitionConditionContent.h"

#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/StudioPrimitive.h"
#include "models3d/primitive/WavefrontPrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvia::conditions;
using orvia::test::ConditionScene;

struct Settings
{
    const char* names;
    const char* content;
    int32_t kind = kMatchExact;
    bool anything = false;
    bool nothing = false;
};

CTransitionConditionContent MakeCondition(const Settings& s, int32_t contentType = 0)
{
    CTransitionConditionContent condition;
    condition.SetNames(s.names);
    condition.SetContent(QString::fromUtf8(s.content));
    condition.SetCompareFunctionType(s.kind);
    condition.SetMatchAnything(s.anything);
    condition.SetMatchNothing(s.nothing);
    condition.SetContentType(contentType);
    condition.SetCheckScenesInternal(true);
    return condition;
}

TEST(ConditionText, TokensFieldsAndComparisons)
{
    EXPECT_EQ(SplitNameTokens(QStringLiteral("a,,b , c")), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(SplitNameTokens(QStringLiteral(" ,Title{Lower}")), (QStringList{"", "Title{Lower}"}));
    EXPECT_TRUE(SplitNameTokens(QString()).isEmpty());

    QStringList fields;
    QString node;
    EXPECT_TRUE(ParseTemplateEntry(QStringLiteral(" Title { Lower third } "), &fields, &node));
    EXPECT_EQ(node, QStringLiteral("Lower third"));
    EXPECT_EQ(fields, QStringList{"Title"});
    EXPECT_FALSE(ParseTemplateEntry(QStringLiteral("Plain"), &fields, &node));
    EXPECT_EQ(fields.size(), 1);

    const struct
    {
        int32_t kind;
        const char* pattern;
        const char* text;
        bool expected;
    } cases[] = {
        {kMatchExact, " Breaking ", "breaking", true},   {kMatchExact, "Break", "Breaking", false},
        {kMatchBeginsWith, "BRE", "Breaking", true},     {kMatchEndsWith, "KING", "Breaking", true},
        {kMatchEndsWith, "Bre", "Breaking", false},      {kMatchContains, "eaK", "Breaking", true},
        {kMatchContains, "", "anything", true},          {kMatchDoesNotContain, "xyz", "Breaking", true},
        {kMatchDoesNotContain, "", "anything", false},   {kMatchDoesNotContain, "reak", "Breaking", false},
        {7, "Breaking", "Breaking", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(MatchKindName(c.kind)) + " " + c.pattern + " / " + c.text);
        EXPECT_EQ(CompareWideStrings(c.kind, QString::fromUtf8(c.pattern), QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(ContentCondition, TemplateContentOfNamedFields)
{
    ConditionScene lower(QStringLiteral("Breaking news"), QString());
    const struct
    {
        Settings settings;
        bool expected;
    } cases[] = {
        {{"Headline{Lower third}", "breaking NEWS"}, true},
        {{"Headline{Lower third}", "Weather"}, false},
        {{"Headline{Another node}", "Breaking news"}, false},
        {{"Headline{Lower third}", "Break", kMatchBeginsWith}, true},
        {{"Headline{Lower third}", "", kMatchContains}, true},
        {{"Headline{Lower third}", "", kMatchDoesNotContain}, false},
        // No names examine every node, but no key names a field of the window.
        {{"", "", kMatchExact, true}, false},
        // A blank token examines every node with the keys of the other tokens.
        {{" , Headline{Nobody}", "Breaking news"}, true},
        // Match Anything wants a value; Match Nothing wants none.
        {{"Headline{Lower third}", "", kMatchExact, true}, true},
        {{"Ticker{Lower third}", "", kMatchExact, true}, false},
        {{"Ticker{Lower third}", "", kMatchExact, false, true}, true},
        {{"Headline{Lower third}", "", kMatchExact, true, true}, true},
        {{"Headline{Lower third}", "", kMatchExact, false, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings.names) + " = " + c.settings.content);
        CTransitionConditionContent condition = MakeCondition(c.settings);
        EXPECT_EQ(condition.Evaluate(&lower.scene, nullptr, kTriggerRead), c.expected);
    }
}

TEST(ContentCondition, FieldsByObjectIdentifier)
{
    ConditionScene lower(QStringLiteral("Breaking news"), QStringLiteral("Markets"));
    const std::string ticker = lower.tickerField->PropertyGUID();
    CTransitionConditionContent condition = MakeCondition({ticker.c_str(), "markets"});
    condition.SetMatchByObjectId(true);
    EXPECT_TRUE(condition.Evaluate(&lower.scene, nullptr, kTriggerRead));
    condition.SetContent(QStringLiteral("Breaking news"));
    EXPECT_FALSE(condition.Evaluate(&lower.scene, nullptr, kTriggerRead)) << "only the identified field is compared";
    condition.SetNames("{00000000-0000-0000-0000-000000000000}");
    EXPECT_FALSE(condition.Evaluate(&lower.scene, nullptr, kTriggerRead));
}

TEST(ContentCondition, WhichScenesAreChecked)
{
    ConditionScene canvas(QStringLiteral("Canvas text"), QString());
    ConditionScene output(QStringLiteral("Output text"), QString());
    CTransitionConditionContent condition = MakeCondition({"Headline{Lower third}", "Output text"});

    EXPECT_FALSE(condition.Evaluate(&canvas.scene, &output.scene, kTriggerRead)) << "internal only";
    condition.SetCheckScenesExternal(true);
    EXPECT_TRUE(condition.Evaluate(&canvas.scene, &output.scene, kTriggerRead));
    condition.SetCheckScenesInternal(false);
    EXPECT_FALSE(condition.Evaluate(&output.scene, &output.scene, kTriggerRead))
        << "the same scene as external and no internal check examines nothing";

    // Under the network trigger with a remote host only the external scene counts.
    condition.SetCheckScenesExternal(false);
    condition.SetCheckScenesInternal(true);
    condition.SetContent(QStringLiteral("Canvas text"));
    condition.SetHostName("studio-b");
    EXPECT_TRUE(condition.Evaluate(&canvas.scene, &output.scene, kTriggerRead));
    EXPECT_FALSE(condition.Evaluate(&canvas.scene, &output.scene, kTriggerNetwork));
    condition.SetContent(QStringLiteral("Output text"));
    EXPECT_TRUE(condition.Evaluate(&canvas.scene, &output.scene, kTriggerNetwork));
}

TEST(ContentCondition, FilePathsCompareWithBackslashesAndKeepTheReplacedText)
{
    ConditionScene lower(QStringLiteral("x"), QString());
    CTransitionConditionContent condition = MakeCondition({"Logo", "c:/CLIPS/logo.png"}, 1);
    EXPECT_TRUE(condition.Evaluate(&lower.scene, nullptr, kTriggerRead));
    EXPECT_EQ(condition.GetContent(), QStringLiteral("c:\\CLIPS\\logo.png"));

    condition.SetNames("Lower third");
    EXPECT_FALSE(condition.Evaluate(&lower.scene, nullptr, kTriggerRead)) << "a text window has no file path";
    condition.SetNames("Logo");
    condition.SetCheckScenesInternal(false);
    EXPECT_FALSE(condition.Evaluate(&lower.scene, nullptr, kTriggerRead));
}

// A 3D model's file is its path: Wavefront (type 2) and 3D Studio (type 3)
// models alike.
TEST(ContentCondition, AModelsFileIsItsPath)
{
    ConditionScene lower(QStringLiteral("x"), QString());
    std::vector<C3DObjectPrimitive*> models = {new CWavefrontPrimitive(), new C3DStudioPrimitive()};
    for (C3DObjectPrimitive* model : models) {
        const int32_t type = model->GetTypeId();
        SCOPED_TRACE(type);
        model->SetModelPathMember(QStringLiteral(" /models/globe.obj "));
        auto* node = new CNode(model, nullptr, true);
        const std::string name = "Globe " + std::to_string(type);
        node->SetName(QString::fromStdString(name));
        ASSERT_GE(lower.scene.AddLink(node, nullptr, -1, false), 0);
        CTransitionConditionContent condition = MakeCondition({name.c_str(), "\\models\\globe.obj"}, 1);
        EXPECT_TRUE(condition.Evaluate(&lower.scene, nullptr, kTriggerRead));
        condition.SetContent(QStringLiteral("/models/other.obj"));
        EXPECT_FALSE(condition.Evaluate(&lower.scene, nullptr, kTriggerRead));
    }
}

TEST(ContentCondition, ChangedAndNotChanged)
{
    ConditionScene canvas(QStringLiteral("First"), QStringLiteral("Second"));
    ConditionScene output(QStringLiteral("first "), QStringLiteral("Second"));
    CTransitionConditionContent changed = MakeCondition({"Headline{Lower third}, Ticker{Lower third}", ""}, 2);
    CTransitionConditionContent unchanged = MakeCondition({"Headline{Lower third}, Ticker{Lower third}", ""}, 3);

    // Between two scenes: texts compare trimmed and ignoring case.
    EXPECT_FALSE(changed.Evaluate(&canvas.scene, &output.scene, kTriggerRead));
    EXPECT_TRUE(unchanged.Evaluate(&canvas.scene, &output.scene, kTriggerRead));
    canvas.window->RecordTemplateText(1, QStringLiteral("Third"));
    EXPECT_TRUE(changed.Evaluate(&canvas.scene, &output.scene, kTriggerRead));

    // Under an update: the internal scene against its own previous texts.
    EXPECT_TRUE(changed.Evaluate(&canvas.scene, &output.scene, kTriggerUpdate));
    canvas.window->RecordTemplateText(0, QStringLiteral("first"));
    canvas.window->RecordTemplateText(1, QStringLiteral(" THIRD "));
    EXPECT_FALSE(changed.Evaluate(&canvas.scene, nullptr, kTriggerUpdate)) << "updates that change only case and blanks";

    CTransitionConditionContent nothing = MakeCondition({"Nobody", ""}, 2);
    EXPECT_FALSE(nothing.Evaluate(&canvas.scene, &output.scene, kTriggerRead)) << "two empty lists: no change";
}

TEST(ContentCondition, UnknownTypesAndMissingScenesNeverMatch)
{
    CTransitionConditionContent condition = MakeCondition({"", "", kMatchExact, true}, 9);
    ConditionScene lower(QStringLiteral("x"), QString());
    EXPECT_FALSE(condition.Evaluate(&lower.scene, nullptr, kTriggerRead));
    for (int32_t type : {0, 1, 2}) {
        condition.SetContentType(type);
        condition.SetCheckScenesExternal(true);
        EXPECT_FALSE(condition.Evaluate(nullptr, nullptr, kTriggerRead)) << type;
    }
}

TEST(ContentCondition, AnImageHidesItselfThroughItsAutoHideCondition)
{
    ConditionScene lower(QStringLiteral("Goal"), QString());
    auto condition = std::make_unique<CTransitionConditionContent>();
    condition->SetNames("Headline{Lower third}");
    condition->SetContent(QStringLiteral("goal"));
    condition->PrimitiveRecordRead();
    lower.image->SetContentCondition(std::move(condition));
    CPrimitive* primitive = lower.image;

    EXPECT_FALSE(primitive->ApplyContentCondition()) << "the headline matches: the logo stays shown";
    lower.window->RecordTemplateText(0, QStringLiteral("Half time"));
    EXPECT_TRUE(primitive->ApplyContentCondition());
    EXPECT_FALSE(primitive->GetVisibleFlag());
    lower.window->RecordTemplateText(0, QStringLiteral("GOAL"));
    EXPECT_TRUE(primitive->ApplyContentCondition());
    EXPECT_TRUE(primitive->GetVisibleFlag());
}

} // namespace
