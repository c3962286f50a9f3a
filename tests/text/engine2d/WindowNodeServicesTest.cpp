// The node services of a text window: the type-on reveal of a unit, the stop
// at a centre pause, and the conversion of position keys for the scene camera.

#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "text/engine2d/WindowNodeServices.h"
#include "text/window/TextWindowTestSupport.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <vector>

namespace {

using Inputs = CWindowNodeServices::TypeOnInputs;
constexpr int32_t kLinear = 0;

// A type-on window playing unit 1 of 4 whose EffectPct peaks at frame 0.
Inputs Playing()
{
    Inputs in;
    in.hasRecord = true;
    in.hasOwnerNode = true;
    in.kind = 6;
    in.fadeOption = true;
    in.typeOnTotal = 4;
    in.typeOnPos = 4;
    in.unitNumber = 1;
    in.hasFrameBuffer = true;
    in.hasAnimationState = true;
    in.effectPctFrame = 0;
    in.nodeStart = 10;
    in.displayFrame = 10;
    return in;
}

TEST(TypeOnReveal, AnswersOfTheGuards)
{
    struct Case
    {
        const char* name;
        void (*change)(Inputs&);
        float reveal;
    };
    const Case cases[] = {
        {"no record", [](Inputs& in) { in.hasRecord = false; }, 0.0f},
        {"no owner node", [](Inputs& in) { in.hasOwnerNode = false; }, 0.0f},
        {"no units", [](Inputs& in) { in.typeOnTotal = 0; }, 0.0f},
        {"not type-on", [](Inputs& in) { in.kind = 1; }, 1.0f},
        {"fade option clear", [](Inputs& in) { in.fadeOption = false; }, 1.0f},
        {"no animation state", [](Inputs& in) { in.hasAnimationState = false; }, 0.0f},
        {"no EffectPct frame", [](Inputs& in) { in.effectPctFrame = -1; }, 0.0f},
        {"no frame buffer", [](Inputs& in) { in.hasFrameBuffer = false; }, 0.0f},
        {"before the node", [](Inputs& in) { in.displayFrame = 9; }, 0.0f},
        {"unit not reached", [](Inputs& in) { in.unitNumber = 3; in.typeOnPos = 2; }, 0.0f},
        // The last two guards come after the kind: a non-type-on window shows
        // all even before its node starts.
        {"not type-on before the node", [](Inputs& in) { in.kind = 0; in.displayFrame = 0; }, 1.0f},
    };
    for (const Case& c : cases) {
        Inputs in = Playing();
        in.displayFrame = 13;
        c.change(in);
        EXPECT_FLOAT_EQ(CWindowNodeServices::GetTypeOnReveal(in), c.reveal) << c.name;
    }
}

TEST(TypeOnReveal, ReachesOneAfterFourFramesOrEightFields)
{
    Inputs in = Playing();
    const float frames[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (int32_t f = 0; f < 6; ++f) {
        in.displayFrame = in.nodeStart + f;
        EXPECT_FLOAT_EQ(CWindowNodeServices::GetTypeOnReveal(in), frames[f]) << "frame " << f;
    }
    in.rendersFields = true;
    for (int32_t field = 0; field <= 9; ++field) {
        in.displayFrame = in.nodeStart + field / 2;
        in.currentField = field % 2;
        EXPECT_FLOAT_EQ(CWindowNodeServices::GetTypeOnReveal(in), std::min(1.0f, field * 0.125f)) << "field " << field;
    }
}

TEST(TypeOnReveal, UnitsStartAtTheirShareOfTheEffectSpan)
{
    Inputs in = Playing();
    in.effectPctFrame = 10;
    in.typeOnTotal = 3;
    in.typeOnPos = 3;
    // Unit 1 of 3 starts at ceil(10 / 3) = 4; unit 3 (the last) at 10 itself.
    in.unitNumber = 1;
    in.displayFrame = in.nodeStart + 5;
    EXPECT_FLOAT_EQ(CWindowNodeServices::GetTypeOnReveal(in), 0.25f);
    in.unitNumber = 3;
    in.displayFrame = in.nodeStart + 12;
    EXPECT_FLOAT_EQ(CWindowNodeServices::GetTypeOnReveal(in), 0.5f);
    // Fields double the span: unit 1 starts at field ceil(20 / 3) = 7.
    in.unitNumber = 1;
    in.rendersFields = true;
    in.displayFrame = in.nodeStart + 4;
    in.currentField = 1;
    EXPECT_FLOAT_EQ(CWindowNodeServices::GetTypeOnReveal(in), 0.25f);
}

TEST(TypeOnReveal, AUnitWhoseStartLiesAheadIsHiddenNotNegative)
{
    Inputs in = Playing();
    in.effectPctFrame = 40;
    in.unitNumber = 4;
    in.displayFrame = in.nodeStart + 1;
    EXPECT_FLOAT_EQ(CWindowNodeServices::GetTypeOnReveal(in), 0.0f);
}

class WindowNode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_node = new CNode(new CWindow2D(CWindow2D::kTypeOn), nullptr, true);
        m_node->AddRef();
        m_t = m_node->GetActiveTransformation();
        ASSERT_NE(m_t, nullptr);
        ASSERT_TRUE(m_t->Resize(100.0f, false, true));
    }
    void TearDown() override { m_node->Release(); }

