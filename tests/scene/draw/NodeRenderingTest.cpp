// A node drawing its primitive in the render pass, and the node queries.

#include "support/scene/RecordingGLSceneTest.h"
#include "DrawTestSupport.h"

#include "gl/GLSelect.h"
#include "platform/dispatch/Variant.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeMap.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/primitive/Primitive.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
using Calls = std::vector<std::string>;

class CountingPrimitive : public orvia::test::TestPrimitive
{
public:
    explicit CountingPrimitive(int32_t typeId) : TestPrimitive(typeId) {}
    void Draw(CAnimationState*, const int32_t*, int32_t) override
    {
        ++draws;
        if (throws) {
            throw std::runtime_error("draw failed");
        }
    }
    int draws = 0;
    bool throws = false;
};

class NodeRendering : public orvia::test::RecordingGLSceneTest<>
{
protected:
    CNode* Add(CPrimitive* primitive, int32_t id, CNode* parent = nullptr)
    {
        auto* node = new CNode(primitive, &m_scene, true);
        node->SetName(QStringLiteral("N%1").arg(id));
        EXPECT_EQ(m_scene.AddLink(node, parent, id, true), id);
        return node;
    }

    CSceneGraph m_scene{false};
};

TEST_F(NodeRendering, DrawsWithItsPickNameLoaded)
{
    auto* primitive = new CountingPrimitive(ptype::Image2D);
    CNode* node = Add(primitive, 5);
    m_gl.ClearCalls();
    EXPECT_TRUE(node->RenderPrimitive(0, 0));
    EXPECT_EQ(primitive->draws, 1);
    EXPECT_EQ(m_gl.Calls(), (Calls{"LoadName(0x30D45)", "LoadName(0x0)"}));

    orvia::SetCurrentContextType(ContextTypePBuf);
    m_pbuffer.ClearCalls();
    EXPECT_TRUE(node->RenderPrimitive(0, 0));
    EXPECT_TRUE(m_pbuffer.Calls().empty());
    EXPECT_EQ(primitive->draws, 2);
}

TEST_F(NodeRendering, InvisibleAndFailingPrimitives)
{
    auto* hidden = new CountingPrimitive(ptype::Image2D);
    CNode* hiddenNode = Add(hidden, 1);
    hidden->SetVisibleFlag(false);
    EXPECT_FALSE(hiddenNode->RenderPrimitive(0, 0));
    EXPECT_EQ(hidden->draws, 0);

    auto* failing = new CountingPrimitive(ptype::Image2D);
    failing->throws = true;
    CNode* failingNode = Add(failing, 2);
    orvia::test::LogCapture log;
    m_gl.ClearCalls();
    EXPECT_TRUE(failingNode->RenderPrimitive(0, 0));
    EXPECT_EQ(log.Count("Main", "Exception rendering primitive for node N2"), 1u);
    EXPECT_EQ(m_gl.Calls().back(), "LoadName(0x0)");
}

TEST_F(NodeRendering, RenderOrderTest)
{
    struct Case
    {
        int32_t type;
        double transparency;
        bool playing;
        bool drawn;
    };
    const Case cases[] = {
        {ptype::Image2D, 0.0, false, true},
        {ptype::Image2D, 100.0, false, false},
        {ptype::Image2D, 100.0, true, true},
        {ptype::TextWindow, 100.0, false, true},
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(id);
        auto* primitive = new CountingPrimitive(c.type);
        if (c.type == ptype::TextWindow) {
            primitive->SetMask(ptype::kMaskTextWindow);
        }
        CNode* node = Add(primitive, id++);
        ASSERT_TRUE(node->SetKeyFrame(orvia::attr::Transparency, 0, c.transparency, 0, 0, nullptr, false));
        ASSERT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, 4.0, 0, 0, nullptr, false));
        double depth = 0.0;
        EXPECT_EQ(node->GetRenderOrderInfo(0, 0, true, false, c.playing, false, &depth), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(depth, 4.0);
        }
    }
}

TEST_F(NodeRendering, AttributeIdsByName)
{
    CNode* node = Add(new CountingPrimitive(ptype::Image2D), 1);
    EXPECT_EQ(node->GetAttributeId(QStringLiteral("XPosition")), 0);
    EXPECT_EQ(node->GetAttributeId(QStringLiteral("xposition")), 54);
    EXPECT_EQ(node->GetAttributeId(QStringLiteral("No Such Attribute")), 54);
}

