// An auto-spacing group on its scene: the children are linked one after
// another, measured through GL and the group moved to align them in its
// area, reached through the scene's auto-follow list build as the editor
// and the player reach it; hiding from the end on the scene; the group
// moving back when it stops spacing; and a reference picture of a spaced
// group (tests/data/objects2d/auto_spaced_group.png; set
// ORVIA_UPDATE_REFERENCES=1 to write it anew).
//
// The view is an orthographic one of the 640 x 360 raster with y upward, so
// that scene units are pixels: a pixel area's top of 20 is scene y 340.

#include "objects2d/ImagePrimitiveSupport.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "objects2d/spacing/SpacingAreaMemory.h"
#include "platform/services/ServiceSlot.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "scene/ports/CanvasEditorView.h"
#include "scene/primitive/PrimitiveTypes.h"

#include "support/scene/SceneTestSupport.h"

#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

namespace attr = orvia::attr;

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kTolerance = 4;

// A quad of one colour, w x h units around its node's position.
class ColourBlock : public CPrimitive
{
public:
    ColourBlock(float w, float h, std::array<float, 3> rgb) : m_w(w), m_h(h), m_rgb(rgb)
    {
        SetTypeId(orvia::ptype::Image2D);
        const float box[6] = {-w / 2, w / 2, -h / 2, h / 2, 0.0f, 0.0f};
        SetExtents(box);
    }
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(m_rgb[0], m_rgb[1], m_rgb[2], 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(-m_w / 2, -m_h / 2, 0.0f);
        gl->Vertex3f(m_w / 2, -m_h / 2, 0.0f);
        gl->Vertex3f(m_w / 2, m_h / 2, 0.0f);
        gl->Vertex3f(-m_w / 2, m_h / 2, 0.0f);
        gl->End();
        return true;
    }

private:
    float m_w;
    float m_h;
    std::array<float, 3> m_rgb;
};

class AutoSpacingScene : public orvia::test::HostGLSurfaceTest<>
{
protected:
    AutoSpacingScene() : HostGLSurfaceTest(kWidth, kHeight) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kWidth, kHeight);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        gl->Ortho(0.0, kWidth, 0.0, kHeight, -10.0, 10.0);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
        gl->Disable(GL_DEPTH_TEST, nullptr);
        gl->Disable(GL_LIGHTING, nullptr);
        m_output.canvasStandard = CS::ForSize(kWidth, kHeight);
        m_scene.SetOrderFlag(0, false);
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_group = new CAutoSpacingPrimitive();
        m_groupNode = new CNode(m_group, &m_scene, true);
        m_groupNode->SetName(QStringLiteral("Agenda"));
        ASSERT_GE(m_scene.AddLink(m_groupNode, nullptr, -1, true), 0);
        // Vertical, top aligned, 10 pixels apart (stored negated), never
        // closer than 4; the area from y 20 to y 220 at x 100..540.
        m_group->SetRegionBounds(100.0, 540.0, 20.0, 220.0);
        m_group->SetDefaultSpacing(-10.0);
        m_group->SetMinimumSpacing(-4.0);
    }
    void TearDown() override
    {
        m_scene.SetDefaultFrameBuffer(nullptr);
        HostGLSurfaceTest::TearDown();
    }
    CNode* AddEntry(const char* name, float w, float h, std::array<float, 3> rgb = {1.0f, 1.0f, 1.0f})
    {
        auto* node = new CNode(new ColourBlock(w, h, rgb), &m_scene, true);
        node->SetName(QString::fromLatin1(name));
        EXPECT_GE(m_scene.AddLink(node, m_groupNode, -1, true), 0);
        node->SetAttributeAllTransforms(attr::XPosition, 320.0, 0);
        m_entries.push_back(node);
        return node;
    }
    // The entry's box on the raster as its state places it, with the group's offset.
    std::array<double, 4> Placed(CNode* node)
    {
        CAnimationState* own = node->GetAnimationState(0, 0, true);
        CAnimationState* group = m_groupNode->GetAnimationState(0, 0, true);
        const auto* block = node->GetPrimitive();
        float box[6];
        const_cast<CPrimitive*>(block)->GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5],
                                                      false);
        const double x = own->GetAttribute(attr::XPosition, true) + group->GetAttribute(attr::XPosition, true);
        const double y = own->GetAttribute(attr::YPosition, true) + group->GetAttribute(attr::YPosition, true);
        return {x + box[0], x + box[1], y + box[2], y + box[3]};
    }

    orvia::test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    CAutoSpacingPrimitive* m_group = nullptr;
    CNode* m_groupNode = nullptr;
    std::vector<CNode*> m_entries;
};

