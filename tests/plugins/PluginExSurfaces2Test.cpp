// The textured flag of plug-in objects: the primitive record's bit decides
// whether a surface's embedded image travels with the stored object.

#include "support/plugins/ObjectLibraryFixture.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

namespace {

using orvia::plugins::CPluginExObject;
using orvia::plugins::CSurfaceInfo;
namespace layerkind = orvia::plugins::layerkind;

class PluginExTexturedStream : public orvia::test::ObjectLibraryTest
{
protected:
    // A drawn box, which has its two surfaces.
    CPluginExObject* AddBox()
    {
        CNode* node = m_manager->MakePluginObject(*m_scene, QStringLiteral("Test Box"));
        auto* box = node ? dynamic_cast<CPluginExObject*>(node->GetPrimitive()) : nullptr;
        if (box) {
            const int32_t frame = box->GetCurrentFrame();
            box->DrawContent(nullptr, &frame, 0);
        }
        return box;
    }
    // The box's first surface holds a 2 x 2 embedded image.
    static void Embed(CPluginExObject& box)
    {
        CSurfaceInfo* layer = box.GetSurfaceInfo(0, 0, true);
        ASSERT_NE(layer, nullptr);
        layer->kind = layerkind::Embedded;
        layer->fileName = QStringLiteral("logo");
        layer->pixels = std::make_shared<orvia::plugins::LayerPixels>();
        layer->pixels->width = 2;
        layer->pixels->height = 2;
        layer->pixels->bytes.assign(16, 0xAB);
    }
    static std::vector<uint8_t> Store(CPluginExObject& object)
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            object.Serialize(ar);
            ar.Close();
        }
        const std::span<const uint8_t> data = file.GetData();
        return {data.begin(), data.end()};
    }
    // Loads into a new box; the whole message must be read.
    CPluginExObject* LoadStored(const std::vector<uint8_t>& bytes)
    {
        CPluginExObject* into = AddBox();
        CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
        CArchive ar(&file, CArchive::load);
        into->Serialize(ar);
        uint8_t beyond = 0;
        EXPECT_EQ(ar.Read(&beyond, 1), 0u);
        return into;
    }
};

TEST_F(PluginExTexturedStream, TheRecordsTexturedFlagDecidesWhetherEmbeddedPixelsAreStored)
{
    ASSERT_TRUE(Load("object_box"));
    CPluginExObject* box = AddBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsTextured());
    Embed(*box);
    const std::vector<uint8_t> plain = Store(*box);
    box->SetTextured(true);
    const std::vector<uint8_t> textured = Store(*box);
    // Width, height and the 16 bytes.
    EXPECT_EQ(textured.size(), plain.size() + 8 + 16);

    const CPluginExObject* withPixels = LoadStored(textured);
    EXPECT_TRUE(withPixels->IsTextured());
    const CSurfaceInfo* layer = const_cast<CPluginExObject*>(withPixels)->GetSurfaceInfo(0, 0, false);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->pixels, nullptr);
    EXPECT_EQ(layer->pixels->bytes, std::vector<uint8_t>(16, 0xAB));

    // A message stored without the flag (every message before the flag was
    // kept) still reads: the layer keeps its kind and name, without pixels.
    CPluginExObject* without = LoadStored(plain);
    EXPECT_FALSE(without->IsTextured());
    const CSurfaceInfo* bare = without->GetSurfaceInfo(0, 0, false);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->kind, layerkind::Embedded);
    EXPECT_EQ(bare->fileName, QStringLiteral("logo"));
    EXPECT_EQ(bare->pixels, nullptr);
}

TEST_F(PluginExTexturedStream, OnlyATexturedObjectReportsItsTextureNames)
{
    ASSERT_TRUE(Load("object_box"));
    CPluginExObject* box = AddBox();
    CSurfaceInfo* layer = box->GetSurfaceInfo(1, 0, true);
    ASSERT_NE(layer, nullptr);
    layer->kind = layerkind::ImageFile;
    layer->fileName = QStringLiteral("front.png");
    QStringList names;
    box->GetFileNamesW(names);
    EXPECT_TRUE(names.isEmpty());
    box->SetTextured(true);
    box->GetFileNamesW(names);
    EXPECT_EQ(names, QStringList{QStringLiteral("front.png<BGRA>")});
}

} // namespace
