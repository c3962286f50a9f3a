// The steps that follow a load: the transform set activated, cameras linked
// to their targets, old loop and pause nodes merged into the events node,
// each loaded node booked with the document, and the id-keyed registries
// re-keyed.

#include "support/scene/FakeSceneDocument.h"
#include "support/scene/SceneTestSupport.h"
#include "StreamTestSupport.h"

#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/EventsMergeRole.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace orvia::test::stream;
namespace ptype = orvia::ptype;

class AimingCamera : public orvia::test::TestPrimitive, public orvia::ICameraRole
{
public:
    AimingCamera() : TestPrimitive(ptype::PerspectiveCamera) {}
    int32_t GetTargetMode() const override { return 1; }
    QString GetTargetName() const override { return targetName; }
    void LinkTarget(CPrimitive* target) override { linked = target; }
    QString targetName = QStringLiteral("Target B");
    CPrimitive* linked = nullptr;
};

class Target : public orvia::test::TestPrimitive, public orvia::ICameraTargetRole
{
public:
    Target() : TestPrimitive(ptype::CameraTarget) {}
    void SetCamera(CPrimitive* c) override { camera = c; }
    CPrimitive* camera = nullptr;
};

class MergingEvents : public orvia::test::TestPrimitive, public orvia::IEventsMergeRole
{
public:
    MergingEvents() : TestPrimitive(ptype::Events) {}
    void TakeOverPauses(CNode& node) override { pausesFrom = &node; }
    void TakeOverLoops(CNode& node) override { loopsFrom = &node; }
    CNode* pausesFrom = nullptr;
    CNode* loopsFrom = nullptr;
};

std::unique_ptr<CPrimitive> MakeTestPrimitive(int32_t typeId, int32_t)
{
    switch (typeId) {
    case ptype::PerspectiveCamera: return std::make_unique<AimingCamera>();
    case ptype::CameraTarget: return std::make_unique<Target>();
    case ptype::Events: return std::make_unique<MergingEvents>();
    default: return std::make_unique<orvia::test::TestPrimitive>(typeId);
    }
}

// A text window whose embedded nodes stay its own (embedded-node flag clear).
class EmbeddingWindow : public orvia::test::TestPrimitive, public orvia::ITextWindowSceneRole
{
public:
    EmbeddingWindow() : TestPrimitive(ptype::TextWindow) { SetMask(ptype::kMaskTextWindow); }
    int32_t GetWindowKind() const override { return 0; }
    void RefreshLinks() override {}
    bool HasEmbeddedNodes() const override { return embeddedFlag; }
    void CollectEmbeddedNodes(int32_t mode, CNodeList& list) override
    {
        modes.push_back(mode);
        for (CNode* node : embedded) {
            list.Nodes().push_back(node);
        }
    }
    CNode* GetLinkedNode() const override { return nullptr; }
    void DropLink() override {}
    void SetObjectTextureMode(bool) override {}
    void SetWindowsFlag(uint8_t) override {}
    void Stop() override {}
    bool embeddedFlag = false;
    std::vector<CNode*> embedded;
    std::vector<int32_t> modes;
};

// A 3D template that keeps its characters out of the timeline (or not).
class HidingTemplate : public orvia::test::TestPrimitive
{
public:
    HidingTemplate() : TestPrimitive(ptype::Template3D) {}
    bool StopsVisibilityPropagation() const override { return keeps; }
    bool keeps = false;
};

