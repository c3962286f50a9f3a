// The advanced text effect's run state: the direction of each phase, its
// on state and what switching it off keeps, the blur sizes and scopes of
// the enabled phases, the key seeding of a character, a staggered run's
// end frames, and the zoom point asked of the output the owner is drawn on.

#include "effects/textfx/AdvncdTextFX.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using PhaseRecord = TextFXParams;

PhaseRecord PhaseEffect(int32_t direction)
{
    PhaseRecord p;
    p.Reset();
    p.bDefined = 1;
    p.nDirection = direction;
    p.nOffset = 10;
    p.nDuration = 10;
    return p;
}

struct PhaseDirectionCase
{
    int32_t kind;
    bool out;
    int32_t axis;
    int32_t sign;
};

TEST(TextFXPhases, EachDirectionKindGivesItsAxisAndTheOutPhaseTurnsTheSign)
{
    const PhaseDirectionCase cases[] = {
        {PhaseRecord::kLeftToRight, false, 0, -1}, {PhaseRecord::kRightToLeft, false, 0, 1},
        {PhaseRecord::kTopToBottom, false, 1, 1},  {PhaseRecord::kBottomToTop, false, 1, -1},
        {PhaseRecord::kFarToNear, false, 2, 1},    {PhaseRecord::kNearToFar, false, 2, -1},
        {PhaseRecord::kTopToBottom, true, 1, -1},
    };
    for (const PhaseDirectionCase& c : cases) {
        const PhaseRecord record = PhaseEffect(c.kind);
        CAdvncdTextFX fx(c.out ? nullptr : &record, c.out ? &record : nullptr, nullptr);
        int32_t axis = -9;
        int32_t sign = -9;
        fx.GetDirection(c.out, &axis, &sign);
        EXPECT_EQ(axis, c.axis) << c.kind << (c.out ? " out" : " in");
        EXPECT_EQ(sign, c.sign) << c.kind << (c.out ? " out" : " in");
    }
    // No direction: none, unless the record kerns, which takes x unsigned.
    PhaseRecord kerning = PhaseEffect(0);
    CAdvncdTextFX plain(&kerning, nullptr, nullptr);
    int32_t axis = -9;
    int32_t sign = -9;
    plain.GetDirection(false, &axis, &sign);
    EXPECT_EQ(axis, -1);
    kerning.nKernRate = 2;
    CAdvncdTextFX kerned(&kerning, nullptr, nullptr);
    kerned.GetDirection(false, &axis, &sign);
    EXPECT_EQ(axis, 0);
    EXPECT_EQ(sign, 0);
}

TEST(TextFXPhases, SwitchingTheEffectOffAfterItWasOnIsRemembered)
{
    const PhaseRecord record = PhaseEffect(PhaseRecord::kLeftToRight);
    CAdvncdTextFX fx(&record, &record, nullptr);
    EXPECT_TRUE(fx.IsActive());
    EXPECT_FALSE(fx.WasActive());
    fx.SetActive(false);
    EXPECT_FALSE(fx.IsActive());
    EXPECT_TRUE(fx.WasActive());
    // Off again: it was not on, the flag stays.
    fx.SetActive(false);
    EXPECT_TRUE(fx.WasActive());
    fx.SetActive(true);
    EXPECT_TRUE(fx.IsActive());
    EXPECT_FALSE(fx.WasActive());
    // The text window's blocks switch it: none enabled is off, as the
    // dialog's cleared effect leaves the window.
    EXPECT_TRUE(fx.SetPhaseBlocks(nullptr, nullptr));
    EXPECT_FALSE(fx.IsActive());
    EXPECT_TRUE(fx.WasActive());
    EXPECT_TRUE(fx.SetPhaseBlocks(&record, nullptr));
    EXPECT_TRUE(fx.IsActive());
    EXPECT_FALSE(fx.RestartPhases(false)) << "no out phase";
}

TEST(TextFXPhases, TheInPhasesBlurAndScopeComeFirstElseTheOutPhases)
{
    PhaseRecord in = PhaseEffect(PhaseRecord::kLeftToRight);
    PhaseRecord out = PhaseEffect(PhaseRecord::kLeftToRight);
    out.nBlurH = 3;
    out.nBlurV = 4;
    out.nApplyTo = PhaseRecord::kCurrentTemplate;
    in.nApplyTo = -1;
    CAdvncdTextFX fx(&in, &out, nullptr);
    int32_t h = -1;
    int32_t v = -1;
    ASSERT_TRUE(fx.GetPhaseSize(&h, &v));
    EXPECT_EQ(h, 3);
    EXPECT_EQ(v, 4);
    EXPECT_FALSE(fx.IsModeZero());
    EXPECT_TRUE(fx.IsModeOne());
    CAdvncdTextFX none(&in, nullptr, nullptr);
    h = -1;
    v = -1;
    EXPECT_FALSE(none.GetPhaseSize(&h, &v));
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 0);
}

