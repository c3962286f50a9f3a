// The links of a plug-in object's layers to outside data: which layers a
// kind finds, the Alt+T entry that stands for every material, the
// primitive's update marks, the keys updaters use and the database link
// record, read bounded from outside bytes.

#include "support/plugins/ObjectLibraryFixture.h"

#include "objects2d/DBLinkInfo.h"
#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using orvia::plugins::CPluginExObject;
using orvia::plugins::CSurfaceInfo;
namespace layerkind = orvia::plugins::layerkind;

constexpr int32_t kExternal = 1;
constexpr int32_t kVl = 2;
constexpr int32_t kData = 3;
constexpr int32_t kAltT = 4;

class PluginObjectLayerLinks : public orvia::test::ObjectLibraryTest
{
protected:
    // Three materials, "Front", "Sides" and "Back", each an image chain of
    // four layers (0 to 3).
    void SetUp() override
    {
        ObjectLibraryTest::SetUp();
        m_object = new CPluginExObject(nullptr);
        m_node = new CNode(m_object, m_scene.get(), true);
        m_node->SetName(QStringLiteral("Logo"));
        int32_t index = 0;
        for (const char* name : {"Front", "Sides", "Back"}) {
            const int32_t material = index++;
            m_object->Materials().AddMaterial(material, name);
            for (int32_t layer = 0; layer < 4; ++layer) {
                CSurfaceInfo* made = m_object->GetSurfaceInfo(material, layer, true);
                made->kind = layerkind::ImageFile;
                made->fileName = QStringLiteral("%1-%2.png").arg(QString::fromLatin1(name)).arg(layer);
            }
        }
    }
    CSurfaceInfo* Layer(int32_t material, int32_t layer) { return m_object->GetSurfaceInfo(material, layer, false); }
    CPluginExObject* m_object = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(PluginObjectLayerLinks, OnlyImageAndMovieLayersCountAsLinked)
{
    Layer(1, 2)->kind = layerkind::Ramp;
    Layer(1, 2)->linkFlags = CSurfaceInfo::kLinkExternalUpdate;
    int32_t index = 0;
    EXPECT_EQ(m_object->FindNextLinkedLayer(nullptr, index, kExternal, nullptr), nullptr);
    Layer(2, 1)->kind = layerkind::Movie;
    Layer(2, 1)->linkFlags = CSurfaceInfo::kLinkExternalUpdate;
    QString key;
    EXPECT_EQ(m_object->FindNextLinkedLayer(nullptr, index, kExternal, &key), Layer(2, 1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(key, QStringLiteral("Logo:Back:1"));
    EXPECT_FALSE(m_object->IsLinkFlagSet(static_cast<CPrimitive*>(m_object), 0)) << "the primitive itself is no layer";
    EXPECT_FALSE(m_object->SetLinkFlag(nullptr, kExternal));
}

TEST_F(PluginObjectLayerLinks, AltTOnEverySurfaceIsListedOnceThroughTheFirstMaterial)
{
    ASSERT_TRUE(m_object->SetLinkFlagOnSurface(0, 1, kAltT));
    for (int32_t material = 0; material < 3; ++material) {
        EXPECT_TRUE(Layer(material, 1)->linkFlags & CSurfaceInfo::kLinkShowInAltT) << material;
        EXPECT_EQ((Layer(material, 1)->linkFlags & CSurfaceInfo::kLinkAllSurfaces) != 0, material == 0) << material;
    }
    // The Alt+T window's walk: one entry, named for every material.
    int32_t surface = 0;
    QString name;
    void* first = m_object->GetNextTexture(nullptr, &surface, kAltT, &name);
    ASSERT_EQ(first, Layer(0, 1));
    EXPECT_EQ(surface, 1);
    EXPECT_EQ(name, QStringLiteral("Logo:All:1"));
    EXPECT_EQ(m_object->GetElementTextW(first), QStringLiteral("Front-1.png"));

    // Continuing from that entry gives the next layer of its material,
    // whatever its flags; from the fourth layer on there is none.
    int32_t index = 1;
    EXPECT_EQ(m_object->FindNextLinkedLayer(first, index, kAltT, nullptr), Layer(0, 2));
    Layer(2, 3)->linkFlags = CSurfaceInfo::kLinkShowInAltT | CSurfaceInfo::kLinkAllSurfaces;
    index = 3;
    EXPECT_EQ(m_object->FindNextLinkedLayer(Layer(2, 3), index, kAltT, nullptr), nullptr);

    // Clearing on every surface drops both flags of every material's layer.
    EXPECT_TRUE(m_object->ClearElementFlagAll(nullptr, 1, kAltT));
    for (int32_t material = 0; material < 3; ++material)
        EXPECT_EQ(Layer(material, 1)->linkFlags, 0u) << material;
    EXPECT_FALSE(m_object->SetLinkFlagOnSurface(0, 4, kAltT)) << "no layer at that place";
}

TEST_F(PluginObjectLayerLinks, TheUpdateMarksFollowTheLastLayerOfTheirKind)
{
    EXPECT_TRUE(m_object->SetElementFlag(Layer(0, 0), kExternal));
    EXPECT_EQ(m_object->GetExternalUpdate(), 1);
    EXPECT_EQ(m_object->GetRemoteUpdate(), 1);
    EXPECT_EQ(Layer(0, 0)->linkFlags, CSurfaceInfo::kLinkExternalUpdate);
    EXPECT_TRUE(m_object->TestElementFlag(Layer(0, 0), kExternal));

    // Another layer keeps VL updates: only the layer's bits go.
    Layer(0, 0)->linkFlags |= CSurfaceInfo::kLinkVlUpdate;
    ASSERT_TRUE(m_object->SetLinkFlag(Layer(1, 0), kVl));
    EXPECT_TRUE(m_object->ClearLinkFlag(Layer(0, 0), kVl));
    EXPECT_EQ(Layer(0, 0)->linkFlags, 0u);
    EXPECT_EQ(m_object->GetExternalUpdate(), 1);
    EXPECT_EQ(m_object->GetRemoteUpdate(), 1);

    // The only VL layer left: both marks go.
    EXPECT_TRUE(m_object->ClearElementFlag(Layer(1, 0), kVl));
    EXPECT_EQ(m_object->GetExternalUpdate(), 0);
    EXPECT_EQ(m_object->GetRemoteUpdate(), 0);
    EXPECT_FALSE(m_object->ClearLinkFlag(Layer(1, 0), 5));
}

TEST_F(PluginObjectLayerLinks, ADatabaseLinkIsKeyedByItsRecordAndReadBounded)
{
    ::DBLinkInfo record;
    ::DBLinkInfo::CopyText(record.szDataSource, "Sales");
    ::DBLinkInfo::CopyText(record.szTable, "Prices");
    ::DBLinkInfo::CopyText(record.szField, "Total");
    record.nRecord = 7;
    record.nOption = 1;
    ASSERT_TRUE(m_object->SetDBLink(Layer(1, 2), record));
    int32_t index = 0;
    ::DBLinkInfo read;
    EXPECT_EQ(m_object->GetNextDBLink(nullptr, index, &read), Layer(1, 2));
    EXPECT_EQ(index, 2);
    EXPECT_STREQ(read.szTable, "Prices");
    QString key;
    EXPECT_TRUE(m_object->GetElementName(Layer(1, 2), kData, &key));
    EXPECT_EQ(key, QStringLiteral("Sales:Prices:Total:7:1"));
    EXPECT_EQ(m_object->GetDBLinkOfSurface(2, 2, &read), Layer(1, 2));
    EXPECT_EQ(m_object->GetDBLinkOfSurface(0, 2, &read), Layer(1, 2));
    EXPECT_EQ(m_object->GetDBLinkOfSurface(1, 2, &read), nullptr);
    // Texts that look like format fields stay as they are.
    ::DBLinkInfo::CopyText(record.szDataSource, "%4%5");
    m_object->SetDBLink(Layer(1, 2), record);
    EXPECT_TRUE(m_object->GetElementName(Layer(1, 2), kData, &key));
    EXPECT_EQ(key, QStringLiteral("%4%5:Prices:Total:7:1"));
    m_node->SetName(QStringLiteral("Logo%3"));
    EXPECT_TRUE(m_object->GetElementName(Layer(1, 2), kExternal, &key));
    EXPECT_EQ(key, QStringLiteral("Logo%3:Sides:2"));

    // The main frame's database update reads links by position.
    EXPECT_EQ(m_object->GetNextDataLink(0, &read, 0), 1);
    EXPECT_EQ(m_object->GetNextDataLink(1, &read, 0), 0);

    // Not an image or movie layer: no link, whatever its option word.
    Layer(1, 2)->kind = layerkind::Embedded;
    EXPECT_EQ(m_object->GetDBLink(Layer(1, 2), &read), nullptr);

    // Outside bytes with texts that fill their fields without a terminator.
    std::vector<uint8_t> bytes(sizeof(::DBLinkInfo), 'x');
    std::memset(bytes.data() + 240, 0, 8);
    bytes[244] = 1;
    ::DBLinkInfo outside;
    EXPECT_FALSE(CSurfaceInfo::LinkRecordFromBytes(bytes.data(), bytes.size() - 1, outside));
    ASSERT_TRUE(CSurfaceInfo::LinkRecordFromBytes(bytes.data(), bytes.size(), outside));
    // Automation's record goes to the link at its index.
    Layer(1, 2)->kind = layerkind::ImageFile;
    ASSERT_TRUE(m_object->SetDataLink(0, bytes.data()));
    EXPECT_EQ(Layer(1, 2)->linkDataSource, std::string(79, 'x'));
    EXPECT_EQ(Layer(1, 2)->linkField, std::string(79, 'x'));
    EXPECT_EQ(Layer(1, 2)->linkOption, 1);
    EXPECT_FALSE(m_object->SetDataLink(1, bytes.data())) << "no second link";
}

} // namespace