TEST_F(NodeRendering, TreeQueries)
{
    CNode* group = Add(new CountingPrimitive(ptype::Group), 1);
    CNode* image = Add(new CountingPrimitive(ptype::Image2D), 2, group);
    CNode* leaf = Add(new CountingPrimitive(ptype::TextWindow), 3, image);
    EXPECT_EQ(leaf->GetRoot(), group);
    EXPECT_EQ(group->GetRoot(), group);
    EXPECT_EQ(leaf->FindAncestorOfType(ptype::Group), group);
    EXPECT_EQ(leaf->FindAncestorOfType(ptype::Image2D), image);
    EXPECT_EQ(leaf->FindAncestorOfType(ptype::Template3D), nullptr);
}

TEST_F(NodeRendering, HotSpotCandidates)
{
    struct Case
    {
        int32_t type;
        const char* objectName;
        bool candidate;
    };
    const Case cases[] = {
        {ptype::Character3D, "", false},     {ptype::Events, "", true},
        {ptype::PluginSpecificObject, "Vexo DVE", true}, {ptype::PluginSpecificObject, "Other", false},
        {ptype::Image2D, "", true},          {ptype::PerspectiveCamera, "", false},
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto* primitive = new CountingPrimitive(c.type);
        primitive->SetObjectName(QString::fromLatin1(c.objectName));
        CNode* node = Add(primitive, id++);
        EXPECT_EQ(node->IsHotSpotCandidate(), c.candidate);
    }
}

// Notes Draw, Render (slot 9), Enable and Disable.
class EnablingPrimitive : public orvia::test::TestPrimitive
{
public:
    explicit EnablingPrimitive(int32_t typeId) : TestPrimitive(typeId) {}
    void Draw(CAnimationState*, const int32_t*, int32_t) override { ++draws; }
    void Render(CAnimationState*, const int32_t*, int32_t) override { ++renders; }
    void Enable(int32_t) override { ++enables; }
    void Disable() override { ++disables; }
    int draws = 0;
    int renders = 0;
    int enables = 0;
    int disables = 0;
};

TEST_F(NodeRendering, ClipRenderDrawsTheFirstFrameOnlyFromFrameZero)
{
    orvia::test::FakeSceneOutput output;
    m_scene.SetDefaultFrameBuffer(&output);
    auto* clip = new EnablingPrimitive(ptype::Clip);
    CNode* node = Add(clip, 1);
    EXPECT_TRUE(node->RenderPrimitive(0, 0));
    EXPECT_EQ(clip->draws, 1);
    output.clipRender = true;
    EXPECT_TRUE(node->RenderPrimitive(0, 0));
    EXPECT_EQ(clip->draws, 1);
    EXPECT_EQ(clip->renders, 1);
    node->SetStartFrame(5, false);
    EXPECT_TRUE(node->RenderPrimitive(5, 0));
    EXPECT_EQ(clip->renders, 1);
    m_scene.SetDefaultFrameBuffer(nullptr);
}

TEST_F(NodeRendering, SkippedNodes)
{
    auto* light = new EnablingPrimitive(ptype::PositionalLight);
    CNode* lightNode = Add(light, 1);
    CNode::SetLightDisplayFlags(true, false);
    EXPECT_FALSE(lightNode->RenderPrimitive(0, 0));
    CNode::SetLightDisplayFlags(true, true);
    EXPECT_TRUE(lightNode->RenderPrimitive(0, 0));
    CNode::SetLightDisplayFlags(false, false);

    // A 3D template that fails its check.
    auto* tmpl = new orvia::test::TemplatePrimitive(nullptr, "t");
    tmpl->passes = false;
    CNode* templateNode = Add(tmpl, 2);
    EXPECT_FALSE(templateNode->RenderPrimitive(0, 0));

    // While only the update-out transition draws, other nodes are passed
    // over as drawn; event nodes still draw.
    auto* image = new EnablingPrimitive(ptype::Image2D);
    CNode* imageNode = Add(image, 3);
    auto* event = new EnablingPrimitive(ptype::Events);
    CNode* eventNode = Add(event, 4);
    m_scene.SetPlayStateWord(0x80);
    EXPECT_TRUE(imageNode->RenderPrimitive(0, 0));
    EXPECT_EQ(image->draws, 0);
    EXPECT_TRUE(eventNode->RenderPrimitive(0, 0));
    EXPECT_EQ(event->draws, 1);
    ASSERT_TRUE(imageNode->AddTransformation(QStringLiteral("Update Out"), false, nullptr, 0));
    EXPECT_TRUE(imageNode->RenderPrimitive(0, 0));
    EXPECT_EQ(image->draws, 1);
    m_scene.SetPlayStateWord(0);
}

