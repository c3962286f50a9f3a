// Where a flipbook in field mode stands on the screen: the scene asks its
// projected extents through the primitive, and the image that answers is
// picked by the primitive's current field mapped as the content draw maps
// it (2 to 0, 1 to 1, above 2 the field less one), on a real GL.

#include "objects2d/ImagePrimitiveSupport.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ClockFlipbookRegistration.h"
#include "objects2d/flipbook/FlipbookPrimitive.h"
#include "platform/egl/GLHeaders.h"
#include "render/TextureManager.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/CameraEyeOffset.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/TempDir.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace flipbook_extents_test {

constexpr int kSurfaceWidth = 640;
constexpr int kSurfaceHeight = 360;
constexpr int32_t kImages = 10;

// The scene's camera: the projection the test sets, no eye offset.
class ExtentsCamera : public CPrimitive, public orvia::CameraEyeOffset
{
public:
    ExtentsCamera()
    {
        SetTypeId(orvia::ptype::PerspectiveCamera);
        SetRenderPassMask(orvia::ptype::kMaskCamera);
    }
};

// A flipbook whose current field the test chooses, as an output drawing
// fields would give it.
class FieldFlipbook : public CFlipbookPrimitive
{
public:
    int32_t GetCurrentField() const override { return field; }
    int32_t field = 0;
};

class FlipbookExtents : public orvia::test::HostGLSurfaceTest<>
{
protected:
    FlipbookExtents() : HostGLSurfaceTest(kSurfaceWidth, kSurfaceHeight) {}

    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        orvia::RegisterClockFlipbookAndSpacingPrimitives();
        CGL* gl = GL(ContextTypeCurrent);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        gl->Perspective(45.0, static_cast<double>(kSurfaceWidth) / kSurfaceHeight, 0.1, 100.0);
        double projection[16] = {};
        gl->GetDoublev(GL_PROJECTION_MATRIX, projection);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
        m_document.hasBackground = true;
        m_document.background.width = kSurfaceWidth;
        m_document.background.height = kSurfaceHeight;
        m_scene.SetDefaultFrameBuffer(&m_output);
        auto* camera = new ExtentsCamera();
        camera->SetProjectionMatrix(projection);
        ASSERT_GE(m_scene.AddLink(new CNode(camera, &m_scene, true), nullptr, -1, true), 0);

        m_flipbook = new FieldFlipbook();
        auto* node = new CNode(m_flipbook, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        ASSERT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, -2.0, 0, 0, nullptr, false));
        const QString prefix = QString::fromStdString(m_dir.file("field_"));
        for (int32_t i = 0; i < kImages; ++i) {
            const std::string path =
                CFlipbookPrimitive::SequenceFileName(prefix, QStringLiteral("png"), i, 2).toStdString();
            ASSERT_EQ(std::system(("convert -size 4x4 xc:red '" + path + "' 2>/dev/null").c_str()), 0);
        }
        ASSERT_TRUE(m_flipbook->LoadSequence(prefix, QStringLiteral("png"), 0, kImages - 1, 2));
        // Each image as wide as its key tells: 20 pixels for key 0, 40 for key 1 ...
        for (int32_t key = 0; key < kImages; ++key)
            m_flipbook->ImageByKey(key)->SetFirstImageSize(20 * (key + 1), 40);
    }
    void TearDown() override
    {
        m_scene.SetDefaultFrameBuffer(nullptr);
        orvia::ServiceOrDefault<CTextureManager>().Purge();
        HostGLSurfaceTest::TearDown();
    }

    // The extents image `key` answers on its own (with the flipbook's node).
    float WidthOf(int32_t key)
    {
        float extents[6] = {};
        EXPECT_EQ(m_flipbook->ImageByKey(key)->GetProjectedExtents(extents), 1) << key;
        return extents[1] - extents[0];
    }

    orvia::test::TempDir m_dir;
    orvia::test::BackgroundDocument m_document;
    orvia::test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    FieldFlipbook* m_flipbook = nullptr;
};

TEST_F(FlipbookExtents, InFieldModeTheMappedCurrentFieldPicksTheImage)
{
    m_flipbook->SetFieldMode(true);
    m_flipbook->SetIgnorePauses(true);
    // The counter at 3: twice it is 6, not a multiple of 9, so the image's
    // key is 6 plus the mapped field.
    m_flipbook->SetCounter(3.0f);
    CPrimitive* primitive = m_flipbook;
    struct Pick { int32_t field; int32_t key; };
    for (const Pick& p : {Pick{0, 6}, Pick{1, 7}, Pick{2, 6}, Pick{3, 8}, Pick{4, 9}, Pick{5, 0}}) {
        m_flipbook->field = p.field;
        float extents[6] = {};
        ASSERT_EQ(primitive->GetProjectedExtents(extents), 1) << p.field;
        EXPECT_FLOAT_EQ(extents[1] - extents[0], WidthOf(p.key)) << "field " << p.field;
    }
    // The widths tell the images apart.
    EXPECT_GT(WidthOf(7), WidthOf(6));

    // Outside field mode the field is not mapped, and the counter picks: key 3.
    m_flipbook->SetFieldMode(false);
    m_flipbook->field = 2;
    float extents[6] = {};
    ASSERT_EQ(primitive->GetProjectedExtents(extents), 1);
    EXPECT_FLOAT_EQ(extents[1] - extents[0], WidthOf(3));
}

} // namespace flipbook_extents_test
