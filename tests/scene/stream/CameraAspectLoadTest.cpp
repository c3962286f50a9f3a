// A loaded camera keeps the picture's proportions on the output its play
// item plays on: its aspect is scaled by the display aspect of the canvas
// standard the message was stored for over that of the current one.

#include "support/scene/SceneTestSupport.h"
#include "StreamTestSupport.h"

#include "gl/CS.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/SceneElementsCanvas.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orvia::test::stream;
namespace ptype = orvia::ptype;

constexpr float kStoredAspect = 4.0f / 3.0f;
// The version of the camera record the next camera reads.
int32_t g_recordVersion = 6;

class AspectCamera : public orvia::test::TestPrimitive, public orvia::ICameraRole
{
public:
    AspectCamera() : TestPrimitive(ptype::PerspectiveCamera), m_version(g_recordVersion) {}
    float GetAspect() const override { return aspect; }
    void SetAspect(float value) override { aspect = value; }
    int32_t GetRecordVersion() const override { return m_version; }
    float aspect = kStoredAspect;

private:
    int32_t m_version;
};

std::unique_ptr<CPrimitive> MakeCamera(int32_t, int32_t)
{
    return std::make_unique<AspectCamera>();
}

class PlayItemCanvas : public orvia::ISceneElementsCanvas
{
public:
    uint32_t GetFlagWord() const override { return flags; }
    bool GetStoredStandard(CS* standard) const override
    {
        *standard = stored;
        return true;
    }
    bool GetCurrentStandard(CS* standard) const override
    {
        *standard = current;
        return true;
    }
    uint32_t flags = kRescaleCamera;
    CS stored{720, 576, 16.0 / 15.0, 25.0f};   // 4:3
    CS current{1920, 1080, 1.0, 25.0f};        // 16:9
};

class CameraAspectLoad : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(ptype::PerspectiveCamera, &MakeCamera);
    }
    void TearDown() override
    {
        g_recordVersion = 6;
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(ptype::PerspectiveCamera, nullptr);
        SceneTest::TearDown();
    }
    static Bytes StoreCamera()
    {
        CSceneGraph stored(false);
        auto* node = new CNode(new AspectCamera, &stored, true);
        node->SetName(QStringLiteral("Camera"));
        EXPECT_GE(stored.AddLink(node, nullptr, -1, true), 0);
        return Store([&stored](CArchive& ar) { stored.SerializeMessage(ar); });
    }

    MarkerSections m_sections;
    orvia::ScopedService<orvia::ISceneStreamSections> m_sectionsService{&m_sections};
};

TEST_F(CameraAspectLoad, TheLoadedCameraFollowsThePlayItemsOutput)
{
    struct Case
    {
        const char* name;
        bool playItem;
        uint32_t flags;
        int32_t version;
        CS current;
        float aspect;
    };
    const CS wide{1920, 1080, 1.0, 25.0f};
    const Case cases[] = {
        {"4:3 message on a 16:9 output", true, orvia::ISceneElementsCanvas::kRescaleCamera, 6, wide, 1.0f},
        {"same standard", true, orvia::ISceneElementsCanvas::kRescaleCamera, 7, CS{720, 576, 16.0 / 15.0, 25.0f},
         kStoredAspect},
        {"flag clear", true, 0x1, 6, wide, kStoredAspect},
        {"camera record before version 6", true, orvia::ISceneElementsCanvas::kRescaleCamera, 5, wide,
         kStoredAspect},
        {"no play item", false, orvia::ISceneElementsCanvas::kRescaleCamera, 6, wide, kStoredAspect},
        {"current standard without a height", true, orvia::ISceneElementsCanvas::kRescaleCamera, 6,
         CS{1920, 0, 1.0, 25.0f}, kStoredAspect},
    };
    const Bytes bytes = StoreCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_recordVersion = c.version;
        PlayItemCanvas canvas;
        canvas.flags = c.flags;
        canvas.current = c.current;
        CSceneGraph loaded(false);
        if (c.playItem) {
            loaded.AttachSceneElements(nullptr, &canvas);
        }
        ASSERT_EQ(Load(bytes, [&](CArchive& ar) { loaded.LoadScene(ar, -1); }), -1);
        auto* camera = dynamic_cast<AspectCamera*>(loaded.GetCamera());
        ASSERT_NE(camera, nullptr);
        EXPECT_NEAR(camera->aspect, c.aspect, 1e-4);
        loaded.DetachSceneElements();
    }
}

TEST_F(CameraAspectLoad, OnlyTheScenesCameraIsRescaled)
{
    CSceneGraph scene(false);
    PlayItemCanvas canvas;
    scene.AttachSceneElements(nullptr, &canvas);
    AspectCamera loose;
    EXPECT_FALSE(scene.RescaleLoadedCameraAspect(&loose));
    EXPECT_FLOAT_EQ(loose.aspect, kStoredAspect);
    EXPECT_FALSE(scene.RescaleLoadedCameraAspect(nullptr));
    scene.DetachSceneElements();
    EXPECT_EQ(scene.GetSceneElementsCanvas(), nullptr);
}

} // namespace