    double Key(CTransformation* t, int32_t attribute, int32_t frame) const
    {
        KeyFrame key;
        EXPECT_TRUE(t->GetKeyData(attribute, frame, key)) << attribute << " @" << frame;
        return key.value;
    }

    orvia::test::ScopedHost m_host{1920};
    CNode* m_node = nullptr;
    CTransformation* m_t = nullptr;
};

TEST_F(WindowNode, ReadNodeTakesTheFrameOfTheLargestEffectPct)
{
    Inputs in;
    CWindowNodeServices::ReadNode(nullptr, in);
    EXPECT_FALSE(in.hasOwnerNode);
    EXPECT_EQ(in.effectPctFrame, -1);

    ASSERT_TRUE(m_t->SetKey(orvia::attr::EffectPct, 0, 0.0, kLinear));
    ASSERT_TRUE(m_t->SetKey(orvia::attr::EffectPct, 30, 100.0, kLinear));
    ASSERT_TRUE(m_t->SetKey(orvia::attr::EffectPct, 60, 50.0, kLinear));
    CWindowNodeServices::ReadNode(m_node, in);
    EXPECT_TRUE(in.hasOwnerNode);
    EXPECT_TRUE(in.hasAnimationState);
    EXPECT_EQ(in.effectPctFrame, 30);
    EXPECT_EQ(in.nodeStart, m_node->GetStartFrame());
}

TEST_F(WindowNode, StoppedAtACentrePause)
{
    std::atomic<int32_t> counter{42};
    EXPECT_FALSE(CWindowNodeServices::IsStoppedAtPause(nullptr, counter));
    EXPECT_EQ(counter.load(), -1);

    // Mode 6 at the start: stopped, a pending pause stays.
    ASSERT_TRUE(m_t->SetKey(orvia::attr::PauseEnabled, 0, 6.0, kLinear));
    m_t->SetPause(1, 0);
    counter = 7;
    EXPECT_TRUE(CWindowNodeServices::IsStoppedAtPause(m_node, counter));
    EXPECT_EQ(counter.load(), -1);
    EXPECT_TRUE(m_t->IsPaused());
}

TEST_F(WindowNode, OtherwiseAPendingPauseIsReleasedAndReportedOnce)
{
    std::atomic<int32_t> counter{7};
    ASSERT_TRUE(m_t->SetKey(orvia::attr::PauseEnabled, 0, 2.0, kLinear));
    EXPECT_FALSE(CWindowNodeServices::IsStoppedAtPause(m_node, counter));
    m_t->SetPause(1, 0);
    ASSERT_TRUE(m_t->IsPaused());
    EXPECT_TRUE(CWindowNodeServices::IsStoppedAtPause(m_node, counter));
    EXPECT_FALSE(m_t->IsPaused());
    EXPECT_FALSE(CWindowNodeServices::IsStoppedAtPause(m_node, counter));
    EXPECT_EQ(counter.load(), -1);
}

