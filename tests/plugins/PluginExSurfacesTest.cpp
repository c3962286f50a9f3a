// The surfaces of plug-in objects: the material map's layers, its stream,
// layer files, and the GL set-up of drawing one surface.

#include "support/plugins/ObjectLibraryFixture.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "media/movie/MovieMgr.h"
#include "plugins/objects3d/MaterialMap.h"
#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/PluginObjectTextureLayers.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/animation/AnimationState.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using orvia::plugins::CMaterialMap;
using orvia::plugins::CPluginExObject;
using orvia::plugins::CSurfaceInfo;
namespace layerkind = orvia::plugins::layerkind;
using orvia::test::Hex;

class PluginExSurfaces : public orvia::test::ObjectLibraryTest
{
protected:
    void SetUp() override
    {
        ObjectLibraryTest::SetUp();
        m_object = new CPluginExObject(nullptr);
        m_node = new CNode(m_object, m_scene.get(), true);
    }
    CMaterialMap& Map() { return m_object->Materials(); }
    // A base layer of `name` under `index` with an image file.
    CSurfaceInfo* AddTextured(int32_t index, const std::string& name, const QString& file)
    {
        CSurfaceInfo* base = Map().AddMaterial(index, name);
        base->kind = layerkind::ImageFile;
        base->fileName = file;
        return base;
    }
    std::vector<uint8_t> StoreMap(bool embed)
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            Map().Serialize(ar, embed, m_object);
            ar.Close();
        }
        const std::span<const uint8_t> data = file.GetData();
        return {data.begin(), data.end()};
    }
    void LoadMap(CMaterialMap& into, const std::vector<uint8_t>& bytes, bool embed)
    {
        CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
        CArchive ar(&file, CArchive::load);
        into.Serialize(ar, embed, m_object);
    }
    int Count(const std::string& line) const
    {
        const auto calls = m_gl.Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), line));
    }

    CPluginExObject* m_object = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(PluginExSurfaces, GetSurfaceAppendsAtMostTheNextLayer)
{
    AddTextured(0, "Front", QStringLiteral("a.png"));
    EXPECT_EQ(Map().GetSurface(0, 3, true), nullptr);
    EXPECT_EQ(Map().GetSurface(0, 0, false)->GetLayerCount(false), 1);
    CSurfaceInfo* second = Map().GetSurface(0, 1, true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, "Front");
    // A material without a base texture has no further layers.
    Map().AddMaterial(1, "Plain");
    EXPECT_EQ(Map().GetSurface(1, 1, true), nullptr);
    EXPECT_EQ(Map().GetSurface(2, 0, true), nullptr);
}

TEST_F(PluginExSurfaces, MovingTheBaseMakesTheNextLayerTheBaseWithItsColours)
{
    CSurfaceInfo* base = AddTextured(4, "Front", QStringLiteral("a.png"));
    base->diffuse = 0x00102030;
    base->shininess = 12.0f;
    CSurfaceInfo* second = Map().GetSurface(4, 1, true);
    second->kind = layerkind::ImageFile;
    second->fileName = QStringLiteral("b.png");
    CSurfaceInfo* third = Map().GetSurface(4, 2, true);
    third->kind = layerkind::ImageFile;
    third->fileName = QStringLiteral("c.png");
    EXPECT_FALSE(Map().MoveLayer(4, 1, 1));
    EXPECT_FALSE(Map().MoveLayer(4, 0, 3));
    ASSERT_TRUE(Map().MoveLayer(4, 0, 2));
    EXPECT_EQ(Map().GetSurface(4, 0, false), second);
    EXPECT_EQ(Map().GetSurface(4, 1, false), third);
    EXPECT_EQ(Map().GetSurface(4, 2, false), base);
    EXPECT_EQ(second->diffuse, 0x00102030u);
    EXPECT_FLOAT_EQ(second->shininess, 12.0f);
    EXPECT_EQ(Map().GetSurfaceByName("Front"), second);
    // And back up: the moved layer becomes the base again.
    ASSERT_TRUE(Map().MoveLayer(4, 2, 0));
    EXPECT_EQ(Map().GetSurface(4, 0, false), base);
}

