// The primitive base: its scene through nodes and embedding parents, what
// its destructor releases, layers and masks, visibility, effects, opacity
// and the plain flags with behaviour.

#include "support/scene/SceneTestSupport.h"

#include "gl/GLSelect.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/egl/GLDeletionQueue.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace attr = orvia::attr;
namespace ptype = orvia::ptype;
using orvia::test::MakeNode;
using orvia::test::TestPrimitive;

class PrimitiveBase : public orvia::test::SceneTest
{
};

class RecordingManager : public orvia::IPropertyManager
{
public:
    void RemoveContainer(const QString& key, uint32_t flags) override
    {
        removed.push_back(key);
        EXPECT_EQ(flags, 0u);
    }
    bool HasContainer(const QString&) const override { return false; }
    std::vector<QString> removed;
};

TEST_F(PrimitiveBase, SceneThroughTheOwnerNodeOrTheEmbeddingParents)
{
    CSceneGraph scene(false);
    CNode* node = MakeNode(ptype::Image2D, "Owner");
    ASSERT_GE(scene.AddLink(node, nullptr, -1, false), 0);
    TestPrimitive embedded;
    TestPrimitive deeper;
    embedded.SetParentPrimitive(node->GetPrimitive());
    deeper.SetParentPrimitive(&embedded);
    EXPECT_EQ(node->GetPrimitive()->GetSceneGraph(), &scene);
    EXPECT_EQ(deeper.GetSceneGraph(), &scene);
    EXPECT_EQ(TestPrimitive().GetSceneGraph(), nullptr);
    scene.SetMaskingMode(2);
    EXPECT_TRUE(deeper.IsMaskingMode2());
    EXPECT_FALSE(deeper.IsMaskingMode1());
    EXPECT_FALSE(TestPrimitive().IsMaskingMode2());
    // A cycle of embedding parents ends the search instead of looping.
    TestPrimitive a;
    TestPrimitive b;
    a.SetParentPrimitive(&b);
    b.SetParentPrimitive(&a);
    EXPECT_EQ(a.GetSceneGraph(), nullptr);
}

TEST_F(PrimitiveBase, DestructionRemovesTheContainerFromTheScenesManagerOnly)
{
    RecordingManager manager;
    {
        CSceneGraph scene(false);
        scene.SetPropertyManager(&manager);
        CNode* keyed = MakeNode(ptype::Image2D, "Keyed");
        keyed->GetPrimitive()->SetPropertyKey("{KEY}");
        ASSERT_GE(scene.AddLink(keyed, nullptr, -1, false), 0);
        CNode* plain = MakeNode(ptype::Image2D, "Plain");
        ASSERT_GE(scene.AddLink(plain, nullptr, -1, false), 0);
        scene.RemoveNode(keyed, false, false);
        EXPECT_EQ(manager.removed, std::vector<QString>{"{KEY}"});
    }
    EXPECT_EQ(manager.removed.size(), 1u);
    // Without a scene nothing is asked (the container stays registered).
    auto* loose = new TestPrimitive(ptype::Image2D);
    loose->SetPropertyKey("{LOOSE}");
    delete loose;
    EXPECT_EQ(manager.removed.size(), 1u);
}

