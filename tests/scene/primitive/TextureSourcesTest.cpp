// Surface texture sources set through the base primitive: plug-in sources
// with their GUID suffix, the same source set again, the children's dynamic
// texture counts, streams, and the gradient description's 192 + 4 bytes.

#include "support/scene/SceneTestSupport.h"
#include "support/LogCapture.h"
#include "support/scene/FakeSceneOutput.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/OutputTextureSources.h"
#include "scene/ports/PluginTextures.h"
#include "scene/ports/SurfaceTexturePool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <tuple>
#include <vector>

namespace {

// Keeps its surface properties by (property, surface, channel).
class SurfaceRecordingPrimitive : public orvia::test::TestPrimitive
{
public:
    using Key = std::tuple<int32_t, int32_t, int32_t>;
    bool SetSurfaceInt(int32_t property, int32_t surface, int32_t channel, int32_t value) override
    {
        ints[{property, surface, channel}] = value;
        return true;
    }
    bool SetSurfaceDouble(int32_t property, int32_t surface, int32_t channel, double value) override
    {
        doubles[{property, surface, channel}] = value;
        return true;
    }
    bool SetSurfaceStringW(int32_t property, int32_t surface, int32_t channel, const QString& value) override
    {
        texts[{property, surface, channel}] = value;
        return true;
    }
    int32_t GetSurfaceIntValue(int32_t property, int32_t surface, int32_t channel) override
    {
        const auto found = ints.find({property, surface, channel});
        return found == ints.end() ? -1 : found->second;
    }
    bool GetSurfaceStringW(int32_t property, int32_t surface, int32_t channel, QString* value) override
    {
        const auto found = texts.find({property, surface, channel});
        if (found == texts.end()) {
            return false;
        }
        *value = found->second;
        return true;
    }
    bool SetSurfaceReference(int32_t property, int32_t surface, int32_t channel, void* reference) override
    {
        references[{property, surface, channel}] = reference;
        return true;
    }
    bool SetSurfaceBlock(int32_t property, int32_t surface, int32_t channel, const void* data, uint32_t size) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        blocks[{property, surface, channel}] = std::vector<uint8_t>(bytes, bytes + size);
        return true;
    }
    std::map<Key, int32_t> ints;
    std::map<Key, double> doubles;
    std::map<Key, QString> texts;
    std::map<Key, void*> references;
    std::map<Key, std::vector<uint8_t>> blocks;
};

class GradientPool : public orvia::ISurfaceTexturePool
{
public:
    bool MakeGradientTexture(const QString& name, const AnchorRamp& anchors, DrawingCasesDef drawingCase,
                             const CPrimitive&, int32_t, int32_t, int32_t* textureId, int32_t* word) override
    {
        made.push_back(name);
        lastAnchors = anchors;
        lastCase = drawingCase;
        *textureId = 17;
        *word = 4;
        return true;
    }
    bool ReleaseNamedTextures(const QString& name) override
    {
        released.push_back(name);
        return true;
    }
    void* AcquireRampPicture(const AnchorRamp& anchors, DrawingCasesDef drawingCase, const CPrimitive&,
                             int32_t surface, int32_t channel, QString* name) override
    {
        lastAnchors = anchors;
        lastCase = drawingCase;
        acquired.push_back({surface, channel});
        *name = QStringLiteral("Ramp-%1").arg(static_cast<int>(drawingCase));
        return picture;
    }
    void ReleaseRampPicture(const QString& name, const CPrimitive&, int32_t, int32_t) override
    {
        released.push_back(name);
    }
    std::vector<QString> made;
    std::vector<QString> released;
    std::vector<std::pair<int32_t, int32_t>> acquired;
    void* picture = nullptr;
    AnchorRamp lastAnchors{};
    DrawingCasesDef lastCase = kDrawCorners;
};

const QString kSourceGuid = QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");

