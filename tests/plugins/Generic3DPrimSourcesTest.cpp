// A plug-in object's texture sources by property id: image and movie files,
// a layer's name alone, pictures and ramps handed over as images, the ramp
// definition, releasing a layer's texture, and the pool's key of a layer's
// texture following its mode and the filter word.

#include "support/plugins/ObjectLibraryFixture.h"

#include "gl/TexFilter.h"
#include "platform/egl/GLHeaders.h"
#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/PluginObjectMovieLayers.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "render/Dib.h"
#include "render/TexData.h"
#include "render/TextureManager.h"
#include "scene/node/Node.h"
#include "scene/ports/SurfaceTexturePool.h"
#include "support/media/MovieClips.h"
#include "support/scene/FakeSceneOutput.h"
#include "media/movie/MovieMgr.h"
#include "scene/graph/SceneGraph.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using orvia::plugins::CPluginExObject;
using orvia::plugins::CSurfaceInfo;
namespace layerkind = orvia::plugins::layerkind;

// The pool's ramp picture: one 8 x 8 gradient.
class SourcesRampPool : public orvia::ISurfaceTexturePool
{
public:
    SourcesRampPool()
    {
        m_anchors[0].position = 0.25f;
        made = m_picture.CreateDibFromAnchor(8, 8, m_anchors.data(), kDrawCorners);
    }
    bool MakeGradientTexture(const QString&, const AnchorRamp&, DrawingCasesDef, const CPrimitive&, int32_t,
                             int32_t, int32_t*, int32_t*) override
    {
        return false;
    }
    bool ReleaseNamedTextures(const QString&) override { return false; }
    void* AcquireRampPicture(const AnchorRamp&, DrawingCasesDef, const CPrimitive&, int32_t, int32_t,
                             QString* name) override
    {
        *name = m_picture.GradatedName();
        return &m_picture;
    }
    void ReleaseRampPicture(const QString&, const CPrimitive&, int32_t, int32_t) override {}
    bool made = false;

private:
    AnchorRamp m_anchors{};
    CDib m_picture;
};

class Generic3DPrimSources : public orvia::test::ObjectLibraryTest
{
protected:
    // Three materials, "Front", "Sides" and "Back", each with an image base
    // layer; "Front" also has layer 1.
    void SetUp() override
    {
        ObjectLibraryTest::SetUp();
        m_object = new CPluginExObject(nullptr);
        m_node = new CNode(m_object, m_scene.get(), true);
        m_node->SetName(QStringLiteral("Logo"));
        int32_t index = 0;
        for (const char* name : {"Front", "Sides", "Back"}) {
            CSurfaceInfo* base = m_object->Materials().AddMaterial(index++, name);
            base->kind = layerkind::ImageFile;
            base->fileName = QStringLiteral("%1.png").arg(QString::fromLatin1(name).toLower());
        }
        CSurfaceInfo* second = m_object->GetSurfaceInfo(0, 1, true);
        second->kind = layerkind::ImageFile;
        second->fileName = QStringLiteral("second.png");
    }
    CSurfaceInfo* Layer(int32_t material, int32_t layer) { return m_object->GetSurfaceInfo(material, layer, false); }
    QString Picture(const char* name)
    {
        const QString path = QString::fromStdString(m_temp.path()) + QLatin1Char('/') + QLatin1String(name);
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    CPluginExObject* m_object = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(Generic3DPrimSources, FileIdsAssignTheLayerAndListTheFile)
{
    struct Case
    {
        int32_t property;
        int32_t surface;
        int32_t layer;
        const char* file;
        int32_t kind;
    };
    const Case cases[] = {
        {13, 2, 0, "sides-new.png", layerkind::ImageFile},
        {43, 3, 1, "back-second.png", layerkind::ImageFile}, // appended after the chain's end
        {38, 1, 1, "clip.mov", layerkind::Movie},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        const QString file = QString::fromLatin1(c.file);
        EXPECT_TRUE(m_object->SetSurfaceStringW(c.property, c.surface, c.layer, file));
        const CSurfaceInfo* layer = Layer(c.surface - 1, c.layer);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->fileName, file);
        EXPECT_EQ(layer->kind, c.kind);
    }
    EXPECT_TRUE(m_object->IsTextured());
    EXPECT_FALSE(m_object->SetSurfaceStringW(13, 2, 3, QStringLiteral("far.png"))) << "two past the chain";
    EXPECT_FALSE(m_object->SetSurfaceStringW(13, 9, 0, QStringLiteral("none.png"))) << "no such material";

    // Surface 0: layer 1 of every material whose named layers reach it
    // ("Sides" has one named layer, so its layer 1 is made).
    const QString all = Picture("all.png");
    EXPECT_TRUE(m_object->SetSurfaceString(13, 0, 1, all.toStdString()));
    EXPECT_EQ(Layer(0, 1)->fileName, all);
    ASSERT_NE(Layer(1, 1), nullptr);
    EXPECT_EQ(Layer(1, 1)->fileName, all);
}

TEST_F(Generic3DPrimSources, TheNameAloneLoadsNothingAndAnEmptyNameIsRefused)
{
    CSurfaceInfo* blank = m_object->GetSurfaceInfo(1, 1, true);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->kind, layerkind::None);
    EXPECT_TRUE(m_object->SetSurfaceStringW(22, 0, 1, QStringLiteral("named.png")));
    EXPECT_EQ(Layer(0, 1)->fileName, QStringLiteral("named.png"));
    EXPECT_EQ(blank->fileName, QStringLiteral("named.png"));
    EXPECT_EQ(blank->kind, layerkind::ImageFile) << "a layer of kind 0 becomes an image layer";
    EXPECT_EQ(blank->texture, nullptr) << "nothing loaded";
    EXPECT_EQ(Layer(2, 1), nullptr) << "no layer made";
    EXPECT_FALSE(m_object->SetSurfaceStringW(22, 1, 0, QString()));
    EXPECT_EQ(Layer(0, 0)->fileName, QStringLiteral("front.png"));
}

