// The quad size scripts read from an image element's Verticies object, on a
// real GL that sizes the quad: the drawn width (pixel aspect included) and
// the height, read live from the image, and an invalid item once the image
// is deleted.

#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "document/ports/MacroEngine.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/FakeSceneOutput.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia;
using namespace orvia::automation;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

class VerticiesMacroRunning : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
};

Variant VerticiesGet(CDispatchObject& object, const char* name, DispatchError* error = nullptr)
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result, error);
    return result;
}

class ImageVerticies : public test::HostGLSurfaceTest<>
{
protected:
    ImageVerticies() : HostGLSurfaceTest(kWidth, kHeight) {}

    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kWidth, kHeight);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        gl->Perspective(45.0, static_cast<double>(kWidth) / kHeight, 0.1, 100.0);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_image = new C2DObjectPrimitive();
        m_node = new CNode(m_image, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        m_image->m_nTexId = 1;
        m_image->SetDisplaySize(kWidth / 2, kHeight / 2);
        ASSERT_TRUE(m_image->UpdateGeometry());
        m_proxy = CreateElementProxy(-1, m_image, nullptr);
        ASSERT_NE(m_proxy, nullptr);
    }
    void TearDown() override
    {
        if (m_proxy)
            m_proxy->Release();
        m_scene.SetDefaultFrameBuffer(nullptr);
        HostGLSurfaceTest::TearDown();
    }

    test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    C2DObjectPrimitive* m_image = nullptr;
    CNode* m_node = nullptr;
    CElementProxy* m_proxy = nullptr;
};

TEST_F(ImageVerticies, XAndYAreTheQuadsDrawnSizeReadLive)
{
    CDispatchObject* vertices = DispatchOf(VerticiesGet(*m_proxy, "Verticies"));
    ASSERT_NE(vertices, nullptr);
    const double width = m_image->GetDisplayWidth();
    const double height = m_image->GetQuadHeight();
    ASSERT_GT(width, 0.0);
    ASSERT_GT(height, 0.0);
    EXPECT_DOUBLE_EQ(VerticiesGet(*vertices, "X").Real(), width);
    EXPECT_DOUBLE_EQ(VerticiesGet(*vertices, "Y").Real(), height);

    // A later pixel aspect (the quad sized again) shows in the same
    // object: it keeps no copy.
    m_image->SetPixelAspect(2.0 * m_image->GetPixelAspect());
    ASSERT_TRUE(m_image->UpdateGeometry());
    EXPECT_DOUBLE_EQ(VerticiesGet(*vertices, "X").Real(), m_image->GetDisplayWidth());
    EXPECT_NE(VerticiesGet(*vertices, "X").Real(), width);
    EXPECT_DOUBLE_EQ(VerticiesGet(*vertices, "Y").Real(), m_image->GetQuadHeight());

    // The image deleted under it: an invalid item, never a read of freed memory.
    m_scene.RemoveNode(m_node, true, false);
    VerticiesMacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    DispatchError error;
    VerticiesGet(*vertices, "X", &error);
    EXPECT_EQ(error.code, eorvErrInvalidItem);
    vertices->Release();
}

} // namespace
