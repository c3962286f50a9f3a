// The canvas document as the scene objects' source of background records:
// the raster a scene's message is made for and its background picture, and
// a 2D image sized in that raster (720 x 576 at a pixel aspect of 16:15)
// through the scene camera, on a real GL (EGL on llvmpipe).

#include "document/DocumentTestSupport.h"

#include "document/message/MessageEntry.h"
#include "document/message/StoredBackground.h"
#include "gl/CGL.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ports/SceneBackground.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/CameraEyeOffset.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace orvia::test {
namespace {

const CS kPalWide(720, 576, 16, 15, 0, 0, 25.0f);

// A scene camera with a 45 degree view and no eye offset.
class BackgroundCamera : public CPrimitive, public CameraEyeOffset
{
public:
    BackgroundCamera()
    {
        SetTypeId(ptype::PerspectiveCamera);
        SetRenderPassMask(ptype::kMaskCamera);
        double projection[16];
        PerspectiveMatrix(45.0, 4.0 / 3.0, 0.1, 100.0, projection);
        SetProjectionMatrix(projection);
    }
};

class SceneBackgroundRecordTest : public HostGLSurfaceTest<CanvasDocumentTest>
{
protected:
    SceneBackgroundRecordTest() : HostGLSurfaceTest(64, 64) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        m_documentService = std::make_unique<ScopedService<ISceneDocument>>(m_doc.get());
        m_doc->GetMessageEntry(m_scene.get()).canvas = kPalWide;
    }
    void TearDown() override
    {
        m_documentService.reset();
        m_scene->Clear(CSceneGraph::kClearAll);
        HostGLSurfaceTest::TearDown();
    }
    const ISceneBackgroundSource& Backgrounds() const { return *m_doc; }

    std::unique_ptr<ScopedService<ISceneDocument>> m_documentService;
};

TEST_F(SceneBackgroundRecordTest, TheRecordIsTheMessagesRasterAndItsPicture)
{
    SceneBackgroundRecord record;
    ASSERT_TRUE(Backgrounds().GetSceneBackground(m_scene.get(), &record));
    EXPECT_EQ(record.width, 720);
    EXPECT_EQ(record.height, 576);
    EXPECT_EQ(record.aspectNumerator, 16);
    EXPECT_EQ(record.aspectDenominator, 15);
    EXPECT_DOUBLE_EQ(record.PixelRatio(), 15.0 / 16.0);
    EXPECT_EQ(record.image, nullptr);
    EXPECT_EQ(record.number, CTimelineDoc::kBackgroundNone);

    // The current scene answers for no scene; a colour background is no picture.
    m_doc->SetBackgroundPrimitive(std::make_unique<CStoredBackground>(), false, m_scene.get());
    ASSERT_TRUE(Backgrounds().GetSceneBackground(nullptr, &record));
    EXPECT_EQ(record.width, 720);
    EXPECT_EQ(record.number, 2) << "a solid colour";
    EXPECT_EQ(record.image, nullptr);
    auto picture = std::make_unique<C2DObjectPrimitive>();
    const C2DObjectPrimitive* shown = picture.get();
    m_doc->SetBackgroundPrimitive(std::move(picture), false, m_scene.get());
    ASSERT_TRUE(Backgrounds().GetSceneBackground(m_scene.get(), &record));
    EXPECT_EQ(record.image, shown);
    EXPECT_EQ(record.number, CTimelineDoc::kBackgroundImage);
}

TEST_F(SceneBackgroundRecordTest, AnImageIsSizedInTheRasterOfItsScenesMessage)
{
    auto* image = new C2DObjectPrimitive();
    image->SetPixelAspect(1.0);
    image->SetDisplaySize(360, 288);
    ASSERT_GE(m_scene->AddLink(new CNode(image, m_scene.get(), true), nullptr, -1, true), 0);
    float extents[6] = {};
    EXPECT_FALSE(image->GetProjectedExtents(extents)) << "no scene camera yet";
    ASSERT_GE(m_scene->AddLink(new CNode(new BackgroundCamera, m_scene.get(), true), nullptr, -1, true), 0);
    ASSERT_TRUE(image->GetProjectedExtents(extents));
    EXPECT_GT(extents[1], 0.0f);
    EXPECT_GT(extents[3], 0.0f);
    // At a depth of 2 a 45 degree view shows 4 tan(22.5) units of the
    // raster's height; across, the camera's 4:3 spread over the raster's
    // 675 square pixels (720 at 15/16).
    const double shown = 4.0 * std::tan(22.5 * M_PI / 180.0);
    EXPECT_NEAR(extents[3] - extents[2], shown * 288.0 / 576.0, 1e-3);
    EXPECT_NEAR(extents[1] - extents[0], shown * 4.0 / 3.0 * 360.0 / 675.0, 1e-3);
}

} // namespace
} // namespace orvia::test
