// The hot spots of a transformation: positions, copies with the
// transformation, its record, the drawing of the areas and the extents'
// projection.

#include "TouchSceneFixture.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/Transformation.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"
#include "touch/hotspots/HotSpot.h"
#include "touch/hotspots/HotSpotMgr.h"
#include "touch/hotspots/HotSpotProjection.h"
#include "touch/reactions/ActivationReaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using orvia::touch::CHotSpot;
using orvia::touch::CHotSpotMgr;

std::vector<uint8_t> StoredTransformation(CTransformation& t)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        t.Serialize(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

void LoadTransformation(CTransformation& t, const std::vector<uint8_t>& bytes)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    t.Serialize(ar);
}

class HotSpotMgrTest : public orvia::test::TouchSceneTest
{
protected:
    // Three hot spots on "Default"; the second activates "Logo Out".
    CHotSpotMgr& ThreeSpots()
    {
        CHotSpotMgr& manager = Manager();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(manager.AddNewHotSpot(), i);
        CHotSpot* second = manager.GetHotSpotObject(1);
        second->AddNewReaction(CReaction::kKindActivation);
        dynamic_cast<orvia::touch::CActivationReaction&>(*second->GetReaction(0))
            .AddTransition(QStringLiteral("Logo Out"));
        return manager;
    }
};

TEST_F(HotSpotMgrTest, PositionsAfterRemoval)
{
    CHotSpotMgr& manager = Manager();
    EXPECT_EQ(manager.RemoveHotSpot(0), 0);
    ThreeSpots();
    EXPECT_EQ(manager.GetHotSpot(3), nullptr);
    EXPECT_EQ(manager.GetHotSpot(-1), nullptr);
    CHotSpot* last = manager.GetHotSpotObject(2);
    EXPECT_EQ(manager.IndexOf(last), 2);
    const auto alive = last->GetLivenessToken();
    EXPECT_EQ(manager.RemoveHotSpot(2), 2);
    EXPECT_FALSE(alive->IsAlive());
    EXPECT_EQ(manager.IndexOf(last), 2);
    EXPECT_EQ(manager.RemoveHotSpot(0), 0);
    EXPECT_EQ(manager.RemoveHotSpot(5), 1);
    EXPECT_EQ(manager.Count(), 1);
}

TEST_F(HotSpotMgrTest, OnlyNodesThatCanCarryHotSpotsGetNewOnes)
{
    CNode* character = orvia::test::MakeNode(orvia::ptype::Character3D, QStringLiteral("C"), m_scene.get());
    ASSERT_GE(m_scene->AddLink(character, nullptr, -1, true), 0);
    ASSERT_TRUE(character->AddTransformation(QStringLiteral("Default"), false, nullptr, 0));
    CHotSpotMgr* manager = orvia::touch::CHotSpotRegistry::ManagerOf(*character->FindTransformation(QStringLiteral("Default")));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->AddNewHotSpot(), -1);
    EXPECT_EQ(manager->Count(), 0);
    EXPECT_EQ(Manager().AddNewHotSpot(), 0);
    EXPECT_EQ(Manager().GetHotSpotObject(0)->GetNode(), m_logo);
}

TEST_F(HotSpotMgrTest, CopiedTransformationHasItsOwnHotSpots)
{
    ThreeSpots();
    CTransformation* source = m_logo->FindTransformation(QStringLiteral("Default"));
    CTransformation copy(*source);
    CHotSpotMgr* copied = dynamic_cast<CHotSpotMgr*>(copy.FindHotSpotSet());
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        CHotSpot* hotSpot = copied->GetHotSpotObject(i);
        EXPECT_NE(hotSpot, Manager().GetHotSpotObject(i));
        EXPECT_EQ(hotSpot->GetTransformation(), &copy);
        EXPECT_EQ(hotSpot->GetManager(), copied);
    }
    EXPECT_EQ(copied->GetHotSpotObject(1)->ReactionCount(), 1);
    copied->RemoveHotSpot(0);
    EXPECT_EQ(Manager().Count(), 3);

    // The copy gets its node afterwards: its hot spots and their reactions
    // take it, and its scene, before they are used.
    EXPECT_EQ(copied->GetNode(), nullptr);
    copy.SetOwner(m_logo);
    copied->SetOwners();
    EXPECT_EQ(copied->GetNode(), m_logo);
    EXPECT_EQ(copied->GetHotSpotObject(0)->GetNode(), m_logo);
    EXPECT_EQ(dynamic_cast<orvia::touch::CActivationReaction&>(*copied->GetHotSpotObject(0)->GetReaction(0)).GetOwner(),
              m_scene.get());
}

TEST_F(HotSpotMgrTest, TransformationRecordCarriesTheHotSpots)
{
    ThreeSpots();
    // Reading recomputes "Select": so do the originals, to compare bytes.
    for (int32_t i = 0; i < 3; ++i)
        Manager().GetHotSpotObject(i)->SetGesture(0, false);
    Manager().GetHotSpotObject(0)->SetGesture(3, true);
    CTransformation* source = m_logo->FindTransformation(QStringLiteral("Default"));
    const std::vector<uint8_t> bytes = StoredTransformation(*source);

    CTransformation read(QStringLiteral("x"), m_logo);
    LoadTransformation(read, bytes);
    auto* manager = dynamic_cast<CHotSpotMgr*>(read.FindHotSpotSet());
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Count(), 3);
    EXPECT_TRUE(manager->GetHotSpotObject(0)->GetGesture(3));
    EXPECT_EQ(manager->GetHotSpotObject(1)->ReactionCount(), 1);
    EXPECT_EQ(manager->GetHotSpotObject(2)->GetTransformation(), &read);
    const std::vector<uint8_t> again = StoredTransformation(read);
    ASSERT_EQ(again.size(), bytes.size());
    const auto differs = std::mismatch(again.begin(), again.end(), bytes.begin());
    EXPECT_EQ(differs.first, again.end()) << "first difference at " << (differs.first - again.begin());
}

