// A node drawing its primitive in the render pass, and the node queries.

#include "../support/SceneTestSupport.h"

#include "gl/GLSelect.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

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

class NodeRendering : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_pbuffer, &m_gl);
        orvia::SetCurrentContextType(ContextTypeWin);
    }
    void TearDown() override
    {
        orvia::SetCurrentContextType(0);
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        SceneTest::TearDown();
    }

    CNode* Add(CPrimitive* primitive, int32_t id, CNode* parent = nullptr)
    {
        auto* node = new CNode(primitive, &m_scene, true);
        node->SetName(QStringLiteral("N%1").arg(id));
        EXPECT_EQ(m_scene.AddLink(node, parent, id, true), id);
        return node;
    }

    orvia::test::RecordingGL m_gl;
    orvia::test::RecordingGL m_pbuffer;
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

} // namespace