TEST_F(PluginExSurfaces, AStoredMapNumbersItsMaterialsInWrittenOrder)
{
    AddTextured(3, "Front", QStringLiteral("front.png"))->linkFlags = CSurfaceInfo::kLinkShowInAltT;
    AddTextured(7, "Sides", QStringLiteral("sides.png"));
    const std::vector<uint8_t> bytes = StoreMap(false);
    CMaterialMap loaded(m_object);
    LoadMap(loaded, bytes, false);
    EXPECT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.FindMaterialIndex("Front"), 0);
    EXPECT_EQ(loaded.FindMaterialIndex("Sides"), 1);
    const CSurfaceInfo* front = loaded.GetSurface(0, 0);
    EXPECT_EQ(front->fileName, QStringLiteral("front.png"));
    EXPECT_EQ(front->linkFlags, CSurfaceInfo::kLinkShowInAltT);
    EXPECT_EQ(front->guid, Map().GetSurface(3, 0)->guid);
}

TEST_F(PluginExSurfaces, AnEmbeddedImageUsedTwiceInAChainIsStoredOnce)
{
    CSurfaceInfo* base = Map().AddMaterial(0, "Front");
    base->kind = layerkind::Embedded;
    base->fileName = QStringLiteral("logo");
    base->pixels = std::make_shared<orvia::plugins::LayerPixels>();
    base->pixels->width = 2;
    base->pixels->height = 2;
    base->pixels->bytes.assign(16, 0xAB);
    CSurfaceInfo* second = Map().GetSurface(0, 1, true);
    second->kind = layerkind::Embedded;
    second->fileName = QStringLiteral("logo");
    second->pixels = base->pixels;
    const std::vector<uint8_t> embedded = StoreMap(true);
    const std::vector<uint8_t> plain = StoreMap(false);
    // Width, height and 16 bytes once.
    EXPECT_EQ(embedded.size(), plain.size() + 8 + 16);
    CMaterialMap loaded(m_object);
    LoadMap(loaded, embedded, true);
    const CSurfaceInfo* first = loaded.GetSurface(0, 0);
    const CSurfaceInfo* other = loaded.GetSurface(0, 1);
    ASSERT_NE(first->pixels, nullptr);
    EXPECT_EQ(first->pixels->bytes, base->pixels->bytes);
    // The second layer shares the first's texture once textures load.
    ASSERT_NE(other->texture, nullptr);
    EXPECT_EQ(other->texture, first->texture);
}

TEST_F(PluginExSurfaces, AnEmbeddedImageLargerThanTheStreamIsRefused)
{
    CSurfaceInfo* base = Map().AddMaterial(0, "Front");
    base->kind = layerkind::Embedded;
    base->fileName = QStringLiteral("logo");
    base->pixels = std::make_shared<orvia::plugins::LayerPixels>();
    base->pixels->width = 2;
    base->pixels->height = 2;
    base->pixels->bytes.assign(16, 0xAB);
    std::vector<uint8_t> bytes = StoreMap(true);
    // The width sits 8 + 16 bytes before the end of the base's record
    // tail (pixels, link flags, GUID, has-next).
    const size_t width = bytes.size() - (16 + 4 + 16 + 4) - 8;
    for (const uint32_t side : {3u, 70000u}) {
        SCOPED_TRACE(side);
        std::vector<uint8_t> bad = bytes;
        std::memcpy(bad.data() + width, &side, 4);
        CMaterialMap loaded(m_object);
        EXPECT_THROW(LoadMap(loaded, bad, true), CArchiveException);
    }
}

TEST_F(PluginExSurfaces, AMovieLayerKeepsItsMovieRecord)
{
    CSurfaceInfo* base = Map().AddMaterial(0, "Front");
    base->kind = layerkind::Movie;
    base->fileName = QStringLiteral("missing.mov");
    base->movie = std::make_unique<orvia::CMovieMgr>(true, m_object);
    base->movie->SetFileName(QStringLiteral("missing.mov"));
    const std::vector<uint8_t> bytes = StoreMap(false);
    CMaterialMap loaded(m_object);
    LoadMap(loaded, bytes, false);
    const CSurfaceInfo* read = loaded.GetSurface(0, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->kind, layerkind::Movie);
    ASSERT_NE(read->movie, nullptr);
    EXPECT_EQ(read->movie->GetPath(), QStringLiteral("missing.mov"));
    // A movie that cannot open leaves the layer's name and its kind.
    EXPECT_EQ(read->fileName, QStringLiteral("missing.mov"));
}