TEST_F(AutoSpacingScene, TheListBuildLinksMeasuresAndAlignsTheEntries)
{
    AddEntry("One", 200, 40);
    AddEntry("Two", 300, 60);
    AddEntry("Three", 100, 30);
    bool changed = false;
    m_scene.BuildAutoFollowList(&changed, nullptr);
    EXPECT_FALSE(changed);
    // 130 of entries and two gaps of 10 fit in 200: the first entry's top
    // is at the area's top (raster y 20, scene y 340), the others 10 below.
    const auto one = Placed(m_entries[0]);
    const auto two = Placed(m_entries[1]);
    const auto three = Placed(m_entries[2]);
    EXPECT_NEAR(one[3], 340.0, 0.01);
    EXPECT_NEAR(two[3], one[2] - 10.0, 0.01);
    EXPECT_NEAR(three[3], two[2] - 10.0, 0.01);
    EXPECT_DOUBLE_EQ(m_group->GetCurrentSpacing(), -10.0);
    // The second entry follows the first by its label, tied bottom to top.
    const CAutoFollowSettings* follows = m_entries[1]->GetAutoFollowSettings();
    ASSERT_NE(follows, nullptr);
    EXPECT_EQ(follows->referenceName.toStdString(), m_entries[0]->GetDescription(false));
    EXPECT_EQ(follows->anchor[1], 2);
    EXPECT_EQ(follows->connect[1], 0);
    EXPECT_EQ(follows->anchor[0], -1);
}

TEST_F(AutoSpacingScene, ATallGroupShrinksItsGapsThenHidesFromTheEnd)
{
    AddEntry("One", 200, 60);
    AddEntry("Two", 200, 60);
    AddEntry("Three", 200, 68);  // 188 high: excess 8 -> gaps of 6
    EXPECT_EQ(m_group->UpdateLayout(nullptr), 0);
    EXPECT_NEAR(m_group->GetCurrentSpacing(), -6.0, 1e-4);
    EXPECT_NEAR(Placed(m_entries[2])[2], 140.0, 0.01) << "the last entry ends on the area's bottom";

    AddEntry("Four", 200, 60);
    m_group->SetAllowOverflow(false);
    bool changed = false;
    EXPECT_EQ(m_group->UpdateLayout(&changed), 0x44);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(m_entries[3]->GetPrimitive()->IsVisible());
    EXPECT_TRUE(m_entries[2]->GetPrimitive()->IsVisible());
}

TEST_F(AutoSpacingScene, AGroupThatStopsSpacingGoesBackAndUnlinks)
{
    m_groupNode->SetAttributeAllTransforms(attr::YPosition, 12.0, 0);
    AddEntry("One", 200, 40);
    AddEntry("Two", 200, 40);
    ASSERT_EQ(m_group->UpdateLayout(nullptr), 0);
    EXPECT_DOUBLE_EQ(m_group->GetSavedY(), 12.0);
    EXPECT_NE(m_groupNode->GetAnimationState(0, 0, true)->GetAttribute(attr::YPosition, true), 12.0);
    m_scene.RemoveAutoSpacingGroup(m_group);
    EXPECT_DOUBLE_EQ(m_groupNode->GetAnimationState(0, 0, true)->GetAttribute(attr::YPosition, true), 12.0);
    const CAutoFollowSettings* follows = m_entries[1]->GetAutoFollowSettings();
    ASSERT_NE(follows, nullptr);
    EXPECT_EQ(follows->anchor[1], -1);
    EXPECT_EQ(follows->connect[1], -1);
}

// Turning the direction round first puts the group back where it stood
// before its first layout along the old axis.
TEST_F(AutoSpacingScene, TurningTheDirectionPutsTheGroupBackFirst)
{
    m_groupNode->SetAttributeAllTransforms(attr::YPosition, 12.0, 0);
    AddEntry("One", 200, 40);
    AddEntry("Two", 200, 40);
    ASSERT_EQ(m_group->UpdateLayout(nullptr), 0);
    ASSERT_NE(m_groupNode->GetAnimationState(0, 0, true)->GetAttribute(attr::YPosition, true), 12.0);
    m_group->SetVertical(false);
    EXPECT_DOUBLE_EQ(m_groupNode->GetAnimationState(0, 0, true)->GetAttribute(attr::YPosition, true), 12.0);
    EXPECT_EQ(m_group->GetAlignment(), CAutoSpacingPrimitive::kLeft);
    EXPECT_EQ(m_group->GetSavedX(), CAutoSpacingPrimitive::kNotSaved);
}

