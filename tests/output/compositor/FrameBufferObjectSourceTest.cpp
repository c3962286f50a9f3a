// The node whose picture a frame-buffer object caches: the object holds a
// reference to it while it is the source, remembers its primitive's frame
// and field as the stamps, and tells a stale picture from a current one.
// Also the renderer test for packed depth-stencil formats, the raster of
// the context a drawing runs on, and 3D templates drawn into a target
// through the templates' port.

#include "../EglTestSupport.h"

#include "gl/CS.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/masks/FrameBufferMasks.h"
#include "output/ports/ObjectTextureLayers.h"
#include "output/ports/OutputTemplates.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using orvia::CFrameBufferObject;

// A primitive whose current frame and field the test sets.
class StampedPrimitive : public orvia::test::TestPrimitive
{
public:
    explicit StampedPrimitive(int32_t type) : TestPrimitive(type) {}
    int32_t GetCurrentFrame() const override { return frame; }
    int32_t GetCurrentField() const override { return field; }
    int32_t frame = 0;
    int32_t field = 0;
};

class FrameBufferObjectSource : public orvia::test::SceneTest
{
protected:
    CNode* Node(int32_t type, StampedPrimitive** primitive)
    {
        *primitive = new StampedPrimitive(type);
        auto* node = new CNode(*primitive, &m_scene, true);
        node->AddRef(); // the test's own reference, given back at the end
        m_nodes.push_back(node);
        return node;
    }
    void TearDown() override
    {
        for (CNode* node : m_nodes)
            node->Release();
        orvia::test::SceneTest::TearDown();
    }
    CSceneGraph m_scene{false};
    std::vector<CNode*> m_nodes;
};

TEST_F(FrameBufferObjectSource, TheSourceIsHeldAndItsStampsTellAStalePicture)
{
    StampedPrimitive* image = nullptr;
    CNode* node = Node(orvia::ptype::Image2D, &image);
    const int32_t held = node->GetRefCount();
    CFrameBufferObject fbo(QStringLiteral("Cache"));
    EXPECT_TRUE(fbo.IsStale(node)) << "no source yet";
    EXPECT_FALSE(fbo.IsCurrent(image));

    image->frame = 12;
    image->field = 2;
    fbo.SetSource(node);
    EXPECT_EQ(fbo.GetSource(), node);
    EXPECT_EQ(node->GetRefCount(), held + 1) << "the object holds a reference";
    EXPECT_EQ(fbo.GetSourceStamp(0), 12);
    EXPECT_EQ(fbo.GetSourceStamp(1), 2);
    EXPECT_FALSE(fbo.IsStale(node));
    EXPECT_TRUE(fbo.IsCurrent(image)) << "no template: the picture is current";

    struct Case
    {
        const char* what;
        int32_t frame;
        int32_t field;
        bool stale;
    };
    const Case cases[] = {{"the same frame", 12, 2, false}, {"another frame", 13, 2, true}, {"another field", 12, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->frame = c.frame;
        image->field = c.field;
        EXPECT_EQ(fbo.IsStale(node), c.stale);
    }
    StampedPrimitive* other = nullptr;
    CNode* another = Node(orvia::ptype::Image2D, &other);
    image->frame = 12;
    image->field = 2;
    EXPECT_TRUE(fbo.IsStale(another)) << "another node's picture";

    // Stamps forgotten: the same frame no longer matches.
    fbo.ResetStamps();
    EXPECT_TRUE(fbo.IsStale(node));

    // Cleanup lets the source go.
    fbo.Cleanup();
    EXPECT_EQ(fbo.GetSource(), nullptr);
    EXPECT_EQ(node->GetRefCount(), held);
}

TEST_F(FrameBufferObjectSource, ATemplatesPictureIsComparedByItsStamps)
{
    StampedPrimitive* source = nullptr;
    CNode* node = Node(orvia::ptype::Template3D, &source);
    source->frame = 4;
    CFrameBufferObject fbo(QStringLiteral("Template"));
    fbo.SetSource(node);
    StampedPrimitive* drawn = nullptr;
    Node(orvia::ptype::Template3D, &drawn);
    drawn->frame = 4;
    EXPECT_TRUE(fbo.IsCurrent(drawn));
    drawn->frame = 5;
    EXPECT_FALSE(fbo.IsCurrent(drawn));
    EXPECT_FALSE(fbo.IsCurrent(nullptr));
    // A source node without a primitive: never current, always stale.
    fbo.SetSource(nullptr);
    EXPECT_FALSE(fbo.IsCurrent(drawn));
    EXPECT_TRUE(fbo.IsStale(node));
}

TEST(PackedFormatCards, OnlyQuadroFxCardsButTheTwoMobileOnesTakePackedFormats)
{
    struct Case
    {
        const char* renderer;
        bool packed;
    };
    const Case cases[] = {
        {"Quadro FX 4800/PCIe/SSE2", true},
        {"quadro fx 5600", true},
        {"Quadro FX 350M/PCI/SSE2", false},
        {"QUADRO FX 360M", false},
        {"Quadro 4000", false},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(orvia::CFrameBuffer::IsQuadroFxRenderer(QString::fromLatin1(c.renderer)), c.packed);
    }
}

// The templates' port draws a template into a target; other nodes never
// reach it, and without the port nothing is drawn.
class TemplateTargets : public orvia::IOutputTemplateRenderer
{
public:
    bool RenderTemplateToFbo(orvia::CFrameBuffer&, CNode& node, CFrameBufferObject& fbo) override
    {
        drawn.push_back({&node, &fbo});
        return true;
    }
    std::vector<std::pair<CNode*, CFrameBufferObject*>> drawn;
};

TEST_F(FrameBufferObjectSource, TemplatesDrawIntoATargetThroughTheirPort)
{
    orvia::CFrameBuffer buffer(nullptr);
    StampedPrimitive* primitive = nullptr;
    CNode* templateNode = Node(orvia::ptype::Template3D, &primitive);
    CNode* image = Node(orvia::ptype::Image2D, &primitive);
    CFrameBufferObject fbo(QStringLiteral("Target"));
    EXPECT_FALSE(buffer.RenderTemplateToFbo(templateNode, &fbo)) << "no templates subsystem";
    TemplateTargets templates;
    orvia::ScopedService<orvia::IOutputTemplateRenderer> installed(&templates);
    EXPECT_TRUE(buffer.RenderTemplateToFbo(templateNode, &fbo));
    EXPECT_FALSE(buffer.RenderTemplateToFbo(image, &fbo));
    EXPECT_FALSE(buffer.RenderTemplateToFbo(templateNode, nullptr));
    ASSERT_EQ(templates.drawn.size(), 1u);
    EXPECT_EQ(templates.drawn.front().first, templateNode);
    EXPECT_EQ(templates.drawn.front().second, &fbo);
}

TEST_F(FrameBufferObjectSource, WithoutAContextOfItsOwnTheContextRasterIsTheBuffersResolution)
{
    orvia::CFrameBuffer buffer(nullptr);
    buffer.SetResolution(CS(720, 576, 16, 15, 0, 0, 25.0f));
    CS expected;
    buffer.GetResolution(&expected);
    const CS raster = buffer.GetContextCS();
    EXPECT_EQ(raster.width, expected.width);
    EXPECT_EQ(raster.height, expected.height);
    EXPECT_FLOAT_EQ(raster.frameRate, expected.frameRate);
}

// Drawing into another target with viewport sizing on: the raster is the
// viewport's, its origin the offsets.
class ContextRaster : public orvia::test::EglFixture
{
};

TEST_F(ContextRaster, WhileViewportSizingTheRasterIsTheViewports)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    orvia::CFrameBuffer buffer(nullptr);
    buffer.SetResolution(CS(720, 576, 16, 15, 0, 0, 25.0f));
    glViewport(3, 4, 100, 50);
    buffer.GetMasks().SetViewportSizing(true);
    const CS sized = buffer.GetContextCS();
    EXPECT_EQ(sized.width, 100);
    EXPECT_EQ(sized.height, 50);
    EXPECT_EQ(sized.originX, 3);
    EXPECT_EQ(sized.originY, 4);
    EXPECT_FLOAT_EQ(sized.frameRate, 29.97f);
    buffer.GetMasks().SetViewportSizing(false);
    CS resolution;
    buffer.GetResolution(&resolution);
    EXPECT_EQ(buffer.GetContextCS().width, resolution.width);
}

} // namespace

