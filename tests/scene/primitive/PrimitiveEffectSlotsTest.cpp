// The primitive's effect slots counted from 1, the need for an effect pass,
// the blend set-up by mode, the content condition's visibility, and the
// scene's pending record of copied animation data.

#include "support/gl/RecordingGL.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/GLSelect.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/PendingRecord.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/ports/TransitionRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::test::TestPrimitive;

class KindEffect : public orvia::IObjectEffect
{
public:
    explicit KindEffect(int32_t kind) : m_kind(kind) {}
    int32_t GetKind() const override { return m_kind; }
    QString GetName() const override { return QStringLiteral("Kind Effect"); }
    void Notify() override {}
    void Reset() override {}
    int32_t GetAttributeBlockEnd() const override { return 0; }
    bool OwnsAttribute(int32_t) const override { return false; }
    bool GetAttributeName(int32_t, QString&) const override { return false; }
    bool GetAttributeDefault(int32_t, double*) const override { return false; }

private:
    int32_t m_kind;
};

TEST(PrimitiveEffectSlots, CountedFromOne)
{
    TestPrimitive p;
    EXPECT_EQ(p.GetEffectAt1(1), nullptr);
    for (int32_t kind : {4, 5, 6}) {
        p.AddEffect(std::make_unique<KindEffect>(kind));
    }
    EXPECT_EQ(p.GetEffectAt1(-2)->GetKind(), 4);
    EXPECT_EQ(p.GetEffectAt1(1)->GetKind(), 4);
    EXPECT_EQ(p.GetEffectAt1(3)->GetKind(), 6);
    EXPECT_EQ(p.GetEffectAt1(4), nullptr);
}

TEST(PrimitiveEffectSlots, PassNeedBySuppressionWord)
{
    struct Case
    {
        uint32_t word;
        bool override;
        uint32_t bits;
        bool needed;
    };
    const Case cases[] = {
        {0x1, false, 0x2, true},  // suppression cancelled
        {0x2, true, 0x2, true},   // the override cancels it too
        {0x2, false, 0x2, false}, // the step is suppressed
        {0xA, false, 0x2 | 0x8, false},
        {0x2, false, 0x2 | 0x8, true}, // not every bit suppressed
        {0x0, false, 0x4, true},
    };
    for (const Case& c : cases) {
        TestPrimitive p;
        p.SetPassSuppression(c.word);
        p.SetSuppressionOverride(c.override);
        EXPECT_EQ(p.NeedsEffectPass(c.bits), c.needed) << c.word << " " << c.bits;
    }
}

TEST(PrimitiveEffectSlots, BlendSetUpByMode)
{
    // The process's GL objects and context type come back afterwards, so
    // that later cases in the same process see the program's distinct objects.
    CGL* const saved[] = {GL(ContextTypeZarn), GL(ContextTypeWin), GL(ContextTypeDual), GL(ContextTypePBuf),
                          GL(ContextTypeDVI)};
    const int32_t savedType = orvia::CurrentContextType();
    orvia::test::RecordingGL gl;
    orvia::RegisterGLObjects(&gl, &gl, &gl, &gl, &gl);
    orvia::SetCurrentContextType(ContextTypeWin);
    struct Case
    {
        int32_t mode;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {1, {"BlendEquation(0x8006)", "BlendFunc(0x302, 0x1)"}},
        {2, {"BlendEquation(0x8006)", "BlendFunc(0x302, 0x303)"}},
        {3, {"BlendEquation(0x800A)", "BlendFunc(0x302, 0x1)"}},
        {4, {"BlendEquation(0x800B)", "BlendFunc(0x302, 0x1)"}},
        {5, {"BlendEquation(0x8006)", "BlendFunc(0x306, 0x0)"}},
        {6, {"BlendEquation(0x8006)", "BlendFunc(0x307, 0x0)"}},
        {7, {}},
        {0, {"BlendEquation(0x800B)", "BlendFunc(0x302, 0x1)"}}, // the primitive's own mode (4)
    };
    TestPrimitive p;
    p.SetBlendMode(4);
    for (const Case& c : cases) {
        gl.ClearCalls();
        p.ApplyBlendMode(c.mode);
        std::vector<std::string> calls = gl.Calls();
        std::erase_if(calls, [](const std::string& call) { return call.rfind("Blend", 0) != 0; });
        EXPECT_EQ(calls, c.calls) << "mode " << c.mode;
    }
    orvia::SetCurrentContextType(savedType);
    orvia::RegisterGLObjects(saved[0], saved[1], saved[2], saved[3], saved[4]);
}

class FixedCondition : public orvia::ITransitionCondition
{
public:
    bool Evaluate(CSceneGraph*) override { return met; }
    void SetForPrimitive(const QString& n, const QString& c) override
    {
        names = n;
        content = c;
    }
    Description Describe() const override { return {names, content, 3}; }
    std::unique_ptr<orvia::ITransitionCondition> Clone() const override
    {
        return std::make_unique<FixedCondition>(*this);
    }
    bool met = true;
    QString names;
    QString content;
};

TEST(PrimitiveEffectSlots, ContentConditionDecidesVisibility)
{
    TestPrimitive p;
    EXPECT_FALSE(p.EvaluateContentCondition(false));
    EXPECT_FALSE(p.ApplyContentCondition()) << "no condition";
    auto condition = std::make_unique<FixedCondition>();
    FixedCondition* fixed = condition.get();
    p.SetContentCondition(std::move(condition));
    EXPECT_FALSE(p.ApplyContentCondition()) << "met: stays shown";
    EXPECT_TRUE(p.GetVisibleFlag());
    fixed->met = false;
    EXPECT_TRUE(p.EvaluateContentCondition(false));
    EXPECT_TRUE(p.ApplyContentCondition());
    EXPECT_FALSE(p.GetVisibleFlag());
    fixed->met = true;
    EXPECT_TRUE(p.ApplyContentCondition());
    EXPECT_TRUE(p.GetVisibleFlag());
}