TEST_F(NodeRendering, UpdateEnable)
{
    auto* image = new EnablingPrimitive(ptype::Image2D);
    CNode* node = Add(image, 1);
    // Another category: nothing happens.
    EXPECT_FALSE(node->UpdateEnable(ptype::kMaskCamera, 0, 0, true, false, false));
    EXPECT_EQ(image->enables + image->disables, 0);
    EXPECT_TRUE(node->UpdateEnable(ptype::kMaskVisual, 0, 0, true, false, false));
    EXPECT_EQ(image->enables, 1);
    // Not drawing, or outside the transformation: disabled.
    EXPECT_FALSE(node->UpdateEnable(ptype::kMaskVisual, 0, 0, false, false, false));
    EXPECT_FALSE(node->UpdateEnable(ptype::kMaskVisual, node->GetEndFrame() + 50, 0, true, false, false));
    EXPECT_EQ(image->disables, 2);
    // Invisible: refused.
    image->SetVisibleFlag(false);
    EXPECT_FALSE(node->UpdateEnable(ptype::kMaskVisual, 0, 0, true, false, false));
    EXPECT_EQ(image->enables, 1);

    // A camera is clamped into its range and enabled even when hidden.
    auto* camera = new EnablingPrimitive(ptype::PerspectiveCamera);
    CNode* cameraNode = Add(camera, 2);
    camera->SetVisibleFlag(false);
    EXPECT_TRUE(cameraNode->UpdateEnable(ptype::kMaskCamera, cameraNode->GetEndFrame() + 50, 0, true, false, false));
    EXPECT_EQ(camera->enables, 1);
}

TEST_F(NodeRendering, NodeQueries)
{
    CNode* group = Add(new CountingPrimitive(ptype::Group), 1);
    CNode* image = Add(new CountingPrimitive(ptype::Image2D), 2, group);
    CNode* leaf = Add(new CountingPrimitive(ptype::TextWindow), 3, image);

    CNodeMap ancestors;
    leaf->CollectAncestorsInto(ancestors);
    leaf->CollectAncestorsInto(ancestors);
    EXPECT_EQ(ancestors.Size(), 2u);
    EXPECT_TRUE(ancestors.Holds(group));
    EXPECT_TRUE(ancestors.Holds(image));

    // Children are editable on their own when the parent stops visibility
    // propagation (the base primitive does); roots always.
    EXPECT_TRUE(group->IsSeparatelyEditable());
    EXPECT_TRUE(leaf->IsSeparatelyEditable());
    orvia::test::FakeSceneOutput output;
    output.fieldPlay = true;
    m_scene.SetDefaultFrameBuffer(&output);
    EXPECT_FALSE(group->IsSeparatelyEditable());
    EXPECT_FALSE(leaf->CheckFieldMode()); // the base primitive refuses fields
    output.fieldPlay = false;
    EXPECT_TRUE(leaf->CheckFieldMode());
    CNode::SetRestrictedEditing(true);
    EXPECT_FALSE(leaf->CheckFieldMode());
    CNode::SetRestrictedEditing(false);

    EXPECT_TRUE(leaf->IsDefaultTransformationActive());
    auto* tmpl = new orvia::test::TemplatePrimitive(nullptr, "t");
    CNode* templateNode = Add(tmpl, 4);
    EXPECT_TRUE(templateNode->CanKeyPlaybackEvents());
    tmpl->keyable = false;
    EXPECT_FALSE(templateNode->CanKeyPlaybackEvents());
    EXPECT_TRUE(image->CanKeyPlaybackEvents());
    m_scene.SetDefaultFrameBuffer(nullptr);
}