namespace {

// The texture layers of the primitives that have them, keyed by node,
// surface and layer.
class NotedTextureLayers : public orvia::IObjectTextureLayers
{
public:
    std::unique_ptr<CFrameBufferObject>* GetLayerFboSlot(CNode& node, int32_t surface, int32_t layer) override
    {
        if (surface < 1 || layer < 0)
            return nullptr;
        return &slots[{&node, surface * 100 + layer}];
    }
    bool ClearsBeforeDrawing(const CNode&) const override { return clears; }
    std::map<std::pair<CNode*, int32_t>, std::unique_ptr<CFrameBufferObject>> slots;
    bool clears = false;
};

TEST_F(FrameBufferObjectSource, AnObjectsTextureLayerGetsItsTargetAndATemplateDrawsIntoIt)
{
    StampedPrimitive* primitive = nullptr;
    CNode* object = Node(orvia::ptype::WavefrontObject, &primitive);
    object->SetName(QStringLiteral("Cube"));
    EXPECT_EQ(orvia::CFrameBuffer::GetObjectFbo(object, 1, 0), nullptr) << "no primitive has layers yet";

    NotedTextureLayers layers;
    orvia::ScopedService<orvia::IObjectTextureLayers> installed(&layers);
    CFrameBufferObject* fbo = orvia::CFrameBuffer::GetObjectFbo(object, 2, 1);
    ASSERT_NE(fbo, nullptr);
    EXPECT_EQ(fbo->GetName(), QStringLiteral("Cube:2:1"));
    EXPECT_FALSE(fbo->IsValid()) << "sized later by its user";
    EXPECT_EQ(orvia::CFrameBuffer::GetObjectFbo(object, 2, 1), fbo) << "the layer keeps its target";
    EXPECT_EQ(orvia::CFrameBuffer::GetObjectFbo(object, 0, 1), nullptr) << "no such layer";
    EXPECT_EQ(orvia::CFrameBuffer::GetObjectFbo(nullptr, 2, 1), nullptr);
    CNode* group = Node(orvia::ptype::Group, &primitive);
    EXPECT_EQ(orvia::CFrameBuffer::GetObjectFbo(group, 2, 1), nullptr) << "a primitive of no kind";

    // A template node's layer is drawn by the template.
    CNode* templateNode = Node(orvia::ptype::Template3D, &primitive);
    orvia::CFrameBuffer buffer(nullptr);
    TemplateTargets templates;
    orvia::ScopedService<orvia::IOutputTemplateRenderer> templateService(&templates);
    EXPECT_TRUE(buffer.PrepareObjectFbo(templateNode, 1, 0));
    ASSERT_EQ(templates.drawn.size(), 1u);
    EXPECT_EQ(templates.drawn.front().second, orvia::CFrameBuffer::GetObjectFbo(templateNode, 1, 0));
    EXPECT_FALSE(buffer.PrepareObjectFbo(object, 1, 0)) << "no template draws an object's layer";
}

} // namespace