// A pixel area given to a group is the process's last area: a new group on
// the same raster starts with it, not with the 5% margin.
TEST_F(AutoSpacingScene, AnAreaGivenToAGroupIsTheNextGroupsDefault)
{
    orvia::CSpacingAreaMemory memory;
    orvia::ScopedService<orvia::CSpacingAreaMemory> installed(&memory);
    EXPECT_EQ(CAutoSpacingPrimitive::GetDefaultRegion(&m_scene, false), (std::array<double, 4>{32, 608, 18, 342}));
    m_group->SetRegionBounds(60.0, 500.0, 30.0, 300.0);
    EXPECT_EQ(CAutoSpacingPrimitive::GetDefaultRegion(&m_scene, false), (std::array<double, 4>{60, 500, 30, 300}));
    EXPECT_EQ(CAutoSpacingPrimitive::GetDefaultRegion(&m_scene, true), (std::array<double, 4>{32, 608, 18, 342}));
}

// The region name is the group node's name; a group without a node answers
// the name last given to any group.
TEST_F(AutoSpacingScene, TheRegionNameIsTheGroupNodesName)
{
    orvia::CSpacingAreaMemory memory;
    orvia::ScopedService<orvia::CSpacingAreaMemory> installed(&memory);
    EXPECT_EQ(m_group->GetRegionName(), QStringLiteral("Agenda"));
    m_group->SetRegionName(QStringLiteral("Headlines"));
    EXPECT_EQ(m_groupNode->GetName(), "Headlines");
    EXPECT_EQ(m_group->GetRegionName(), QStringLiteral("Headlines"));
    CAutoSpacingPrimitive loose;
    EXPECT_EQ(loose.GetRegionName(), QStringLiteral("Headlines"));
}

// A child taken out of the group stops following the entry before it.
TEST(AutoSpacingGroup, IsOneSurfaceEvenWithoutEntries)
{
    CSceneGraph scene(false);
    CPrimitive* plain = new CPrimitive(false);
    CPrimitive* group = new CAutoSpacingPrimitive();
    CNode* plainNode = new CNode(plain, &scene, true);
    CNode* groupNode = new CNode(group, &scene, true);
    ASSERT_GE(scene.AddLink(plainNode, nullptr, -1, true), 0);
    ASSERT_GE(scene.AddLink(groupNode, nullptr, -1, true), 0);
    EXPECT_EQ(plain->GetSurfaceCount(), 0);
    EXPECT_EQ(group->GetSurfaceCount(), 1);
    ASSERT_GE(scene.AddLink(new CNode(new CPrimitive(false), &scene, true), groupNode, -1, true), 0);
    EXPECT_EQ(group->GetSurfaceCount(), 1);
}

TEST_F(AutoSpacingScene, AChildTakenFromTheGroupStopsFollowing)
{
    AddEntry("One", 200, 40);
    CNode* two = AddEntry("Two", 200, 40);
    ASSERT_EQ(m_group->UpdateLayout(nullptr), 0);
    ASSERT_NE(two->GetAutoFollowSettings(), nullptr);
    ASSERT_FALSE(two->GetAutoFollowSettings()->referenceName.isEmpty());
    two->AddRef();
    ASSERT_TRUE(m_groupNode->RemoveChild(two));
    const CAutoFollowSettings* follows = two->GetAutoFollowSettings();
    ASSERT_NE(follows, nullptr);
    EXPECT_TRUE(follows->referenceName.isEmpty());
    EXPECT_EQ(follows->anchor[1], -1);
    EXPECT_EQ(follows->connect[1], -1);
    EXPECT_EQ(follows->offset[1], 0.0);
    two->Release();
}

TEST_F(AutoSpacingScene, AReferenceNodeGivesTheGroupAFollowLinkToIt)
{
    AddEntry("One", 200, 40);
    auto* box = new CNode(new ColourBlock(300, 200, {0.5f, 0.5f, 0.5f}), &m_scene, true);
    box->SetName(QStringLiteral("Frame"));
    ASSERT_GE(m_scene.AddLink(box, nullptr, -1, true), 0);
    m_group->SetReferenceNode(QStringLiteral("Nowhere"));
    EXPECT_EQ(m_group->GetReferenceNode(), QStringLiteral("Nowhere"));
    EXPECT_EQ(m_groupNode->GetAutoFollowSettings(), nullptr) << "no node of that name";
    m_group->SetReferenceNode(QStringLiteral("Frame"));
    const CAutoFollowSettings* follows = m_groupNode->GetAutoFollowSettings();
    ASSERT_NE(follows, nullptr);
    EXPECT_EQ(follows->referenceName.toStdString(), box->GetDescription(false));
    EXPECT_EQ(follows->anchor[0], -1) << "the group only follows";
    EXPECT_EQ(follows->anchor[1], -1);
}

