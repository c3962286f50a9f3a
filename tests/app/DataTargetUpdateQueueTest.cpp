// Data-driven objects as the application wires them: type 41 made by the
// application's registrations, its provider's values queued for the main
// window and applied by the canvas view's request handler, and a preview
// that applies them itself before the requests arrive.

#include "app/DataTargetUpdateQueue.h"
#include "app/PrimitiveKinds.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/data/DataObjectPrimitive.h"
#include "objects2d/data/OrviaDataObject.h"
#include "objects2d/data/UpdateEntry.h"
#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include "support/TempDir.h"
#include "support/scene/FakePropertyManager.h"
#include "support/scene/FakeSceneOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using orvia::CDataTargetUpdateQueue;

class DataTargetUpdateQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::RegisterPrimitiveKinds();
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_scene.SetPropertyManager(&m_properties);
        m_data = dynamic_cast<DataObjectPrimitive*>(CSceneGraph::CreatePrimitive(orvia::ptype::DataObject));
        ASSERT_NE(m_data, nullptr);
        auto* node = new CNode(m_data, &m_scene, true);
        node->SetName(QStringLiteral("Data Object 1"));
        ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        auto* image = new CNode(new C2DObjectPrimitive(), &m_scene, true);
        image->SetName(QStringLiteral("Logo"));
        ASSERT_GE(m_scene.AddLink(image, nullptr, -1, true), 0);
        orvia::test::writeFile(m_dir.file("logos.csv"), "Logo\n\n-\n");
        const QString config = QStringLiteral("Orvia Data Source 1\nsource=csv\nfile=%1\n")
                                   .arg(QString::fromStdString(m_dir.file("logos.csv")));
        m_data->SetPropertyValue(QString(), QStringLiteral("_Configuration"), orvia::Variant::FromString(config), -1);
        m_data->Refresh();
    }
    void TearDown() override { m_scene.SetDefaultFrameBuffer(nullptr); }

    orvia::test::TempDir m_dir;
    orvia::test::FakePropertyManager m_properties;
    orvia::test::FakeSceneOutput m_output;
    std::vector<uintptr_t> m_posted;
    CDataTargetUpdateQueue m_queue{[this](uintptr_t entry) {
        m_posted.push_back(entry);
        return true;
    }};
    orvia::ScopedService<orvia::IDataTargetUpdates> m_service{&m_queue};
    CSceneGraph m_scene{false};
    DataObjectPrimitive* m_data = nullptr;
};

TEST_F(DataTargetUpdateQueueTest, TheViewsRequestAppliesEachValueOnce)
{
    ASSERT_TRUE(m_data->HasTargets());
    ASSERT_GE(m_data->ExecuteCommand(0x0801, 0), 0); // MoveFirst, Update
    ASSERT_EQ(m_posted.size(), 1u);
    EXPECT_EQ(m_queue.QueuedCount(), 1u);
    EXPECT_EQ(m_queue.ApplyRequest(0), orvia::E_INVALIDARG);
    EXPECT_EQ(m_queue.ApplyRequest(m_posted[0] + 1), orvia::S_FALSE); // an address the queue does not hold
    EXPECT_EQ(m_queue.ApplyRequest(m_posted[0]), orvia::S_OK);
    EXPECT_EQ(m_queue.ApplyRequest(m_posted[0]), orvia::S_FALSE);
    EXPECT_EQ(m_queue.QueuedCount(), 0u);
    EXPECT_FALSE(m_data->GetDataObject(false)->HasPendingUpdates());
}

TEST_F(DataTargetUpdateQueueTest, APreviewAppliesItsValuesBeforeTheirRequestsArrive)
{
    EXPECT_TRUE(m_data->Preview(true));
    EXPECT_EQ(m_queue.QueuedCount(), 0u);
    ASSERT_EQ(m_posted.size(), 1u);
    // The request that comes in afterwards finds nothing left to do.
    EXPECT_EQ(m_queue.ApplyRequest(m_posted[0]), orvia::S_FALSE);
}

TEST(DataTargetUpdateQueue, WithoutAMainWindowNothingIsQueued)
{
    CDataTargetUpdateQueue queue([](uintptr_t) { return false; });
    const orvia::ScopedService<orvia::IDataTargetUpdates> service(&queue);
    CSceneGraph scene(false);
    auto* node = new CNode(new C2DObjectPrimitive(), &scene, true);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    auto* entry = new UpdateEntry(node);
    entry->AddRef();
    EXPECT_EQ(entry->SetValue(QStringLiteral("x"), 0), orvia::E_FAIL);
    EXPECT_EQ(queue.QueuedCount(), 0u);
    EXPECT_FALSE(queue.ProcessPosted(0));
    entry->Release();
}

} // namespace