TEST_F(NodeRendering, IsFinished)
{
    orvia::test::FakeSceneOutput output;
    m_scene.SetDefaultFrameBuffer(&output);
    CNode* node = Add(new CountingPrimitive(ptype::Image2D), 1);
    CTransformation* t = node->GetActiveTransformation();
    // Not running: finished.
    EXPECT_TRUE(node->IsFinished(0));
    m_scene.SetPlayStateWord(0x4);
    EXPECT_FALSE(node->IsFinished(0));
    t->SetCurrentFrame(t->GetStart() + t->GetLength() - 1);
    EXPECT_TRUE(node->IsFinished(0));
    t->SetHoldLast(true);
    EXPECT_FALSE(node->IsFinished(0));
    EXPECT_TRUE(node->IsFinished(1));
    t->SetDisabled(true);
    EXPECT_FALSE(node->IsFinished(0));
    EXPECT_TRUE(node->IsFinished(2));
    m_scene.SetPlayStateWord(0);
    m_scene.SetDefaultFrameBuffer(nullptr);
}

// Keeps named values per key and name.
class ValueManager : public orvia::IPropertyManager
{
public:
    void RemoveContainer(const QString&, uint32_t) override {}
    bool HasContainer(const QString&) const override { return true; }
    bool GetPropertyValue(const QString& key, int32_t, const QString&, const QString& name,
                          orvia::Variant* value) const override
    {
        auto it = values.find(key + "/" + name);
        if (it == values.end()) {
            return false;
        }
        *value = it->second;
        return true;
    }
    bool SetPropertyValue(const QString& key, int32_t, const QString&, const QString& name,
                          const orvia::Variant& value) override
    {
        values[key + "/" + name] = value;
        return true;
    }
    std::map<QString, orvia::Variant> values;
};

TEST_F(NodeRendering, TextColour)
{
    ValueManager manager;
    m_scene.SetPropertyManager(&manager);
    auto* image = new CountingPrimitive(ptype::Image2D);
    image->SetPropertyKey(QStringLiteral("{image}"));
    CNode* imageNode = Add(image, 1);
    auto* event = new CountingPrimitive(ptype::Events);
    event->SetPropertyKey(QStringLiteral("{event}"));
    CNode* eventNode = Add(event, 2);

    EXPECT_EQ(imageNode->GetTextColour(), 0);
    imageNode->SetTextColour(0xFF00);
    EXPECT_EQ(imageNode->GetTextColour(), 0xFF00);
    EXPECT_FALSE(imageNode->GetTextColourFlag());
    eventNode->SetTextColour(0);
    EXPECT_FALSE(eventNode->GetTextColourFlag());
    eventNode->SetTextColour(7);
    EXPECT_TRUE(eventNode->GetTextColourFlag());
    // Stored as text by another writer.
    manager.values[QStringLiteral("{event}/_UI_TextColor")] = orvia::Variant::FromString(QStringLiteral("12"));
    EXPECT_EQ(eventNode->GetTextColour(), 12);
    m_scene.SetPropertyManager(nullptr);
}

TEST_F(NodeRendering, OrderDepthOfACompositeChildIsItsEyeSpaceOrigin)
{
    orvia::test::GeometryGL gl;
    orvia::RegisterGLObjects(&gl, &gl, &gl, &m_pbuffer, &gl);
    CNode* parent = Add(new CountingPrimitive(ptype::Group), 1);
    auto* childPrimitive = new CountingPrimitive(ptype::Image2D);
    CNode* child = Add(childPrimitive, 2, parent);
    ASSERT_TRUE(child->SetKeyFrame(orvia::attr::ZPosition, 0, 4.0, 0, 0, nullptr, false));
    double depth = 0.0;
    ASSERT_TRUE(child->GetRenderOrderInfo(0, 0, true, false, true, false, &depth));
    EXPECT_EQ(depth, 4.0);
    childPrimitive->SetCompositeTransform(true);
    gl.origins = {-7.5f};
    gl.ClearCalls();
    ASSERT_TRUE(child->GetRenderOrderInfo(0, 0, true, false, true, false, &depth));
    EXPECT_EQ(depth, -7.5);
    const Calls calls = gl.Calls();
    EXPECT_EQ(orvia::test::CountOf(calls, "PushMatrix()"), 1u);
    EXPECT_EQ(orvia::test::CountOf(calls, "PopMatrix()"), 1u);
    // A root keeps its Z position.
    ASSERT_TRUE(parent->SetKeyFrame(orvia::attr::ZPosition, 0, 2.0, 0, 0, nullptr, false));
    ASSERT_TRUE(parent->GetRenderOrderInfo(0, 0, true, false, true, false, &depth));
    EXPECT_EQ(depth, 2.0);
    orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_pbuffer, &m_gl);
}

} // namespace