// The editor's view of the tests: outlines on, the scene its document's.
class GuideView : public orvia::ICanvasEditorView
{
public:
    explicit GuideView(const CSceneGraph& scene) : m_scene(scene) {}
    bool AreOutlinesShown() const override { return outlines; }
    bool IsOutlineSuppressed() const override { return false; }
    const CPrimitive* GetCurrentObject() const override { return nullptr; }
    const CSceneGraph* GetDocumentScene() const override { return &m_scene; }
    bool IsDocumentTimelineNode(const CNode*) const override { return false; }
    int32_t GetCurrentFrame() const override { return 0; }
    void DrawMotionPath(const C3DMotionPath&, const CNode&) override {}

    bool outlines = true;

private:
    const CSceneGraph& m_scene;
};

TEST_F(AutoSpacingScene, TheEditorDrawsTheAreasGuidesAcrossTheAxis)
{
    AddEntry("One", 200, 40);
    ASSERT_GE(m_scene.AddLink(orvia::test::MakeNode(orvia::ptype::PerspectiveCamera, QStringLiteral("Camera"),
                                                    &m_scene),
                              nullptr, -1, true),
              0);
    GuideView view(m_scene);
    m_output.editorView = &view;
    CGL* gl = GL(ContextTypeCurrent);
    const auto greenInRow = [gl](int y) {
        std::vector<uint8_t> row(static_cast<std::size_t>(kWidth) * 4);
        gl->ReadPixels(0, y, kWidth, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
        int count = 0;
        for (int x = 0; x < kWidth; ++x)
            count += row[x * 4] < 40 && row[x * 4 + 1] > 200 && row[x * 4 + 2] < 40 ? 1 : 0;
        return count;
    };
    view.outlines = false;
    gl->ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT);
    m_group->DrawOutline(nullptr, nullptr);
    EXPECT_EQ(m_group->GetGuideRect(), (std::array<double, 4>{})) << "outlines off: no guides";

    view.outlines = true;
    EXPECT_TRUE(m_group->DrawOutline(nullptr, nullptr));
    gl->Finish();
    const auto guide = m_group->GetGuideRect();
    EXPECT_NEAR(guide[0], 100.0, 0.01);
    EXPECT_NEAR(guide[1], 540.0, 0.01);
    EXPECT_NEAR(guide[2], 140.0, 0.01) << "the area's bottom, raster y 220";
    EXPECT_NEAR(guide[3], 340.0, 0.01);
    EXPECT_GT(greenInRow(340), 100) << "the top guide, dashed along the area";
    EXPECT_GT(greenInRow(140), 100) << "the bottom guide";
    EXPECT_EQ(greenInRow(240), 0);

    // A horizontal group's guides are its left and right edges.
    m_group->SetVertical(false);
    gl->Clear(GL_COLOR_BUFFER_BIT);
    m_group->DrawOutline(nullptr, nullptr);
    gl->Finish();
    EXPECT_EQ(greenInRow(340), 0) << "the top edge is no guide now";
    EXPECT_GT(greenInRow(240), 1) << "the left and right edges cross every row";

    // The page's "Show Area Guides" off: the outline draws none.
    m_group->SetShowGuides(false);
    gl->Clear(GL_COLOR_BUFFER_BIT);
    m_group->DrawOutline(nullptr, nullptr);
    gl->Finish();
    EXPECT_EQ(greenInRow(240), 0);
    m_output.editorView = nullptr;
}

TEST_F(AutoSpacingScene, ReferencePictureOfASpacedGroup)
{
    m_group->SetAlignment(CAutoSpacingPrimitive::kMiddle);
    AddEntry("One", 240, 40, {0.9f, 0.3f, 0.2f});
    AddEntry("Two", 360, 50, {0.2f, 0.7f, 0.3f});
    AddEntry("Three", 160, 30, {0.2f, 0.4f, 0.9f});
    m_scene.BuildAutoFollowList(nullptr, nullptr);
    CGL* gl = GL(ContextTypeCurrent);
    gl->ClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT);
    m_scene.Render(-1, 0, 0, 0, false);
    gl->Finish();
    orvia::test::ExpectSurfaceMatchesReference("objects2d/auto_spaced_group", kTolerance);
}

} // namespace