// A perspective view with the eye 5 units in front of the plane z = 0.
CWindowNodeServices::Projection Perspective()
{
    CWindowNodeServices::Projection p;
    p.project = [](const CWindowNodeServices::Point3& v) {
        return CWindowNodeServices::Point3{v[0] / (v[2] + 5.0), v[1] / (v[2] + 5.0), v[2]};
    };
    p.unproject = [](const CWindowNodeServices::Point3& w) {
        return CWindowNodeServices::Point3{w[0] * (w[2] + 5.0), w[1] * (w[2] + 5.0), w[2]};
    };
    return p;
}

TEST_F(WindowNode, PositionKeysKeepTheirWindowPointOnePointTwoDeeper)
{
    ASSERT_TRUE(m_t->SetKey(orvia::attr::XPosition, 0, 10.0, kLinear));
    ASSERT_TRUE(m_t->SetKey(orvia::attr::XPosition, 50, 20.0, kLinear));
    ASSERT_TRUE(m_t->SetKey(orvia::attr::YPosition, 50, 5.0, kLinear));
    ASSERT_TRUE(m_t->SetKey(orvia::attr::ZPosition, 20, 1.0, kLinear));
    ASSERT_TRUE(m_t->SetKey(orvia::attr::XScale, 20, 2.0, kLinear));

    // Second transformation: only a Y key.
    auto* other = new CTransformation(QStringLiteral("Other"), nullptr);
    ASSERT_TRUE(m_node->AddTransformationObject(QStringLiteral("Other"), other));
    ASSERT_TRUE(other->Resize(100.0f, false, true));
    ASSERT_TRUE(other->SetKey(orvia::attr::YPosition, 10, 3.0, kLinear));

    const int32_t changed = CWindowNodeServices::ConvertPositionKeysForCamera(*m_node, Perspective());
    // Frame 50: X and Y; frame 20: Z; frame 0: X; the other transformation's Y.
    EXPECT_EQ(changed, 5);

    // At frame 50 z is the Z track's value there (1.0, its only key): the
    // point keeps x / (z + 5) at depth z + 1.2.
    const double factor50 = (1.0 + 1.2 + 5.0) / (1.0 + 5.0);
    EXPECT_NEAR(Key(m_t, orvia::attr::XPosition, 50), 20.0 * factor50, 1e-9);
    EXPECT_NEAR(Key(m_t, orvia::attr::YPosition, 50), 5.0 * factor50, 1e-9);
    // Frame 20: only Z is keyed; it moves 1.2 deeper; X keeps its track.
    EXPECT_NEAR(Key(m_t, orvia::attr::ZPosition, 20), 1.0 + 1.2, 1e-9);
    KeyFrame none;
    EXPECT_FALSE(m_t->GetKeyData(orvia::attr::XPosition, 20, none));
    // Frame 0 is converted last, at the depth the converted Z track gives there.
    const double z0 = m_t->GetKeyTrack(orvia::attr::ZPosition)->ValueAt(0.0);
    const double factor0 = (z0 + 1.2 + 5.0) / (z0 + 5.0);
    EXPECT_NEAR(Key(m_t, orvia::attr::XPosition, 0), 10.0 * factor0, 1e-9);
    // Scale keys stay.
    EXPECT_DOUBLE_EQ(Key(m_t, orvia::attr::XScale, 20), 2.0);
    // The other transformation: z 0 there.
    EXPECT_NEAR(Key(other, orvia::attr::YPosition, 10), 3.0 * (6.2 / 5.0), 1e-9);
}

TEST_F(WindowNode, ConversionWithoutAProjectionChangesNothing)
{
    ASSERT_TRUE(m_t->SetKey(orvia::attr::XPosition, 0, 10.0, kLinear));
    EXPECT_EQ(CWindowNodeServices::ConvertPositionKeysForCamera(*m_node, {}), 0);
    EXPECT_DOUBLE_EQ(Key(m_t, orvia::attr::XPosition, 0), 10.0);
}

} // namespace
