// Clips and plug-in objects in a message stream: a message holding a clip
// and an object of a plug-in that is not installed loads through the
// primitive factory with their records and stores the same message again.

#include "StreamTestSupport.h"

#include "support/scene/SceneTestSupport.h"

#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneStreamSections.h"
#include "scene/primitive/ClipPrimitive.h"
#include "scene/primitive/ProxyBasedPrimitive.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::test::stream;

class TimelineObjectStream : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CClipPrimitive::RegisterType();
        CProxyBasedPrimitive::RegisterType();
    }
    static Bytes StoreScene(CSceneGraph& scene)
    {
        return Store([&scene](CArchive& ar) { scene.SerializeMessage(ar); });
    }
    static int LoadInto(CSceneGraph& scene, const Bytes& bytes)
    {
        return Load(bytes, [&scene](CArchive& ar) { scene.LoadScene(ar, -1); });
    }

    MarkerSections m_sections;
    orvia::ScopedService<orvia::ISceneStreamSections> m_sectionsService{&m_sections};
};

TEST_F(TimelineObjectStream, AMessageWithAClipAndAMissingPluginsObjectLoadsAndStoresAgain)
{
    CSceneGraph scene(false);
    auto* clip = new CClipPrimitive();
    CClipData data;
    data.SetDeviceName("Quelta DDR");
    data.SetClipName("NEWS_OPEN");
    data.SetClip(1, "DDR 1", 5, 250, 245);
    clip->SetClip(data);
    clip->SetAlwaysLoadClip(true);
    auto* clipNode = new CNode(clip, &scene, true);
    clipNode->SetName(QStringLiteral("Open"));
    ASSERT_GE(scene.AddLink(clipNode, nullptr, -1, true), 0);

    // A plug-in object whose record names a plug-in this machine lacks.
    auto* plugin = new CProxyBasedPrimitive();
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            CPrimitive().Serialize(ar);
            ar << uint32_t{1} << std::string("Vendor.Crawl") << std::string("Crawl");
            ar.Close();
        }
        CMemFile in{file.GetData()};
        CArchive ar(&in, CArchive::load);
        plugin->Serialize(ar);
    }
    auto* pluginNode = new CNode(plugin, &scene, true);
    pluginNode->SetName(QStringLiteral("Crawl"));
    ASSERT_GE(scene.AddLink(pluginNode, nullptr, -1, true), 0);

    const Bytes stored = StoreScene(scene);
    CSceneGraph loaded(false);
    ASSERT_EQ(LoadInto(loaded, stored), -1);
    CNode* openNode = loaded.FindNode("Open", nullptr);
    ASSERT_NE(openNode, nullptr);
    auto* loadedClip = dynamic_cast<CClipPrimitive*>(openNode->GetPrimitive());
    ASSERT_NE(loadedClip, nullptr);
    EXPECT_EQ(loadedClip->GetClip(), data);
    EXPECT_TRUE(loadedClip->GetAlwaysLoadClip());
    CNode* crawlNode = loaded.FindNode("Crawl", nullptr);
    ASSERT_NE(crawlNode, nullptr);
    auto* loadedPlugin = dynamic_cast<CProxyBasedPrimitive*>(crawlNode->GetPrimitive());
    ASSERT_NE(loadedPlugin, nullptr);
    EXPECT_FALSE(loadedPlugin->IsAttached());
    EXPECT_EQ(loadedPlugin->GetProgID(), QStringLiteral("Vendor.Crawl"));
    EXPECT_EQ(loadedPlugin->GetKindName(), QStringLiteral("Crawl"));

    const Bytes again = StoreScene(loaded);
    CSceneGraph reloaded(false);
    ASSERT_EQ(LoadInto(reloaded, again), -1);
    EXPECT_EQ(StoreScene(reloaded), again);
}

} // namespace