// The condition maker the record and the editor use; with
// g_nextConditionMet false the next condition is unmet.
bool g_nextConditionMet = true;
std::unique_ptr<orvia::ITransitionCondition> MakeFixedCondition()
{
    auto condition = std::make_unique<FixedCondition>();
    condition->met = g_nextConditionMet;
    return condition;
}

class EditorConditions : public ::testing::Test
{
protected:
    void SetUp() override { CPrimitive::SetContentConditionMaker(&MakeFixedCondition); }
    void TearDown() override
    {
        CPrimitive::SetContentConditionMaker(nullptr);
        g_nextConditionMet = true;
    }
};

TEST_F(EditorConditions, TheEditorsNamesMakeDescribeAndRemoveTheCondition)
{
    orvia::ITransitionCondition::Description description;
    TestPrimitive p;
    EXPECT_FALSE(p.DescribeContentCondition(description)) << "no condition";
    EXPECT_EQ(p.CloneContentCondition(), nullptr);

    g_nextConditionMet = false;
    ASSERT_TRUE(p.SetContentCondition(QStringLiteral("Title{Lower}"), QStringLiteral("Goal"), true));
    EXPECT_FALSE(p.GetVisibleFlag()) << "the new condition decides at once";
    ASSERT_TRUE(p.DescribeContentCondition(description));
    EXPECT_EQ(description.names, QStringLiteral("Title{Lower}"));
    EXPECT_EQ(description.content, QStringLiteral("Goal"));
    EXPECT_EQ(description.mode, 3);

    std::unique_ptr<orvia::ITransitionCondition> copy = p.CloneContentCondition();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), p.GetContentCondition()) << "a copy of its own";
    EXPECT_EQ(copy->Describe().names, description.names);

    ASSERT_TRUE(p.SetContentCondition(QStringLiteral("Score{Home}"), QString(), false));
    EXPECT_EQ(p.GetContentCondition()->Describe().names, QStringLiteral("Score{Home}")) << "the same condition, new names";
    ASSERT_TRUE(p.SetContentCondition(QString(), QStringLiteral("ignored"), false));
    EXPECT_EQ(p.GetContentCondition(), nullptr);
}

TEST_F(EditorConditions, AnEventsNodeShowsItsConditionInItsTextColour)
{
    class Events : public TestPrimitive
    {
    public:
        Events() : TestPrimitive(orvia::ptype::Events) {}
        bool IsEventPrimitive() const override { return true; }
    };
    auto* events = new Events;
    CNode* node = new CNode(events, nullptr, true);
    node->AddRef("test");
    ASSERT_FALSE(node->GetTextColourFlag());
    ASSERT_TRUE(events->SetContentCondition(QStringLiteral("Title{Lower}"), QString(), false));
    EXPECT_TRUE(node->GetTextColourFlag());
    node->Release("test");
}

TEST(EditorConditionsWithoutMaker, NoConditionCanBeMade)
{
    TestPrimitive p;
    EXPECT_FALSE(p.SetContentCondition(QStringLiteral("Title{Lower}"), QString(), false));
    EXPECT_EQ(p.GetContentCondition(), nullptr);
}

class PendingRecords : public orvia::test::SceneTest
{
};

TEST_F(PendingRecords, EachSetterReplacesTheRecord)
{
    CSceneGraph scene(false);
    EXPECT_EQ(scene.GetPendingRecord(), nullptr);
    scene.SetPendingValue(2.5);
    ASSERT_NE(scene.GetPendingRecord(), nullptr);
    EXPECT_EQ(scene.GetPendingRecord()->GetKind(), CPendingRecord::kValue);
    EXPECT_DOUBLE_EQ(scene.GetPendingRecord()->GetValue(), 2.5);

    const int32_t ids[] = {0, 16};
    const double values[] = {1.5, 40.0};
    scene.SetPendingKeyValues(ids, values, 2);
    const CPendingRecord* keys = scene.GetPendingRecord();
    ASSERT_EQ(keys->GetKind(), CPendingRecord::kKeyValues);
    ASSERT_EQ(keys->GetKeys().size(), 2u);
    EXPECT_EQ(keys->GetKeys()[1].attributeId, 16);
    EXPECT_EQ(keys->GetKeys()[1].frame, -1);
    EXPECT_DOUBLE_EQ(keys->GetKeys()[1].value, 40.0);
    EXPECT_EQ(keys->GetKeys()[1].interpolation, -1);

    CTransformation source;
    source.SetStart(4);
    source.Resize(9.0f, false, true);
    scene.SetPendingTransformation(source);
    ASSERT_EQ(scene.GetPendingRecord()->GetKind(), CPendingRecord::kTransformation);
    EXPECT_EQ(scene.GetPendingRecord()->GetTransformation()->GetLength(), 10);

    // A track without an attribute id keeps nothing (the old record is freed).
    scene.SetPendingKeyTrack(CKeyTrack(-1, QString()));
    EXPECT_EQ(scene.GetPendingRecord(), nullptr);
    scene.SetPendingKeyTrack(CKeyTrack(0, QStringLiteral("XPosition")));
    ASSERT_NE(scene.GetPendingRecord(), nullptr);
    EXPECT_EQ(scene.GetPendingRecord()->GetKeyTrack()->GetAttributeId(), 0);
    scene.FreePendingRecord();
    EXPECT_EQ(scene.GetPendingRecord(), nullptr);
}

} // namespace