TEST_F(PluginExSurfaces, AnOlderChainReadsItsFileNameAsANarrowText)
{
    // Version 4: narrow file name, no wide marker; link flags and GUID follow.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << uint32_t{1} << uint32_t{1} << std::string("Old");
        ar << uint32_t{4} << uint32_t{1};
        ar << uint32_t{0x7F7F7F} << uint32_t{0x7F7F7F} << uint32_t{0x7F7F7F} << 64.0f << int32_t{0} << int32_t{1};
        ar << std::string("old.bmp") << int32_t{0} << int32_t{0x2901} << int32_t{1} << uint32_t{0} << uint32_t{0};
        ar << std::string() << std::string() << int32_t{0} << std::string() << int32_t{0};
        ar << uint32_t{0};
        const uint8_t guid[16] = {};
        ar.Write(guid, sizeof guid);
        ar << uint32_t{0};
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    CMaterialMap loaded(m_object);
    LoadMap(loaded, {data.begin(), data.end()}, false);
    ASSERT_NE(loaded.GetSurface(0, 0), nullptr);
    EXPECT_EQ(loaded.GetSurface(0, 0)->fileName, QStringLiteral("old.bmp"));
}

TEST_F(PluginExSurfaces, FileNamesChooseTheLayerKind)
{
    const struct
    {
        const char* name;
        int32_t before;
        int32_t after;
    } cases[] = {
        {"[clear]", layerkind::ImageFile, layerkind::None},
        {"clip.AVI", layerkind::ImageFile, layerkind::Movie},
        {"clip.mov", layerkind::None, layerkind::Movie},
        {"still.png", layerkind::Movie, layerkind::ImageFile},
        {"still.png", layerkind::Embedded, layerkind::Embedded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CMaterialMap::KindForFileName(QString::fromLatin1(c.name), c.before), c.after);
    }
    CSurfaceInfo* base = AddTextured(0, "Front", QStringLiteral("a.png"));
    EXPECT_TRUE(Map().SetLayerFile(QStringLiteral("[clear]"), base, 0));
    EXPECT_EQ(base->kind, layerkind::None);
    EXPECT_TRUE(base->fileName.isEmpty());
}

TEST_F(PluginExSurfaces, ARemoteTextureUpdateGoesToImageAndMovieLayers)
{
    CSurfaceInfo* image = AddTextured(0, "Front", QStringLiteral("old.png"));
    CSurfaceInfo* embedded = Map().AddMaterial(1, "Sides");
    embedded->kind = layerkind::Embedded;
    embedded->fileName = QStringLiteral("logo");
    EXPECT_TRUE(m_object->UpdateFileTextures(QStringLiteral("new.png")));
    EXPECT_EQ(image->fileName, QStringLiteral("new.png"));
    EXPECT_EQ(embedded->fileName, QStringLiteral("logo"));
    image->kind = layerkind::Embedded;
    EXPECT_FALSE(m_object->UpdateFileTextures(QStringLiteral("other.png")));
}

TEST_F(PluginExSurfaces, TheOutputDrawsTemplatesIntoASurfaceLayersTarget)
{
    AddTextured(0, "Front", QStringLiteral("a.png"));
    orvia::plugins::CPluginObjectTextureLayers layers;
    std::unique_ptr<orvia::CFrameBufferObject>* slot = layers.GetLayerFboSlot(*m_node, 1, 0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot, &Map().GetSurface(0, 0, false)->renderTarget);
    EXPECT_TRUE(layers.ClearsBeforeDrawing(*m_node));
    EXPECT_EQ(layers.GetLayerFboSlot(*m_node, 2, 0), nullptr);
    // A node of another kind goes on to the next part (none here).
    auto* other = new CNode(new orvia::test::TestPrimitive(orvia::ptype::Image2D), m_scene.get(), false);
    EXPECT_EQ(layers.GetLayerFboSlot(*other, 1, 0), nullptr);
    EXPECT_FALSE(layers.ClearsBeforeDrawing(*other));
}

// Three textured layers on one surface.
class PluginExSurfaceDrawing : public PluginExSurfaces
{
protected:
    void SetUp() override
    {
        PluginExSurfaces::SetUp();
        CSurfaceInfo* layer = Map().AddMaterial(0, "Front");
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                layer = Map().GetSurface(0, i, true);
            layer->kind = layerkind::Embedded;
            layer->fileName = QStringLiteral("layer%1").arg(i);
            layer->pixels = std::make_shared<orvia::plugins::LayerPixels>();
            layer->pixels->width = 1;
            layer->pixels->height = 1;
            layer->pixels->bytes.assign(4, 0xFF);
        }
        ASSERT_TRUE(Map().LoadTextures(nullptr, 0));
    }
    CAnimationState m_state;
};