TEST_F(PrimitiveBase, DisplayListIsDeletedThroughTheCurrentContextOrQueued)
{
    orvia::test::RecordingGL gl;
    orvia::RegisterGLObjects(&gl, &gl, &gl, &gl, &gl);
    auto& queue = orvia::ServiceOrDefault<orvia::GLDeletionQueue>();
    queue.Clear();
    auto* queued = new TestPrimitive;
    queued->SetWinDL(12);
    delete queued;
    EXPECT_EQ(queue.Pending(), 1u);
    EXPECT_TRUE(gl.Calls().empty());
    queue.Clear();

    int context = 0;
    ASSERT_TRUE(gl.MakeCurrent(&context, nullptr));
    gl.ClearCalls();
    auto* drawn = new TestPrimitive;
    drawn->SetWinDL(7);
    delete drawn;
    EXPECT_EQ(gl.Calls(), std::vector<std::string>{"DeleteLists(0x7, 1)"});
    EXPECT_EQ(queue.Pending(), 0u);
    gl.MakeCurrent(nullptr, nullptr);
    orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(PrimitiveBase, LayersAndMasks)
{
    TestPrimitive p;
    EXPECT_FALSE(p.IsMaskedOnLayer(-1));
    p.AddToLayer(3)->AddToLayer(8)->AddToLayer(9)->ToggleLayer(0);
    EXPECT_EQ(p.GetRenderLayerBits(), 0x84);
    EXPECT_TRUE(p.IsMaskedOnLayer(-1));
    EXPECT_TRUE(p.IsMaskedOnLayer(3));
    EXPECT_FALSE(p.IsMaskedOnLayer(0));
    EXPECT_FALSE(p.IsMaskOfLayer(3)); // not a mask
    p.ToggleLayer(8)->RemoveFromLayer(3);
    EXPECT_EQ(p.GetRenderLayerBits(), 0);

    EXPECT_FALSE(p.ToggleMaskObject()); // returns the value before
    EXPECT_TRUE(p.IsMaskObject());
    EXPECT_TRUE(p.IsMaskOfLayer(-1));
    EXPECT_TRUE(p.IsMaskOfLayer(0)); // no layer bit set
    EXPECT_FALSE(p.IsMaskedOnLayer(-1));
    p.AddToLayer(2);
    EXPECT_FALSE(p.IsMaskOfLayer(0));
    EXPECT_TRUE(p.IsMaskOfLayer(2));
    EXPECT_TRUE(p.ToggleMaskObject());
    EXPECT_FALSE(p.IsMaskObject());
}

TEST_F(PrimitiveBase, VisibilityIsHandedOverAndFollowsTheChildren)
{
    CNode* group = MakeNode(ptype::Group, "Group");
    group->AddRef();
    CNode* a = MakeNode(ptype::Image2D, "A");
    CNode* b = MakeNode(ptype::Image2D, "B");
    b->SetId(1);
    ASSERT_TRUE(group->AddChild(a));
    ASSERT_TRUE(group->AddChild(b));
    CPrimitive* pa = a->GetPrimitive();
    CPrimitive* pb = b->GetPrimitive();
    // While the scene runs, the render pass takes the change.
    CSceneGraph scene(false);
    scene.SetPlayStateWord(0x4);
    a->SetScene(&scene);
    b->SetScene(&scene);
    pa->SetVisible(false, 1);
    EXPECT_TRUE(pa->IsVisible()); // pending until taken
    EXPECT_FALSE(pa->ApplyPendingVisibility());
    EXPECT_TRUE(group->GetPrimitive()->IsVisible()); // B still shows
    pb->SetVisible(false, 1);
    pb->SetVisible(true, 1);
    pb->SetVisible(false, 1); // the last one counts
    EXPECT_FALSE(pb->ApplyPendingVisibility());
    EXPECT_FALSE(group->GetPrimitive()->IsVisible());
    EXPECT_EQ(group->GetPrimitive()->GetSurfaceCount(), 1);
    EXPECT_EQ(pa->GetSurfaceCount(), 0);
    pa->SetSelected(true);
    EXPECT_FALSE(pa->IsSelected()); // also needs IsVisible
    // A scene at rest (or none) applies the change at once, flag 0x4 always.
    pa->SetVisible(true, 4);
    EXPECT_TRUE(pa->IsVisible());
    scene.SetPlayStateWord(0);
    pb->SetVisible(true, 0);
    EXPECT_TRUE(pb->IsVisible());
    // Flag 0x1 hands the call down to the children.
    group->GetPrimitive()->SetVisible(false, 1);
    EXPECT_FALSE(pa->IsVisible());
    EXPECT_FALSE(pb->IsVisible());
    a->SetScene(nullptr);
    b->SetScene(nullptr);
    group->Release();
}

class KindEffect : public orvia::IObjectEffect
{
public:
    explicit KindEffect(int32_t kind) : m_kind(kind) {}
    int32_t GetKind() const override { return m_kind; }
    QString GetName() const override { return QStringLiteral("Test Effect"); }
    void Notify() override {}
    void Reset() override {}
    int32_t GetAttributeBlockEnd() const override { return 0; }
    bool OwnsAttribute(int32_t) const override { return false; }
    bool GetAttributeName(int32_t, QString&) const override { return false; }
    bool GetAttributeDefault(int32_t, double*) const override { return false; }

private:
    int32_t m_kind;
};

std::vector<int32_t> Kinds(const CPrimitive& p)
{
    std::vector<int32_t> kinds;
    for (int32_t i = 0; i < p.GetEffectCount(); ++i) {
        kinds.push_back(p.GetEffectAt(i)->GetKind());
    }
    return kinds;
}

TEST_F(PrimitiveBase, EffectListMovesAndRemovals)
{
    TestPrimitive p;
    EXPECT_FALSE(p.HasEffects());
    EXPECT_EQ(p.MoveEffect(0, false), 0);
    EXPECT_EQ(p.RemoveEffectAt(0), -1);
    for (int32_t kind : {1, 2, 3}) {
        p.AddEffect(std::make_unique<KindEffect>(kind));
    }
    EXPECT_TRUE(p.HasEffects());
    EXPECT_EQ(p.FindEffectByKind(2), p.GetEffectAt(1));
    EXPECT_EQ(p.FindEffectByKind(9), nullptr);
    EXPECT_EQ(p.GetEffectAt(-3), p.GetEffectAt(0));
    EXPECT_EQ(p.MoveEffect(0, false), 1);
    EXPECT_EQ(Kinds(p), (std::vector<int32_t>{2, 1, 3}));
    EXPECT_EQ(p.MoveEffect(2, false), 2); // already last
    EXPECT_EQ(p.MoveEffect(0, true), 0);  // already first
    EXPECT_EQ(p.MoveEffect(2, true), 1);
    EXPECT_EQ(Kinds(p), (std::vector<int32_t>{2, 3, 1}));
    EXPECT_EQ(p.RemoveEffectAt(1), 0);
    EXPECT_EQ(Kinds(p), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(p.RemoveEffectAt(5), -1);
    EXPECT_EQ(p.CreateObjectEffect(1), nullptr);
}

TEST_F(PrimitiveBase, CumulativeOpacityMultipliesUpTheTree)
{
    CNode* parent = MakeNode(ptype::Group, "P");
    parent->AddRef();
    CNode* child = MakeNode(ptype::Image2D, "C");
    ASSERT_TRUE(parent->AddChild(child));
    ASSERT_TRUE(parent->GetActiveTransformation()->SetKey(attr::Transparency, 0, 50.0));
    ASSERT_TRUE(child->GetActiveTransformation()->SetKey(attr::Transparency, 0, 20.0));
    CPrimitive* primitive = child->GetPrimitive();
    EXPECT_DOUBLE_EQ(primitive->GetCumulativeOpacity(child, nullptr), 0.4);
    parent->GetPrimitive()->SetOpacityFromTransparency(false);
    EXPECT_DOUBLE_EQ(primitive->GetCumulativeOpacity(child, nullptr), 0.8);
    EXPECT_DOUBLE_EQ(primitive->GetCumulativeOpacity(nullptr, nullptr), 1.0);
    parent->Release();

    // A quarter transparent under a half transparent parent.
    CNode* half = MakeNode(ptype::Group, "H");
    half->AddRef();
    CNode* quarter = MakeNode(ptype::Image2D, "Q");
    ASSERT_TRUE(half->AddChild(quarter));
    ASSERT_TRUE(half->GetActiveTransformation()->SetKey(attr::Transparency, 0, 50.0));
    ASSERT_TRUE(quarter->GetActiveTransformation()->SetKey(attr::Transparency, 0, 25.0));
    EXPECT_DOUBLE_EQ(quarter->GetPrimitive()->GetCumulativeOpacity(quarter, nullptr), 0.375);
    half->Release();
}

TEST_F(PrimitiveBase, AnimatedKindsAndObjectTextureStamps)
{
    EXPECT_TRUE(TestPrimitive(ptype::PluginSpecificObject).IsAnimated());
    EXPECT_TRUE(TestPrimitive(ptype::Media).IsAnimated()); // visible
    TestPrimitive image(ptype::Image2D);
    EXPECT_FALSE(image.IsAnimated());
    image.SetUpdateFlag(true);
    EXPECT_TRUE(image.IsAnimated());
    EXPECT_TRUE(image.NeedsUpdate());

    EXPECT_TRUE(image.HasUnstampedObjectTexture(3));
    image.StampObjectTextures(1, 10, 0);
    EXPECT_FALSE(image.HasUnstampedObjectTexture(1));
    EXPECT_TRUE(image.HasUnstampedObjectTexture(2));
    EXPECT_FALSE(image.AreObjectTexturesStale(1, 10, 0));
    EXPECT_TRUE(image.AreObjectTexturesStale(1, 11, 0));
    EXPECT_TRUE(image.AreObjectTexturesStale(3, 10, 0));
    image.InvalidateObjectTextures(1);
    EXPECT_TRUE(image.HasUnstampedObjectTexture(1));
}

TEST_F(PrimitiveBase, InheritedWordComesFromTheFirstAncestorThatHasOne)
{
    CNode* root = MakeNode(ptype::Group, "R");
    root->AddRef();
    CNode* middle = MakeNode(ptype::Group, "M");
    CNode* leaf = MakeNode(ptype::Image2D, "L");
    ASSERT_TRUE(root->AddChild(middle));
    ASSERT_TRUE(middle->AddChild(leaf));
    EXPECT_EQ(leaf->GetPrimitive()->GetInheritedWord(), 0);
    root->GetPrimitive()->SetInheritedWord(4);
    EXPECT_EQ(leaf->GetPrimitive()->GetInheritedWord(), 4);
    middle->GetPrimitive()->SetInheritedWord(9);
    EXPECT_EQ(leaf->GetPrimitive()->GetInheritedWord(), 9);
    root->Release();
}

TEST_F(PrimitiveBase, PlainDefaults)
{
    // The record itself is covered by the stream tests.
    TestPrimitive p;
    EXPECT_EQ(p.GetGenWinDL(), true);
    EXPECT_EQ(p.GetFlags(), 0x63u);
    EXPECT_TRUE(p.HasFlags(0x21));
    EXPECT_FALSE(p.HasFlags(0x80));
    QStringList names;
    p.GetFileNamesW(names);
    EXPECT_TRUE(names.isEmpty());
    double a = 5.0;
    double b = 5.0;
    p.GetTwoValues(&a, &b);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
    p.GetTwoValues(nullptr, nullptr);
}

} // namespace