TEST_F(Generic3DPrimSources, APictureEmbedsItsPixelsInEveryMaterialAndARampKeepsItsDefinition)
{
    CDib picture;
    ASSERT_TRUE(picture.Create(2, 2, 24));
    picture.GetBits()[0] = 0x11; // blue of the bottom-left pixel
    picture.Name(QStringLiteral("snapshot"));
    EXPECT_TRUE(m_object->SetSurfaceReference(13, 0, 0, &picture));
    for (int32_t material = 0; material < 3; ++material) {
        const CSurfaceInfo* layer = Layer(material, 0);
        EXPECT_EQ(layer->kind, layerkind::Embedded);
        EXPECT_EQ(layer->fileName, QStringLiteral("snapshot"));
        ASSERT_NE(layer->pixels, nullptr);
        EXPECT_EQ(layer->pixels->bytes.size(), 2u * 2u * 4u);
        EXPECT_EQ(layer->pixels->bytes[0], 0x11);
        EXPECT_EQ(layer->pixels->bytes[3], 0xFF) << "opaque";
    }
    EXPECT_EQ(Layer(0, 0)->pixels, Layer(2, 0)->pixels) << "one block for all surfaces";
    EXPECT_TRUE(m_object->IsTextured()) << "embedded pixels go into the message";
    EXPECT_FALSE(m_object->SetSurfaceReference(13, 1, 0, nullptr));

    AnchorRamp anchors{};
    anchors[0].position = 0.25f;
    CDib ramp;
    ASSERT_TRUE(ramp.CreateDibFromAnchor(8, 8, anchors.data(), kDrawCorners));
    EXPECT_TRUE(m_object->SetSurfaceReference(32, 2, 1, &ramp));
    const CSurfaceInfo* layer = Layer(1, 1);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->kind, layerkind::Ramp);
    EXPECT_EQ(layer->fileName, ramp.GradatedName());
    EXPECT_EQ(std::memcmp(layer->ramp.data(), &anchors, sizeof anchors), 0);
}