TEST_F(PluginExSurfaceDrawing, ThreeLayersBindUnitsZeroToTwoAndTurnOffTheRest)
{
    m_gl.ClearCalls();
    ASSERT_TRUE(m_object->ApplySurface(&m_state, "Front", 1.0f));
    EXPECT_EQ(m_object->GetBoundUnits(), 0x7u);
    EXPECT_EQ(Count("BindTexture(" + Hex(0xDE1) + ", " + Hex(1) + ")"), 1);
    EXPECT_EQ(Count("BindTexture(" + Hex(0xDE1) + ", " + Hex(3) + ")"), 1);
    for (unsigned unit : {0x84C3u, 0x84C4u})
        EXPECT_EQ(Count("ActiveTexture(" + Hex(unit) + ")"), 1);
    // A layer without texture in the middle leaves its unit off.
    Map().GetSurface(0, 1, false)->kind = layerkind::None;
    m_object->ApplySurface(&m_state, "Front", 1.0f);
    EXPECT_EQ(m_object->GetBoundUnits(), 0x5u);
    m_object->EndSurfaces();
    // No surface of that name: no colour and no unit.
    m_gl.ClearCalls();
    m_object->ApplySurface(&m_state, "Back", 1.0f);
    EXPECT_EQ(m_object->GetBoundUnits(), 0u);
    EXPECT_EQ(Count("Color4fv([0, 0, 0, 0])"), 1);
}

TEST_F(PluginExSurfaceDrawing, ReleasedTexturesLoadAgainFromWhatTheLayersKeep)
{
    m_object->LoadResources(false);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Map().GetSurface(0, i, false)->texture, nullptr);
    m_object->ApplySurface(&m_state, "Front", 1.0f);
    EXPECT_EQ(m_object->GetBoundUnits(), 0u);
    m_object->LoadResources(true);
    m_object->ApplySurface(&m_state, "Front", 1.0f);
    EXPECT_EQ(m_object->GetBoundUnits(), 0x7u);
}

TEST_F(PluginExSurfaceDrawing, BlendByTransparencyClampsItsAlpha)
{
    const struct
    {
        double transparency;
        float alpha;
    } cases[] = {{100.0, 0.0f}, {150.0, 0.0f}, {-20.0, 1.0f}, {25.0, 0.75f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transparency);
        EXPECT_FLOAT_EQ(CPluginExObject::BlendByTransparencyAlpha(c.transparency), c.alpha);
    }
    CSurfaceInfo* layer = Map().GetSurface(0, 0, false);
    layer->textureMode = orvia::plugins::texturemode::Reserved;
    EXPECT_EQ(m_object->ApplyTextureEnvironment(layer, &m_state, 0x84C0), CPluginExObject::kNotImplemented);
}

TEST_F(PluginExSurfaceDrawing, ARampIsDrawnFlippedAndANullStateChangesNothing)
{
    CSurfaceInfo* layer = Map().GetSurface(0, 0, false);
    layer->kind = layerkind::Ramp;
    m_gl.ClearCalls();
    ASSERT_EQ(m_object->ApplyTextureMatrix(layer, &m_state, 0x84C0), orvia::S_OK);
    EXPECT_EQ(Count("Scalef(1, -1, 1)"), 1);
    EXPECT_EQ(Count("Scalef(1, 1, 1)"), 1) << "scales nobody keyed are 1, whoever owns the state";
    EXPECT_EQ(Count("Scalef(0, 0, 1)"), 0);
    layer->flipVertical = true;
    m_gl.ClearCalls();
    m_object->ApplyTextureMatrix(layer, &m_state, 0x84C0);
    EXPECT_EQ(Count("Scalef(1, 1, 1)"), 2) << "no flip, then the unit scales";
    m_object->EndSurfaces();
    m_gl.ClearCalls();
    EXPECT_EQ(m_object->ApplyTextureMatrix(layer, nullptr, 0x84C0), CPluginExObject::kInvalidArgument);
    EXPECT_TRUE(m_gl.Calls().empty());
}

} // namespace