class SceneLoadSteps : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        for (int32_t type : kTypes) {
            orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(type, &MakeTestPrimitive);
        }
    }
    void TearDown() override
    {
        for (int32_t type : kTypes) {
            orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(type, nullptr);
        }
        SceneTest::TearDown();
    }
    CNode* Add(CSceneGraph& scene, CPrimitive* primitive, const QString& name, CNode* parent = nullptr)
    {
        auto* node = new CNode(primitive, &scene, true);
        node->SetName(name);
        EXPECT_GE(scene.AddLink(node, parent, -1, true), 0);
        return node;
    }
    static Bytes StoreScene(CSceneGraph& scene)
    {
        return Store([&scene](CArchive& ar) { scene.SerializeMessage(ar); });
    }

    static constexpr int32_t kTypes[] = {ptype::PerspectiveCamera, ptype::CameraTarget, ptype::Events, ptype::Loop,
                                         ptype::Pause};
    MarkerSections m_sections;
    orvia::ScopedService<orvia::ISceneStreamSections> m_sectionsService{&m_sections};
};

TEST_F(SceneLoadSteps, LoadedCamerasFindTheirTargetsByName)
{
    CSceneGraph stored(false);
    Add(stored, new AimingCamera, QStringLiteral("Camera"));
    Add(stored, new Target, QStringLiteral("Target A"));
    Add(stored, new Target, QStringLiteral("Target B"));
    const Bytes bytes = StoreScene(stored);

    CSceneGraph loaded(false);
    ASSERT_EQ(Load(bytes, [&](CArchive& ar) { loaded.LoadScene(ar, -1); }), -1);
    auto* camera = dynamic_cast<AimingCamera*>(
        loaded.FindNodeByPrimitiveId(ptype::PerspectiveCamera, nullptr, nullptr)->GetPrimitive());
    ASSERT_NE(camera, nullptr);
    CNode* b = loaded.FindNodeW(QStringLiteral("Target B"), nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(camera->linked, b->GetPrimitive());
    EXPECT_EQ(dynamic_cast<Target*>(b->GetPrimitive())->camera, camera);
    EXPECT_EQ(dynamic_cast<Target*>(loaded.FindNodeW(QStringLiteral("Target A"), nullptr)->GetPrimitive())->camera,
              nullptr);
}

TEST_F(SceneLoadSteps, LoadingActivatesTheTransformSetAndBooksEveryNode)
{
    orvia::test::ListTransformEventsScope events;
    CSceneGraph stored(false);
    Add(stored, new orvia::test::TestPrimitive(0), QStringLiteral("A"));
    Add(stored, new orvia::test::TestPrimitive(0), QStringLiteral("B"));
    const Bytes bytes = StoreScene(stored);

    orvia::test::FakeSceneDocument document;
    CSceneGraph loaded(false, &document);
    orvia::test::ListTransformEvents* manager = events.Last();
    manager->setName = QStringLiteral("Effect In");
    manager->lists[QStringLiteral("Effect In")];
    loaded.SetActiveTransformName(QStringLiteral("Default"));
    ASSERT_EQ(Load(bytes, [&](CArchive& ar) { loaded.LoadScene(ar, -1); }), -1);
    EXPECT_EQ(loaded.GetActiveTransformName(), QStringLiteral("Effect In"));
    ASSERT_EQ(document.nodesAdded.size(), 2u);
    EXPECT_EQ(document.nodesAdded[0]->GetNodeName(), QStringLiteral("A"));
}

TEST_F(SceneLoadSteps, OldLoopAndPauseNodesMergeIntoTheEventsNode)
{
    CSceneGraph scene(false);
    CNode* loops = Add(scene, new orvia::test::TestPrimitive(ptype::Loop), QStringLiteral("Loops"));
    CNode* pauses = Add(scene, new orvia::test::TestPrimitive(ptype::Pause), QStringLiteral("Pauses"));
    loops->SetStartFrame(10, false);
    pauses->SetStartFrame(4, false);
    ASSERT_EQ(scene.GetEventsNode(), nullptr);
    EXPECT_TRUE(scene.MergeLoopsAndPausesIntoEvents());
    CNode* events = scene.GetEventsNode();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->GetNodeName(), QStringLiteral("Events"));
    EXPECT_EQ(events->GetStartFrame(), 4);
    EXPECT_EQ(events->GetEndFrame(), std::max(loops->GetEndFrame(), pauses->GetEndFrame()));
    auto* merging = dynamic_cast<MergingEvents*>(events->GetPrimitive());
    ASSERT_NE(merging, nullptr);
    EXPECT_EQ(merging->pausesFrom, pauses);
    EXPECT_EQ(merging->loopsFrom, loops);

    // Nothing to merge: nothing made.
    CSceneGraph plain(false);
    EXPECT_TRUE(plain.MergeLoopsAndPausesIntoEvents());
    EXPECT_EQ(plain.GetEventsNode(), nullptr);
    // No events primitive can be made: false.
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(ptype::Events, nullptr);
    CSceneGraph without(false);
    Add(without, new orvia::test::TestPrimitive(ptype::Loop), QStringLiteral("Loops"));
    EXPECT_FALSE(without.MergeLoopsAndPausesIntoEvents());
}