TEST_F(HotSpotMgrTest, DamagedHotSpotsLeaveTheTransformationAsItWas)
{
    ThreeSpots();
    CTransformation* source = m_logo->FindTransformation(QStringLiteral("Default"));
    std::vector<uint8_t> bytes = StoredTransformation(*source);
    CTransformation read(QStringLiteral("kept"), m_logo);
    ASSERT_NE(orvia::touch::CHotSpotRegistry::ManagerOf(read), nullptr);
    orvia::touch::CHotSpotRegistry::ManagerOf(read)->AddNewHotSpot();
    for (size_t size = bytes.size() - 1; size > bytes.size() - 60; --size) {
        SCOPED_TRACE(size);
        EXPECT_THROW(LoadTransformation(read, std::vector<uint8_t>(bytes.begin(), bytes.begin() + size)),
                     CArchiveException);
        EXPECT_EQ(read.GetName(), QStringLiteral("kept"));
        EXPECT_EQ(dynamic_cast<CHotSpotMgr*>(read.FindHotSpotSet())->Count(), 1);
    }
}

TEST_F(HotSpotMgrTest, TouchDispatchFiresEveryHotSpotHit)
{
    CHotSpotMgr& manager = ThreeSpots();
    for (int32_t i = 0; i < 3; ++i) {
        manager.GetHotSpotObject(i)->SetFollowNode(false);
        manager.GetHotSpotObject(i)->SetUserRect({0.25f, 0.75f, 0.25f, 0.75f});
    }
    CTransformation& t = *m_logo->FindTransformation(QStringLiteral("Default"));
    EXPECT_EQ(m_hotSpots.CountHotSpots(*m_logo, t), 3);
    EXPECT_TRUE(m_hotSpots.IsHit(*m_logo, t, 1, {QPointF(0.5, 0.5)}, 0, QString()));
    EXPECT_FALSE(m_hotSpots.IsHit(*m_logo, t, 3, {QPointF(0.5, 0.5)}, 0, QString()));
    m_hotSpots.Trigger(*m_logo, t, 1);
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Logo Out"));
    EXPECT_EQ(m_hotSpots.GetHotSpotMgr(*m_logo, QStringLiteral("Default")), &manager);
    EXPECT_EQ(m_hotSpots.GetHotSpotMgr(*m_logo, QStringLiteral("None")), nullptr);
}

TEST_F(HotSpotMgrTest, AreasAreDrawnInOutputPixels)
{
    CHotSpotMgr& manager = Manager();
    manager.AddNewHotSpot();
    CHotSpot& hotSpot = *manager.GetHotSpotObject(0);
    hotSpot.SetFollowNode(false);
    hotSpot.SetUserRect({0.1f, 0.2f, 0.1f, 0.2f});
    orvia::test::RecordingGL gl;
    gl.Viewport(0, 0, 1920, 1080);
    gl.ClearCalls();
    manager.Draw(gl, 0);
    const std::vector<std::string> calls = gl.Calls();
    for (const char* corner : {"Vertex2i(192, 108)", "Vertex2i(384, 108)", "Vertex2i(384, 216)", "Vertex2i(192, 216)"})
        EXPECT_EQ(std::count(calls.begin(), calls.end(), corner), 2) << corner;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Ortho(0, 1920, 0, 1080, -1, 1)"), calls.end());

    // Nothing at all without hot spots.
    CHotSpotMgr& empty = Manager(QStringLiteral("Logo Out"));
    gl.ClearCalls();
    empty.Draw(gl, 0);
    EXPECT_TRUE(gl.Calls().empty());
}

TEST(HotSpotProjection, ExtentsBehindTheCameraGiveTheWholeViewport)
{
    QMatrix4x4 projection;
    projection.perspective(45.0f, 16.0f / 9.0f, 1.0f, 1000.0f);
    QMatrix4x4 view;
    view.translate(0, 0, -100);
    const std::array<int32_t, 4> viewport{0, 0, 1920, 1080};
    // A box around the origin, well in front: inside the picture.
    const auto inFront = orvia::touch::ProjectExtentsBox({-10, 10, -10, 10, -10, 10}, view, projection, viewport);
    EXPECT_GT(inFront[0], 0.0f);
    EXPECT_LT(inFront[1], 1.0f);
    EXPECT_LT(inFront[0], 0.5f);
    EXPECT_GT(inFront[1], 0.5f);
    // Reaching 150 units towards the viewer: past the camera.
    const auto behind = orvia::touch::ProjectExtentsBox({-10, 10, -10, 10, -10, 150}, view, projection, viewport);
    EXPECT_EQ(behind, (std::array<float, 4>{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST(HotSpotProjection, VisibleBoundsMapScenePositions)
{
    QMatrix4x4 projection;
    projection.ortho(-100, 100, -50, 50, -1, 1);
    const auto bounds = orvia::touch::VisibleBounds(QMatrix4x4(), projection, {0, 0, 1920, 1080});
    ASSERT_TRUE(bounds);
    EXPECT_NEAR(bounds->x(), 100.0, 1e-3);
    EXPECT_NEAR(bounds->y(), 50.0, 1e-3);
}

} // namespace
