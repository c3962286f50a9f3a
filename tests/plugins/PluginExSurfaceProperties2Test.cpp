// A plug-in object's surfaces by property id, as the surface page and the
// automation change them: names, layer kinds (a layer removed or made),
// colours, the node's transparency, flags, modes.

#include "support/plugins/ObjectLibraryFixture.h"

#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

namespace {

using orvia::plugins::CPluginExObject;
using orvia::plugins::CSurfaceInfo;
namespace layerkind = orvia::plugins::layerkind;

class PluginExSurfaceProperties : public orvia::test::ObjectLibraryTest
{
protected:
    // Three materials, "Front", "Sides" and "Back"; the first with an image
    // layer chain of three (layers 0, 1, 2).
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
        for (int32_t layer : {1, 2}) {
            CSurfaceInfo* next = m_object->GetSurfaceInfo(0, layer, true);
            next->kind = layerkind::ImageFile;
            next->fileName = QStringLiteral("layer%1.png").arg(layer);
        }
    }
    CPluginExObject* m_object = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(PluginExSurfaceProperties, MaterialNamesAnswerAllAndUnknown)
{
    std::string name;
    EXPECT_TRUE(m_object->GetSurfaceString(37, 0, 0, &name));
    EXPECT_EQ(name, "All");
    EXPECT_TRUE(m_object->GetSurfaceString(37, 2, 0, &name));
    EXPECT_EQ(name, "Sides");
    EXPECT_TRUE(m_object->GetSurfaceString(37, 9, 0, &name));
    EXPECT_EQ(name, "Unknown");
    QString file;
    EXPECT_TRUE(m_object->GetSurfaceStringW(22, 1, 2, &file));
    EXPECT_EQ(file, QStringLiteral("layer2.png"));
    EXPECT_FALSE(m_object->GetSurfaceStringW(22, 1, 3, &file)) << "no such layer";
}

TEST_F(PluginExSurfaceProperties, KindZeroRemovesALayerAndOnlyMadeKindsCreateOne)
{
    ASSERT_TRUE(m_object->SetSurfaceInt(14, 1, 1, layerkind::None));
    const CSurfaceInfo* second = m_object->GetSurfaceInfo(0, 1, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->fileName, QStringLiteral("layer2.png")) << "layer 2 became layer 1";
    EXPECT_EQ(m_object->GetSurfaceInfo(0, 2, false), nullptr);

    // Layer 1 of "Sides" is missing: an image kind leaves it so, a rendered
    // kind makes it.
    EXPECT_FALSE(m_object->SetSurfaceInt(14, 2, 1, layerkind::ImageFile));
    EXPECT_EQ(m_object->GetSurfaceInfo(1, 1, false), nullptr);
    const int32_t dynamic = m_object->GetObjectTextureCount();
    EXPECT_TRUE(m_object->SetSurfaceInt(14, 2, 1, layerkind::PluginTexture));
    ASSERT_NE(m_object->GetSurfaceInfo(1, 1, false), nullptr);
    EXPECT_EQ(m_object->GetSurfaceInfo(1, 1, false)->kind, layerkind::PluginTexture);
    EXPECT_EQ(m_object->GetObjectTextureCount(), dynamic + 1);
    int32_t kind = -1;
    EXPECT_TRUE(m_object->GetSurfaceInt(14, 2, 1, &kind));
    EXPECT_EQ(kind, layerkind::PluginTexture);
}

TEST_F(PluginExSurfaceProperties, TheTextureModeItAlreadyHasChangesNothing)
{
    CSurfaceInfo* base = m_object->GetSurfaceInfo(0, 0, false);
    const auto texture = base->texture;
    EXPECT_TRUE(m_object->SetSurfaceInt(9, 1, 0, base->textureMode));
    EXPECT_EQ(base->texture, texture);
    EXPECT_TRUE(m_object->SetSurfaceInt(9, 1, 0, 4));
    int32_t mode = 0;
    EXPECT_TRUE(m_object->GetSurfaceInt(9, 1, 0, &mode));
    EXPECT_EQ(mode, 4);
}

TEST_F(PluginExSurfaceProperties, SurfaceZerosTransparencyKeysTheNodeAndColoursKeepTheTransparencyByte)
{
    const uint32_t before = m_object->GetSurfaceInfo(0, 0, false)->diffuse;
    EXPECT_TRUE(m_object->SetSurfaceDouble(5, 0, 0, 40.0));
    double value = 0.0;
    EXPECT_TRUE(m_node->GetAttributeAt(16, &value, m_object->GetCurrentFrame(), 0));
    EXPECT_DOUBLE_EQ(value, 40.0);
    EXPECT_EQ(m_object->GetSurfaceInfo(0, 0, false)->diffuse, before) << "the materials keep theirs";

    EXPECT_TRUE(m_object->SetSurfaceDouble(5, 2, 0, 30.0));
    EXPECT_TRUE(m_object->SetSurfaceDouble(10, 2, 0, static_cast<double>(0x0000FF)));
    EXPECT_EQ(m_object->GetSurfaceInfo(1, 0, false)->diffuse, 0x1E0000FFu);
    EXPECT_TRUE(m_object->GetSurfaceDouble(5, 2, 0, &value));
    EXPECT_DOUBLE_EQ(value, 30.0);
    // A texture channel is a key of the layer's own attribute.
    EXPECT_TRUE(m_object->SetSurfaceDouble(16, 3, 0, 2.5));
    EXPECT_TRUE(m_object->GetSurfaceDouble(16, 3, 0, &value));
    EXPECT_DOUBLE_EQ(value, 2.5);
}

TEST_F(PluginExSurfaceProperties, FlipsSetEveryMaterialAndFortyEightIsAlwaysFalse)
{
    EXPECT_TRUE(m_object->SetSurfaceBool(7, 0, 0, true));
    for (int32_t material = 0; material < 3; ++material)
        EXPECT_TRUE(m_object->GetSurfaceInfo(material, 0, false)->flipHorizontal);
    EXPECT_FALSE(m_object->SetSurfaceBool(8, 2, 1, true)) << "no such layer";
    bool on = true;
    EXPECT_TRUE(m_object->GetSurfaceBool(48, 1, 0, &on));
    EXPECT_FALSE(on);
}

} // namespace