TEST_F(Generic3DPrimSources, TheRampDefinitionTravelsWithItsWord)
{
    std::array<uint8_t, 196> block{};
    block[0] = 7;
    block[195] = 0x40;
    EXPECT_TRUE(m_object->SetSurfaceBlock(33, 0, 0, block.data(), block.size()));
    std::array<uint8_t, 196> read{};
    uint32_t size = read.size();
    EXPECT_TRUE(m_object->GetSurfaceBlock(33, 3, 0, read.data(), &size));
    EXPECT_EQ(size, 196u);
    EXPECT_EQ(read, block);
    EXPECT_EQ(Layer(2, 0)->rampWord, 0x40000000);

    EXPECT_TRUE(m_object->GetSurfaceBlock(33, 0, 0, nullptr, nullptr)) << "no surface in particular";
    EXPECT_FALSE(m_object->GetSurfaceBlock(33, 2, 1, read.data(), &size)) << "no such layer";
    EXPECT_FALSE(m_object->SetSurfaceBlock(33, 1, 0, block.data(), 100)) << "too short";
}

TEST_F(Generic3DPrimSources, ReleasingALayerKeepsItsName)
{
    Layer(0, 1)->texture = std::make_shared<orvia::plugins::LayerTexture>();
    EXPECT_TRUE(m_object->SetSurfaceDouble(21, 1, 1, 0.0));
    EXPECT_EQ(Layer(0, 1)->texture, nullptr);
    EXPECT_EQ(Layer(0, 1)->fileName, QStringLiteral("second.png"));
    EXPECT_FALSE(m_object->SetSurfaceDouble(21, 2, 1, 0.0)) << "no such layer";
    for (int32_t material = 0; material < 3; ++material)
        Layer(material, 0)->texture = std::make_shared<orvia::plugins::LayerTexture>();
    EXPECT_TRUE(m_object->SetSurfaceDouble(21, 0, 0, 0.0));
    for (int32_t material = 0; material < 3; ++material)
        EXPECT_EQ(Layer(material, 0)->texture, nullptr) << material;
}

TEST_F(Generic3DPrimSources, ThePoolKeyFollowsTheModeAndTheFilterWord)
{
    // The layer holds a reference of the pool's entry under its sampling.
    const QString path = Picture("tile.png");
    CSurfaceInfo* layer = Layer(1, 0);
    layer->fileName = path;
    CTextureManager& pool = orvia::ServiceOrDefault<CTextureManager>();
    const TexParams before = m_object->LayerTexParams(1, 0);
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, 0, &before));
    auto held = std::make_shared<orvia::plugins::LayerTexture>();
    held->name = 1;
    held->owner = orvia::plugins::LayerTexture::Owner::Pool;
    held->poolName = path;
    held->poolParams = before;
    layer->texture = std::move(held);

    EXPECT_TRUE(m_object->SetSurfaceInt(9, 2, 0, 4));
    const TexParams replace = m_object->LayerTexParams(1, 0);
    EXPECT_EQ(replace.envMode, static_cast<uint32_t>(GL_REPLACE));
    EXPECT_EQ(pool.FindTexture(path, 0, &before), nullptr) << "moved off the old key";
    EXPECT_NE(pool.FindTexture(path, 0, &replace), nullptr);
    EXPECT_EQ(layer->texture->poolParams, replace);

    CTexFilter filter;
    filter.SetFilter(GL_NEAREST, 0);
    m_object->SetIntProperty(static_cast<int32_t>(filter.GetPacked()), false, 0);
    const TexParams nearest = m_object->LayerTexParams(1, 0);
    EXPECT_EQ(nearest.minFilter, static_cast<uint32_t>(GL_NEAREST));
    EXPECT_NE(pool.FindTexture(path, 0, &nearest), nullptr);
    EXPECT_EQ(pool.FindTexture(path, 0, &replace), nullptr);

    // Releasing the layer lets go of the entry under the key it holds.
    EXPECT_TRUE(m_object->SetSurfaceDouble(21, 2, 0, 0.0));
    EXPECT_EQ(pool.FindTexture(path, 0, &nearest), nullptr);
}