TEST(TextureSources, PluginSourcesCarryAGuidSuffix)
{
    GradientPool pool;
    orvia::ScopedService<orvia::ISurfaceTexturePool> service(&pool);
    SurfaceRecordingPrimitive primitive;
    ASSERT_TRUE(primitive.SetPluginTextureSource(1, 0, QStringLiteral("Ticker")));
    const QString named = primitive.texts.at({43, 1, 0});
    EXPECT_TRUE(named.startsWith(QStringLiteral("Ticker{")));
    EXPECT_EQ(named.size(), 6 + 38);
    EXPECT_EQ(primitive.ints.at({14, 1, 0}), 7);
    EXPECT_EQ(primitive.doubles.at({21, 1, 0}), 0.0);

    ASSERT_TRUE(primitive.SetPluginTextureSource(2, 1, QStringLiteral("Ticker") + kSourceGuid));
    EXPECT_EQ(primitive.texts.at({43, 2, 1}), QStringLiteral("Ticker") + kSourceGuid);
    EXPECT_TRUE(pool.released.empty());

    // The source the surface shows already: only its textures are made anew.
    primitive.texts[{22, 2, 1}] = QStringLiteral("Ticker") + kSourceGuid;
    EXPECT_TRUE(primitive.SetPluginTextureSource(2, 1, QStringLiteral("Ticker") + kSourceGuid));
    EXPECT_EQ(pool.released, std::vector<QString>{QStringLiteral("Ticker") + kSourceGuid});
}

TEST(TextureSources, AGroupTakesItsChildrensDynamicTextures)
{
    auto* group = new SurfaceRecordingPrimitive;
    CNode* parent = new CNode(group, nullptr, true);
    parent->AddRef();
    for (int32_t count : {2, 0, 3}) {
        auto* child = new orvia::test::TestPrimitive(orvia::ptype::Image2D);
        child->SetObjectTextureCount(count);
        CNode* node = new CNode(child, nullptr, true);
        node->SetId(parent->GetChildCount() + 1);
        ASSERT_TRUE(parent->AddChild(node));
    }
    ASSERT_TRUE(group->SetPluginTextureSource(1, 0, QStringLiteral("Clock")));
    EXPECT_EQ(group->GetObjectTextureCount(), 5);
    parent->Release();
}

TEST(TextureSources, StreamsNameTheirSource)
{
    SurfaceRecordingPrimitive primitive;
    ASSERT_TRUE(primitive.SetStreamTextureSource(1, 2, QStringLiteral("Camera 3")));
    EXPECT_EQ(primitive.ints.at({14, 1, 2}), 8);
    EXPECT_EQ(primitive.texts.at({13, 1, 2}), QStringLiteral("Camera 3"));
}

// An output with one streaming source, "Camera 3".
class StreamingOutput : public orvia::test::FakeSceneOutput, public orvia::IOutputTextureSources
{
public:
    bool GetStreamingTexture(const QString& name, orvia::StreamingTexture* texture) override
    {
        asked.push_back(name);
        if (name != QLatin1String("Camera 3")) {
            return false;
        }
        *texture = {17u, {1920, 1080}};
        return true;
    }
    std::vector<QString> asked;
};

class StreamingSources : public orvia::test::SceneTest
{
};

TEST_F(StreamingSources, TexturesComeFromTheScenesOutput)
{
    CSceneGraph scene(false);
    auto* primitive = new SurfaceRecordingPrimitive;
    ASSERT_GE(scene.AddLink(new CNode(primitive, &scene, true), nullptr, -1, true), 0);
    orvia::StreamingTexture texture;
    EXPECT_FALSE(primitive->GetStreamingTexture(QStringLiteral("Camera 3"), &texture)) << "no output";

    orvia::test::FakeSceneOutput plain;
    scene.SetDefaultFrameBuffer(&plain);
    EXPECT_FALSE(primitive->GetStreamingTexture(QStringLiteral("Camera 3"), &texture)) << "an output without sources";

    StreamingOutput output;
    scene.SetDefaultFrameBuffer(&output);
    ASSERT_TRUE(primitive->GetStreamingTexture(QStringLiteral("Camera 3"), &texture));
    EXPECT_EQ(texture.textureId, 17u);
    EXPECT_EQ(texture.values[1], 1080);
    EXPECT_FALSE(primitive->GetStreamingTexture(QStringLiteral("Camera 4"), &texture));

    ASSERT_TRUE(primitive->SetStreamTextureSource(1, 2, QStringLiteral("Camera 3")));
    ASSERT_EQ(output.asked.size(), 3u);
    EXPECT_EQ(output.asked.back(), QStringLiteral("Camera 3")) << "choosing the stream asks the output for it";
    scene.SetDefaultFrameBuffer(nullptr);
    scene.Clear(CSceneGraph::kClearAll);
}

