// The roles a scene calls on the frame buffer it plays on: the refresh of
// the buffer's touch overlay layer after a bookkeeping pass, the main
// frame's inverting option read by the playable flag, and the streaming
// textures of the sources the media subsystem registers with the buffer.

#include "output/framebuffer/FrameBuffer.h"
#include "output/TextureSourceList.h"
#include "output/ports/OutputPreferences.h"
#include "output/ports/OverlayLayer.h"
#include "output/ports/StreamingTextureSource.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvia::CFrameBuffer;
using orvia::StreamingTexture;

// A touch layer that counts the refreshes of its object (none while it has
// no object).
class CountingOverlayLayer : public orvia::IOverlayLayer
{
public:
    explicit CountingOverlayLayer(int* refreshes, bool hasObject = true) : m_refreshes(refreshes), m_hasObject(hasObject)
    {
    }
    bool RefreshLayerObject() override
    {
        if (!m_hasObject) {
            return false;
        }
        ++*m_refreshes;
        return true;
    }

private:
    int* m_refreshes;
    bool m_hasObject;
};

class InvertingPreferences : public orvia::IOutputPreferences
{
public:
    bool SendLeavingToCanvas() const override { return false; }
    int32_t GetDefaultPreloadFrames() const override { return 2; }
    bool StatusUpdatesDuringPlay() const override { return true; }
    bool KeepMessageNumbers() const override { return false; }
    bool IsInvertingOption() const override { return inverting; }
    bool inverting = false;
};

class VideoSource : public orvia::IStreamingTextureSource
{
public:
    VideoSource(const char* name, uint32_t id) : m_name(QString::fromLatin1(name)), m_id(id) {}
    QString GetName() const override { return m_name; }
    StreamingTexture GetCurrentTexture() override
    {
        StreamingTexture texture;
        texture.textureId = m_id;
        texture.values[0] = 1920;
        texture.values[1] = static_cast<int32_t>(++asked);
        return texture;
    }
    int asked = 0;

private:
    QString m_name;
    uint32_t m_id;
};

class FrameBufferSceneRoles : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene.SetDefaultFrameBuffer(&m_buffer);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        SceneTest::TearDown();
    }
    CFrameBuffer m_buffer{nullptr};
    CSceneGraph m_scene{false};
};

TEST_F(FrameBufferSceneRoles, TheScenesRefreshReachesTheBuffersOverlayLayer)
{
    EXPECT_FALSE(m_scene.RefreshOverlayLayer()) << "a buffer without an overlay layer";
    int refreshes = 0;
    m_buffer.SetOverlayLayer(std::make_unique<CountingOverlayLayer>(&refreshes));
    ASSERT_TRUE(m_buffer.HasOverlayLayer());
    // The call the scene's render pass makes after a bookkeeping pass.
    EXPECT_TRUE(m_scene.RefreshOverlayLayer());
    EXPECT_TRUE(m_scene.RefreshOverlayLayer());
    EXPECT_EQ(refreshes, 2);

    int others = 0;
    m_buffer.SetOverlayLayer(std::make_unique<CountingOverlayLayer>(&others, false));
    EXPECT_FALSE(m_scene.RefreshOverlayLayer()) << "a layer without its object";
    m_buffer.SetOverlayLayer(nullptr);
    EXPECT_FALSE(m_buffer.HasOverlayLayer());
    EXPECT_FALSE(m_scene.RefreshOverlayLayer());
    EXPECT_EQ(refreshes, 2);
}

TEST_F(FrameBufferSceneRoles, TheInvertingOptionTurnsThePlayableFlagRound)
{
    m_scene.SetRenderingMode(1);
    ASSERT_TRUE(m_scene.UpdatePlayableFlag(true));
    EXPECT_FALSE(m_scene.IsPlayableFlagClear()) << "no main frame: the option is off";
    InvertingPreferences preferences;
    orvia::ScopedService<orvia::IOutputPreferences> mainFrame(&preferences);
    EXPECT_FALSE(m_scene.IsPlayableFlagClear());
    preferences.inverting = true;
    EXPECT_TRUE(m_scene.IsPlayableFlagClear());
    m_scene.SetRenderingMode(0);
    EXPECT_FALSE(m_scene.UpdatePlayableFlag(true));
    EXPECT_FALSE(m_scene.IsPlayableFlagClear());
}

TEST_F(FrameBufferSceneRoles, ASurfaceFindsTheStreamingSourcesOfItsBuffer)
{
    CNode* node = orvia::test::MakeNode(orvia::ptype::Image2D, QStringLiteral("Screen"), &m_scene);
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
    CPrimitive* primitive = node->GetPrimitive();
    StreamingTexture texture;
    EXPECT_FALSE(primitive->GetStreamingTexture(QStringLiteral("Capture Stream 1"), &texture)) << "no source";

    VideoSource first("Capture Stream 1", 7);
    VideoSource twin("Capture Stream 1", 8);
    VideoSource second("Camera 2", 9);
    orvia::CTextureSourceList& sources = m_buffer.GetTextureSources();
    EXPECT_FALSE(sources.Add(nullptr));
    EXPECT_TRUE(sources.Add(&first));
    EXPECT_FALSE(sources.Add(&first)) << "registered once";
    EXPECT_TRUE(sources.Add(&twin));
    EXPECT_TRUE(sources.Add(&second));
    EXPECT_EQ(sources.GetCount(), 3u);

    ASSERT_TRUE(primitive->GetStreamingTexture(QStringLiteral("Capture Stream 1"), &texture));
    EXPECT_EQ(texture.textureId, 7u) << "the first source of the name";
    EXPECT_EQ(texture.values[0], 1920);
    EXPECT_EQ(texture.values[1], 1);
    ASSERT_TRUE(primitive->GetStreamingTexture(QStringLiteral("Camera 2"), &texture));
    EXPECT_EQ(texture.textureId, 9u);
    EXPECT_FALSE(primitive->GetStreamingTexture(QStringLiteral("camera 2"), &texture)) << "names are case-sensitive";

    EXPECT_TRUE(sources.Remove(&first));
    EXPECT_FALSE(sources.Remove(&first));
    ASSERT_TRUE(primitive->GetStreamingTexture(QStringLiteral("Capture Stream 1"), &texture));
    EXPECT_EQ(texture.textureId, 8u);
    EXPECT_TRUE(sources.Remove(&twin));
    EXPECT_TRUE(sources.Remove(&second));
    EXPECT_FALSE(primitive->GetStreamingTexture(QStringLiteral("Camera 2"), &texture));
    EXPECT_EQ(first.asked, 1);
}

} // namespace