TEST(TextFXPhases, SeedingRemovesTheTracksAndKeysTheRestPosition)
{
    CNode* node = orvia::test::MakeNode(0, QStringLiteral("char"));
    node->AddRef();
    ASSERT_TRUE(node->ResizeTransformation(100.0f, 0, 0));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::ZRotation, 20, 45.0, -1, 1, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::Transparency, 30, 50.0, -1, 1, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 40, 9.0, -1, 1, nullptr, false));
    const PhaseRecord record = PhaseEffect(PhaseRecord::kLeftToRight);
    CAdvncdTextFX fx(&record, nullptr, nullptr);
    fx.SetRestPosition(1.5, -0.5, -3.0);
    fx.SeedBaseKeys(node);
    double value = 0.0;
    int32_t kind = 0;
    EXPECT_FALSE(node->GetKey(orvia::attr::ZRotation, 20, &value, &kind, nullptr));
    EXPECT_FALSE(node->GetKey(orvia::attr::Transparency, 30, &value, &kind, nullptr));
    EXPECT_FALSE(node->GetKey(orvia::attr::XPosition, 40, &value, &kind, nullptr));
    const std::pair<int32_t, double> seeded[] = {{orvia::attr::XPosition, 1.5}, {orvia::attr::YPosition, -0.5},
                                                 {orvia::attr::ZPosition, -3.0}, {orvia::attr::XScale, 1.0},
                                                 {orvia::attr::YScale, 1.0}};
    for (const auto& [attribute, expected] : seeded) {
        ASSERT_TRUE(node->GetKey(attribute, 0, &value, &kind, nullptr)) << attribute;
        EXPECT_DOUBLE_EQ(value, expected) << attribute;
    }
    EXPECT_FALSE(CAdvncdTextFX::SetEffectKey(nullptr, orvia::attr::XPosition, 0, 1.0));
    EXPECT_TRUE(CAdvncdTextFX::SetEffectKey(node, orvia::attr::XPosition, 10, 2.0));
    node->Release();
}

TEST(TextFXPhases, AStaggeredRunRaisesEachEndToTheLatestSoFar)
{
    CAdvncdTextFX::StaggerState state;
    EXPECT_EQ(CAdvncdTextFX::StaggeredEndFrame(nullptr, 0, 0, 3), 0);
    EXPECT_EQ(CAdvncdTextFX::StaggeredEndFrame(&state, 0, 0, 3), 0) << "not running";
    state.running = true;
    state.delay = 4;
    state.step = 10;
    EXPECT_EQ(CAdvncdTextFX::StaggeredEndFrame(&state, 0, 0, 3), 30);
    // (3 - 1) x 10 + 2 x 4 = 28, raised to 30.
    EXPECT_EQ(CAdvncdTextFX::StaggeredEndFrame(&state, 0, 2, 3), 30);
    EXPECT_EQ(state.latestEnd, 30);
    // From the start: the latest group start plus the group's steps and one.
    CAdvncdTextFX::StaggerState together;
    together.running = true;
    together.fromStart = true;
    together.delay = 4;
    together.step = 10;
    EXPECT_EQ(CAdvncdTextFX::StaggeredEndFrame(&together, 0, 2, 3), 29);
    EXPECT_EQ(together.latestEnd, 8);
}

// An output that answers the projection query with a point per mode.
class ProjectingOutput : public orvia::test::FakeSceneOutput
{
public:
    bool QueryProjection(int32_t mode, int32_t plane, int32_t reserved, int32_t frame, double* x, double* y) override
    {
        asked.push_back({mode, plane, reserved, frame});
        *x = 10.0 * mode;
        *y = 0.5;
        return true;
    }
    std::vector<std::array<int32_t, 4>> asked;
};

TEST(TextFXPhases, TheZoomPointIsAskedOfTheOwnersOutputInItsModes)
{
    CSceneGraph scene{false};
    ProjectingOutput output;
    scene.SetDefaultFrameBuffer(&output);
    auto* owner = new CNode(new CPrimitive(false), &scene, true);
    ASSERT_GE(scene.AddLink(owner, nullptr, -1, true), 0);
    PhaseRecord in = PhaseEffect(PhaseRecord::kFarToNear);
    PhaseRecord out = PhaseEffect(PhaseRecord::kFarToNear);
    in.nZoomFrom = PhaseRecord::kAnchorRight;
    out.nZoomFrom = PhaseRecord::kAnchorCentre;
    CAdvncdTextFX fx(&in, &out, owner);
    ASSERT_TRUE(fx.QueryFrameBuffer(true, 12));
    EXPECT_DOUBLE_EQ(fx.GetProjectedX(true), 20.0);
    ASSERT_TRUE(fx.QueryFrameBuffer(false, 40));
    EXPECT_DOUBLE_EQ(fx.GetProjectedX(false), 10.0);
    ASSERT_EQ(output.asked.size(), 2u);
    EXPECT_EQ(output.asked[0], (std::array<int32_t, 4>{2, orvia::ISceneOutput::kProjectionRestPlane, 0, 12}));
    EXPECT_EQ(output.asked[1][0], 1);
    // An unknown zoom point or an owner on no output: nothing asked.
    out.nZoomFrom = 7;
    CAdvncdTextFX odd(nullptr, &out, owner);
    EXPECT_FALSE(odd.QueryFrameBuffer(false, 40));
    CAdvncdTextFX alone(&in, nullptr, nullptr);
    EXPECT_FALSE(alone.QueryFrameBuffer(true, 0));
    EXPECT_EQ(output.asked.size(), 2u);
    // The zoom of a character starts where the output shows the point.
    CNode* character = orvia::test::MakeNode(0, QStringLiteral("char"));
    character->AddRef();
    ASSERT_TRUE(character->ResizeTransformation(100.0f, 0, 0));
    fx.SetCharCount(1);
    fx.ApplyToNode(character, nullptr, true);
    double x = 0.0;
    int32_t kind = 0;
    ASSERT_TRUE(character->GetKey(orvia::attr::XPosition, 0, &x, &kind, nullptr));
    EXPECT_DOUBLE_EQ(x, 20.0);
    character->Release();
    scene.Clear(CSceneGraph::kClearAll);
    scene.SetDefaultFrameBuffer(nullptr);
}

} // namespace