TEST(TextureSources, TheGradientIs192BytesAndADword)
{
    GradientPool pool;
    orvia::ScopedService<orvia::ISurfaceTexturePool> service(&pool);
    SurfaceRecordingPrimitive primitive;
    AnchorRamp anchors{};
    for (int i = 0; i < kAnchorCount; ++i) {
        anchors[i].SetColor(0x102030u * static_cast<uint32_t>(i + 1));
        anchors[i].alpha = 255 - i;
        anchors[i].position = static_cast<float>(i) / 11.0f;
        anchors[i].inUse = static_cast<uint8_t>(i % 2);
    }
    DrawingCasesDef drawing = kDrawTwoRowsTwoColumns;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        int32_t id = 0;
        int32_t word = 0;
        ASSERT_TRUE(primitive.SerializeGradient(ar, &id, &word, QStringLiteral("ramp"), &anchors, &drawing, 1, 0));
        ar.Close();
    }
    const auto bytes = file.GetData();
    ASSERT_EQ(bytes.size(), 196u);
    // The anchors as they are in memory, then the drawing case.
    EXPECT_EQ(std::memcmp(bytes.data(), anchors.data(), 192), 0);
    EXPECT_EQ(bytes[192], 8);
    EXPECT_EQ(bytes[195], 0);
    EXPECT_TRUE(pool.made.empty());

    AnchorRamp read{};
    DrawingCasesDef readCase = kDrawCorners;
    int32_t id = 0;
    int32_t word = 0;
    {
        CMemFile input{std::span<const uint8_t>(bytes.data(), bytes.size())};
        CArchive ar(&input, CArchive::load);
        ASSERT_TRUE(primitive.SerializeGradient(ar, &id, &word, QStringLiteral("ramp"), &read, &readCase, 1, 0));
    }
    EXPECT_TRUE(SameRamp(read.data(), anchors.data()));
    EXPECT_EQ(readCase, drawing);
    EXPECT_EQ(id, 17);
    EXPECT_EQ(word, 4);
    EXPECT_EQ(pool.made, std::vector<QString>{QStringLiteral("ramp")});

    // A record cut inside the anchors is refused.
    CMemFile cut{std::span<const uint8_t>(bytes.data(), 100)};
    CArchive ar(&cut, CArchive::load);
    EXPECT_THROW(primitive.SerializeGradient(ar, &id, &word, QStringLiteral("ramp"), &read, &readCase, 1, 0),
                 CArchiveException);
}

// A ramp becomes the surface's source through the texture pool's picture,
// which the pool keeps; its reference is given back afterwards.
TEST(TextureSources, ARampBecomesTheSurfacePicture)
{
    orvia::test::LogCapture log;
    GradientPool pool;
    orvia::ScopedService<orvia::ISurfaceTexturePool> service(&pool);
    orvia::test::FakeSceneOutput output;
    CSceneGraph scene(false);
    auto* primitive = new SurfaceRecordingPrimitive;
    CNode* node = new CNode(primitive, &scene, true);
    node->SetName(QStringLiteral("Backdrop"));
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    AnchorRamp anchors{};
    anchors[0].SetColor(0x0000FF);
    anchors[0].inUse = 1;
    anchors[3].SetColor(0xFF0000);
    anchors[3].inUse = 1;

    EXPECT_FALSE(primitive->RenderRampTexture(1, 0, anchors, kDrawCorners)) << "no output";
    EXPECT_TRUE(pool.acquired.empty());

    scene.SetDefaultFrameBuffer(&output);
    EXPECT_FALSE(primitive->RenderRampTexture(1, 0, anchors, kDrawCorners)) << "no picture";
    EXPECT_EQ(log.Count("Textures", "No dib for ramp on node Backdrop"), 1u);
    EXPECT_TRUE(primitive->ints.empty());

    int pictureStandIn = 0;
    pool.picture = &pictureStandIn;
    EXPECT_TRUE(primitive->RenderRampTexture(2, 1, anchors, kDrawCorners));
    EXPECT_EQ(pool.acquired.back(), std::make_pair(2, 1));
    EXPECT_EQ(primitive->references.at({32, 2, 1}), &pictureStandIn);
    EXPECT_EQ(primitive->ints.at({14, 2, 1}), 4);
    EXPECT_EQ(primitive->doubles.at({21, 2, 1}), 0.0);
    const std::vector<uint8_t>& block = primitive->blocks.at({33, 2, 1});
    ASSERT_EQ(block.size(), 196u);
    EXPECT_EQ(std::memcmp(block.data(), anchors.data(), 192), 0);
    int32_t drawingCase = -1;
    std::memcpy(&drawingCase, block.data() + 192, 4);
    EXPECT_EQ(drawingCase, static_cast<int32_t>(kDrawCorners));
    EXPECT_EQ(pool.released, std::vector<QString>{QStringLiteral("Ramp-%1").arg(static_cast<int>(kDrawCorners))});
    scene.SetDefaultFrameBuffer(nullptr);
    scene.Clear(CSceneGraph::kClearAll);
}

} // namespace