TEST_F(SceneLoadSteps, BookingKeepsAWindowsOwnEmbeddedNodesAsOrphans)
{
    orvia::test::FakeSceneDocument document;
    CSceneGraph scene(false, &document);
    auto* window = new EmbeddingWindow;
    CNode* windowNode = Add(scene, window, QStringLiteral("Window"));
    CNode* embedded = orvia::test::MakeNode(ptype::Image2D, QStringLiteral("Embedded"), &scene);
    window->embedded = {embedded};
    window->modes.clear(); // joining the scene collected them once already

    scene.OnNodeLoaded(nullptr, windowNode);
    EXPECT_TRUE(document.nodesAdded.empty());
    scene.OnNodeLoaded(&document, windowNode);
    EXPECT_EQ(document.nodesAdded, (std::vector<CNode*>{windowNode}));
    EXPECT_EQ(window->modes, (std::vector<int32_t>{0}));
    EXPECT_TRUE(scene.IsOrphan(embedded));

    // Not for a primitive that cannot be removed, nor for a window whose
    // embedded nodes belong to the scene.
    window->SetRemovable(false);
    scene.OnNodeLoaded(&document, windowNode);
    window->SetRemovable(true);
    window->embeddedFlag = true;
    scene.OnNodeLoaded(&document, windowNode);
    EXPECT_EQ(document.nodesAdded.size(), 2u);
    EXPECT_EQ(window->modes.size(), 1u);
}

TEST_F(SceneLoadSteps, RekeyingFollowsIdsAndDropsHiddenCharacters)
{
    CSceneGraph scene(false);
    CNode* a = Add(scene, new orvia::test::TestPrimitive(ptype::Image2D), QStringLiteral("A"));
    CNode* b = Add(scene, new orvia::test::TestPrimitive(ptype::Image2D), QStringLiteral("B"));
    auto* hiding = new HidingTemplate;
    hiding->keeps = true;
    CNode* templ = Add(scene, hiding, QStringLiteral("Template"));
    CNode* character = Add(scene, new orvia::test::TestPrimitive(ptype::Character3D), QStringLiteral("C"), templ);
    ASSERT_TRUE(scene.IsInRenderSet(character));
    // Loaded templates tell only now that they keep their characters to themselves.
    hiding->keeps = false;

    // Two nodes exchange their ids: the render set walks in the new order.
    const int32_t idA = a->GetId();
    const int32_t idB = b->GetId();
    a->SetId(idB);
    b->SetId(idA);
    scene.RekeyRenderSet();
    EXPECT_EQ(scene.GetNextNodeInSet(nullptr, nullptr), b);
    EXPECT_EQ(scene.GetNextNodeInSet(b, nullptr), a);
    EXPECT_FALSE(scene.IsInRenderSet(character));
    EXPECT_TRUE(scene.IsInRenderSet(templ));
    a->SetId(idA);
    b->SetId(idB);
    scene.RekeyRenderSet();
}

} // namespace