// A ramp put on a layer inside a chain replaces that layer's source; the
// layers after it stay where they are.
TEST_F(Generic3DPrimSources, ARampInsideAChainLandsOnItsOwnLayer)
{
    CSurfaceInfo* third = m_object->GetSurfaceInfo(0, 2, true);
    third->kind = layerkind::ImageFile;
    third->fileName = QStringLiteral("third.png");
    SourcesRampPool pool;
    ASSERT_TRUE(pool.made);
    orvia::ScopedService<orvia::ISurfaceTexturePool> installed(&pool);
    orvia::test::FakeSceneOutput output;
    ASSERT_GE(m_scene->AddLink(m_node, nullptr, -1, true), 0);
    m_scene->SetDefaultFrameBuffer(&output);
    AnchorRamp anchors{};
    anchors[0].inUse = 1;

    EXPECT_TRUE(m_object->RenderRampTexture(1, 1, anchors, kDrawCorners));
    m_scene->SetDefaultFrameBuffer(nullptr);
    ASSERT_NE(Layer(0, 1), nullptr);
    EXPECT_EQ(Layer(0, 1)->kind, layerkind::Ramp);
    ASSERT_NE(Layer(0, 2), nullptr) << "the chain keeps its three layers";
    EXPECT_EQ(Layer(0, 2)->kind, layerkind::ImageFile);
    EXPECT_EQ(Layer(0, 2)->fileName, QStringLiteral("third.png"));
    EXPECT_EQ(Layer(0, 0)->fileName, QStringLiteral("front.png"));
}

// The movie flag follows the layers that hold movies: a movie file sets it,
// releasing the movie's texture keeps it, the layer's removal clears it;
// while it is set the scene's media frame reaches the open movie.
TEST_F(Generic3DPrimSources, TheMovieFlagFollowsMovieLayersAndLetsTheSceneFrameReachTheMovie)
{
    ASSERT_GE(m_scene->AddLink(m_node, nullptr, -1, false), 0);
    EXPECT_FALSE(m_object->HoldsMovie());
    EXPECT_FALSE(m_scene->SetMediaFrame(5)) << "no movie layer";
    const QString clip = QString::fromStdString(orvia::test::MovieClipPath(orvia::test::MovieClip::PngRgba));
    ASSERT_TRUE(m_object->SetSurfaceStringW(38, 2, 0, clip));
    ASSERT_EQ(Layer(1, 0)->kind, layerkind::Movie);
    EXPECT_TRUE(m_object->HoldsMovie());
    ASSERT_NE(Layer(1, 0)->movie, nullptr);
    ASSERT_NE(Layer(1, 0)->movie->GetGrabber(), nullptr);
    // The play loop's hand-over of the frame to the scene's media.
    EXPECT_TRUE(m_scene->SetMediaFrame(12));
    EXPECT_FLOAT_EQ(Layer(1, 0)->movie->GetRunningFrame(), 12.0f);
    EXPECT_TRUE(m_scene->SetMediaFrame(-1));
    EXPECT_FLOAT_EQ(Layer(1, 0)->movie->GetRunningFrame(), -1.0f);

    // Id 21 releases the texture; the movie layer stays, and so does the flag.
    EXPECT_TRUE(m_object->SetSurfaceDouble(21, 2, 0, 0.0));
    EXPECT_TRUE(m_object->HoldsMovie());
    // Kind 0 removes the layer: no movie is left.
    EXPECT_TRUE(m_object->SetSurfaceInt(14, 2, 0, layerkind::None));
    EXPECT_FALSE(m_object->HoldsMovie());
    EXPECT_FALSE(m_object->TakeMediaFrame(3));
}

// The surface page's movie settings reach the movie managers of the layers
// that play the chosen file, and only those.
TEST_F(Generic3DPrimSources, TheMovieLayersOfAFileAreFoundForTheMovieSettings)
{
    ASSERT_GE(m_scene->AddLink(m_node, nullptr, -1, false), 0);
    const QString clip = QString::fromStdString(orvia::test::MovieClipPath(orvia::test::MovieClip::PngRgba));
    ASSERT_TRUE(m_object->SetSurfaceStringW(13, 2, 0, clip));
    ASSERT_NE(Layer(1, 0)->movie, nullptr);
    orvia::plugins::CPluginObjectMovieLayers layers;
    EXPECT_EQ(layers.LayerMovies(*m_object, clip), std::vector<orvia::CMovieMgr*>{Layer(1, 0)->movie.get()});
    EXPECT_TRUE(layers.LayerMovies(*m_object, QStringLiteral("other.mov")).empty());
    CPrimitive plain;
    EXPECT_TRUE(layers.LayerMovies(plain, clip).empty()) << "no plug-in object";
}

} // namespace
