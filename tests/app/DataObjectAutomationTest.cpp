// A data-driven object set up through its automation object, as a script
// does it: the provider type and properties, Open, then the record values
// in the scene's images and the configuration stored with the message.

#include "app/DataObjectAutomation.h"
#include "app/DataTargetUpdateQueue.h"
#include "app/PrimitiveKinds.h"

#include "automation/elements/ElementProxyFactory.h"
#include "automation/elements/ElementProxy.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/data/DataObjectPrimitive.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include "support/TempDir.h"
#include "support/scene/FakePropertyManager.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::Variant;

class DataObjectAutomationTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::RegisterPrimitiveKinds();
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_scene.SetPropertyManager(&m_properties);
        m_data = dynamic_cast<DataObjectPrimitive*>(CSceneGraph::CreatePrimitive(orvia::ptype::DataObject));
        ASSERT_NE(m_data, nullptr);
        m_node = new CNode(m_data, &m_scene, true);
        m_node->SetName(QStringLiteral("Scores"));
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        auto* image = new CNode(new C2DObjectPrimitive(), &m_scene, true);
        image->SetName(QStringLiteral("Logo"));
        ASSERT_GE(m_scene.AddLink(image, nullptr, -1, true), 0);
        m_proxy = orvia::automation::CreateElementProxy(-1, m_data, nullptr);
        ASSERT_NE(m_proxy, nullptr);
    }
    void TearDown() override
    {
        m_proxy->Release();
        m_queue.ProcessPosted(0);
        m_scene.SetDefaultFrameBuffer(nullptr);
        SceneTest::TearDown();
    }
    Variant Call(const char* member, std::vector<Variant> arguments)
    {
        Variant result;
        EXPECT_EQ(m_proxy->InvokeByName(QString::fromLatin1(member), orvia::DISPATCH_METHOD, std::move(arguments), &result),
                  orvia::S_OK)
            << member;
        return result;
    }
    void Put(const char* member, const Variant& value)
    {
        Variant result;
        EXPECT_EQ(m_proxy->InvokeByName(QString::fromLatin1(member), orvia::DISPATCH_PROPERTYPUT, {value}, &result),
                  orvia::S_OK)
            << member;
    }

    orvia::test::TempDir m_dir;
    orvia::test::FakePropertyManager m_properties;
    orvia::test::FakeSceneOutput m_output;
    orvia::CDataObjectAutomation m_objects;
    orvia::ScopedService<orvia::automation::IDataObjects> m_service{&m_objects};
    std::vector<uintptr_t> m_posted;
    orvia::CDataTargetUpdateQueue m_queue{[this](uintptr_t entry) {
        m_posted.push_back(entry);
        return true;
    }};
    orvia::ScopedService<orvia::IDataTargetUpdates> m_updates{&m_queue};
    CSceneGraph m_scene{false};
    DataObjectPrimitive* m_data = nullptr;
    CNode* m_node = nullptr;
    orvia::automation::CElementProxy* m_proxy = nullptr;
};

TEST_F(DataObjectAutomationTest, AScriptPointsTheObjectAtAFileAndOpensIt)
{
    orvia::test::writeFile(m_dir.file("logos.csv"), "Logo\n\n");
    // Incomplete (no file yet): nothing is stored or opened.
    Put("Provider", Variant::FromString(QStringLiteral("CSV")));
    EXPECT_EQ(Call("Open", {}).Error(), orvia::E_POINTER);
    Variant none;
    EXPECT_FALSE(m_data->GetPropertyValue(QString(), QStringLiteral("_Configuration"), &none, -1) &&
                 none.BaseType() == orvia::VT_BSTR);

    Call("SetProviderProperty", {Variant::FromString(QStringLiteral("file")),
                                 Variant::FromString(QString::fromStdString(m_dir.file("logos.csv")))});
    EXPECT_EQ(Call("GetProviderProperty", {Variant::FromString(QStringLiteral("File"))}).String(),
              QString::fromStdString(m_dir.file("logos.csv")));
    m_data->RefreshTargets();
    EXPECT_EQ(Call("Open", {}).Error(), orvia::S_OK);
    EXPECT_TRUE(m_data->HasTargets());
    Variant stored;
    ASSERT_TRUE(m_data->GetPropertyValue(QString(), QStringLiteral("_Data Source"), &stored, -1));
    EXPECT_EQ(stored.String(), QStringLiteral("logos.csv"));

    // The preview of the automation object applies the first record.
    EXPECT_EQ(Call("Preview", {}).Int64() != 0, true);
    EXPECT_EQ(m_queue.QueuedCount(), 0u);
    EXPECT_EQ(m_posted.size(), 1u);

    // A source that cannot be read fails Open and keeps the stored one.
    Call("SetProviderProperty", {Variant::FromString(QStringLiteral("File")), Variant::FromString(QStringLiteral("/nonexistent.csv"))});
    EXPECT_EQ(Call("Open", {}).Error(), orvia::E_FAIL);
    EXPECT_EQ(m_data->GetDataSourceName(), QStringLiteral("logos.csv"));
}

} // namespace
