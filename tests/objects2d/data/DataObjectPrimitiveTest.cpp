// The data-driven object (type 41) in its scene: made by the primitive
// factory, its record, its trigger options, its data events and their log
// lines, the configuration it applies on Refresh, the targets it offers
// (UpdateEntry), the preview that waits for their values, and the scene
// event an "On Display" sends.

#include "objects2d/Objects2dTestSupport.h"

#include "events/chain/EventKinds.h"
#include "events/chain/PlaybackEvent.h"
#include "events/kinds/DataCommand.h"
#include "events/kinds/DataCommandEvent.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/data/DataObjectPrimitive.h"
#include "objects2d/data/DataProvider.h"
#include "objects2d/data/OrviaDataObject.h"
#include "objects2d/data/UpdateEntry.h"
#include "objects2d/ports/DataTargetUpdates.h"
#include "platform/archive/ArchiveException.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/ports/ScenePlayEntry.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/scene/FakePropertyManager.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

using orvia::test::Bytes;
using orvia::test::LoadBytes;
using orvia::test::LogCapture;
using orvia::test::StoreBytes;
using orvia::test::TempDir;
using orvia::test::writeFile;

// The packed word of one command.
uint32_t PackedCommand(int32_t id)
{
    DataCommand commands;
    commands.SetAt(0, id);
    return commands.GetPacked();
}

// The main window's queue: requests wait until the test (or a preview)
// handles them.
class QueuedUpdates : public orvia::IDataTargetUpdates
{
public:
    bool Post(UpdateEntry& entry) override
    {
        queue.push_back(&entry);
        return true;
    }
    bool ProcessPosted(int32_t) override
    {
        if (queue.empty() || !handles) {
            return false;
        }
        HandleAll();
        return true;
    }
    void HandleAll()
    {
        while (!queue.empty()) {
            UpdateEntry* entry = queue.front();
            queue.pop_front();
            results.push_back(entry->Update());
        }
    }
    bool handles = true;
    std::deque<UpdateEntry*> queue;
    std::vector<orvia::HRESULT> results;
};

class DataObjectSceneTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene = std::make_unique<CSceneGraph>(false);
        m_scene->SetDefaultFrameBuffer(&m_output);
        m_scene->SetPropertyManager(&m_properties);
        m_data = new DataObjectPrimitive();
        m_dataNode = new CNode(m_data, m_scene.get(), true);
        m_dataNode->SetName(QStringLiteral("Data Object 1"));
        ASSERT_GE(m_scene->AddLink(m_dataNode, nullptr, -1, true), 0);
    }
    void TearDown() override
    {
        m_queue.HandleAll();
        m_scene->SetDefaultFrameBuffer(nullptr);
        m_scene.reset();
        SceneTest::TearDown();
    }
    CNode* AddImage(const char* name)
    {
        auto* node = new CNode(new C2DObjectPrimitive(), m_scene.get(), true);
        node->SetName(QString::fromLatin1(name));
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        return node;
    }
    void Configure(const std::string& csv)
    {
        writeFile(m_dir.file("scores.csv"), csv);
        const QString text = QStringLiteral("Orvia Data Source 1\nsource=csv\nfile=%1\n")
                                 .arg(QString::fromStdString(m_dir.file("scores.csv")));
        m_data->SetPropertyValue(QString(), QStringLiteral("_Configuration"), orvia::Variant::FromString(text), -1);
    }

    TempDir m_dir;
    orvia::test::FakePropertyManager m_properties; // outlives the scene
    orvia::test::FakeSceneOutput m_output;
    QueuedUpdates m_queue;
    orvia::ScopedService<orvia::IDataTargetUpdates> m_updates{&m_queue};
    std::unique_ptr<CSceneGraph> m_scene;
    DataObjectPrimitive* m_data = nullptr;
    CNode* m_dataNode = nullptr;
};

TEST(DataObjectPrimitive, TheFactoryMakesTypeFortyOneAndItsRecordReadsBack)
{
    DataObjectPrimitive::RegisterType();
    EXPECT_EQ(orvia::PrimitiveFactory::FindPending(orvia::ptype::DataObject), nullptr);
    std::unique_ptr<CPrimitive> made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::DataObject);
    auto* data = dynamic_cast<DataObjectPrimitive*>(made.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetTypeName(), QStringLiteral("Data Object"));
    EXPECT_EQ(data->GetRenderPassMask(), orvia::ptype::kMaskTimelineControl);

    // An empty chain: version 2, the primitive's record, then 0.
    CPrimitive plain(false);
    const Bytes base = StoreBytes([&](CArchive& ar) { plain.CPrimitive::Serialize(ar); });
    DataObjectPrimitive fresh;
    const Bytes empty = StoreBytes([&](CArchive& ar) { fresh.CPrimitive::Serialize(ar); });
    const Bytes record = StoreBytes([&](CArchive& ar) { fresh.Serialize(ar); });
    ASSERT_EQ(record.size(), empty.size() + 8);
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 4), (Bytes{2, 0, 0, 0}));
    EXPECT_EQ(Bytes(record.end() - 4, record.end()), (Bytes{0, 0, 0, 0}));
    (void)base;

    // A record whose event kind makes no event is refused.
    Bytes unknown(record.begin(), record.end() - 4);
    orvia::test::PutU32(unknown, 99);
    DataObjectPrimitive reader;
    EXPECT_THROW(LoadBytes(unknown, [&](CArchive& ar) { reader.Serialize(ar); }), CArchiveException);
}

TEST_F(DataObjectSceneTest, LoopDataSetStoresItsEventAndLeavesNoneWhenTurnedOff)
{
    EXPECT_FALSE(m_data->IsLoopDataSet());
    ASSERT_TRUE(m_data->SetLoopDataSet(true));
    EXPECT_TRUE(m_data->IsLoopDataSet());
    auto* loop = dynamic_cast<DataCommandEvent*>(m_data->GetTriggerEvents());
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->GetTrigger(), DataObjectPrimitive::kEndOfDataTrigger);
    EXPECT_EQ(loop->GetCommands(), 0x01u);

    // The record carries the event and reads back into a new object (the
    // named properties stay out of it: they travel with the document).
    m_scene->SetPropertyManager(nullptr);
    const Bytes record = StoreBytes([&](CArchive& ar) { m_data->Serialize(ar); });
    auto* copy = new DataObjectPrimitive();
    ASSERT_GE(m_scene->AddLink(new CNode(copy, m_scene.get(), true), nullptr, -1, true), 0);
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { copy->Serialize(ar); }), 0u);
    auto* read = dynamic_cast<DataCommandEvent*>(copy->GetTriggerEvents());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetCommands(), 0x01u);
    EXPECT_EQ(read->GetTrigger(), DataObjectPrimitive::kEndOfDataTrigger);
    m_scene->SetPropertyManager(&m_properties);

    ASSERT_TRUE(m_data->SetLoopDataSet(false));
    EXPECT_EQ(m_data->GetTriggerEvents(), nullptr);

    // With another command on the event, turning the option off keeps it.
    ASSERT_TRUE(m_data->SetLoopDataSet(true));
    loop = dynamic_cast<DataCommandEvent*>(m_data->GetTriggerEvents());
    ASSERT_TRUE(loop->AppendCommand(IOrviaDataObject::kUpdate));
    ASSERT_TRUE(m_data->SetLoopDataSet(false));
    ASSERT_EQ(m_data->GetTriggerEvents(), loop);
    EXPECT_EQ(loop->GetCommands(), 0x07u);

    // The on-update option on its own trigger.
    m_data->EnableOnUpdateCommand();
    EXPECT_TRUE(m_data->HasOnUpdateCommand());
    EXPECT_EQ(m_data->FindEvent(DataObjectPrimitive::kOnUpdateTrigger, orvia::events::kDataCommand, 0)->GetTrigger(),
              DataObjectPrimitive::kOnUpdateTrigger);
}

TEST(DataObjectPrimitive, DataEventsLogTheirTriggerWithoutANode)
{
    LogCapture log;
    DataObjectPrimitive data;
    data.OnDataEvent(11);
    data.OnEndOfData();
    data.OnDataEvent(7);
    const std::vector<std::string> lines = log.Lines("Events");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Data Object Unknown Trigger 15 received"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Data Object End of Data received"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("Data Object On Update received"), std::string::npos) << lines[2];
}

TEST_F(DataObjectSceneTest, RefreshAppliesTheStoredConfigurationAndOffersTheScenesTargets)
{
    AddImage("Team");
    AddImage("Score");
    AddImage("Logo");
    // A new object without a configuration makes its provider and shows nothing.
    {
        LogCapture log;
        EXPECT_EQ(m_data->RefreshTargets(), orvia::S_OK);
        ASSERT_NE(m_data->GetDataObject(false), nullptr);
        EXPECT_FALSE(m_data->HasTargets());
        EXPECT_EQ(log.Count("DataObject", "Cannot open"), 0u);
    }
    Configure("Team,Score\nReds,3\nBlues,1\n");
    m_data->Refresh();
    EXPECT_TRUE(m_data->HasTargets());
    orvia::Variant count;
    ASSERT_EQ(m_data->GetDataObject(false)->GetProperty(QStringLiteral("TargetCount"), &count), orvia::S_OK);
    EXPECT_EQ(count.Int64(), 2);

    // A configuration that cannot be opened: one line per Refresh.
    m_data->SetPropertyValue(QString(), QStringLiteral("_Configuration"),
                             orvia::Variant::FromString(QStringLiteral("Orvia Data Source 1\nsource=csv\nfile=/nonexistent.csv\n")), -1);
    LogCapture log;
    m_data->Refresh();
    m_data->Refresh();
    EXPECT_EQ(log.Count("DataObject", "Cannot open Data Object scores.csv"), 2u);

    // StoreConfiguration writes the provider's text and source name back.
    ASSERT_EQ(m_data->StoreConfiguration(), orvia::S_OK);
    orvia::Variant source;
    ASSERT_TRUE(m_data->GetPropertyValue(QString(), QStringLiteral("_Data Source"), &source, -1));
    EXPECT_EQ(source.String(), QStringLiteral("scores.csv"));
}

TEST_F(DataObjectSceneTest, CommandsSendValuesThroughTheMainWindowsQueue)
{
    CNode* team = AddImage("Team");
    Configure("Team,Score\n,3\n-,1\n");
    m_data->Refresh();
    const int32_t moveFirstAndUpdate = 0x0801; // MoveFirst, then Update (7 + 1)
    ASSERT_GE(m_data->ExecuteCommand(moveFirstAndUpdate, 0), 0);
    ASSERT_FALSE(m_output.errorMessages.empty());
    EXPECT_EQ(m_output.errorMessages.front(), QStringLiteral("Data Object 1 On MoveFirst received!"));
    ASSERT_EQ(m_queue.queue.size(), 1u);
    EXPECT_TRUE(m_data->GetDataObject(false)->HasPendingUpdates());
    m_queue.HandleAll();
    EXPECT_EQ(m_queue.results, std::vector<orvia::HRESULT>({orvia::S_OK}));
    EXPECT_FALSE(m_data->GetDataObject(false)->HasPendingUpdates());

    // "End of Data" with "Loop Data Set" queues the loop event for the next render.
    ASSERT_TRUE(m_data->SetLoopDataSet(true));
    ASSERT_GE(m_data->ExecuteCommand(0x04, 0), 0); // MoveNext: the second record
    ASSERT_GE(m_data->ExecuteCommand(0x04, 0), 0); // past the last
    EXPECT_EQ(m_data->GetPendingEventCount(), 1u);
    m_data->FirePendingEvents();
    EXPECT_EQ(m_data->GetPendingEventCount(), 0u);
    (void)team;
}

TEST_F(DataObjectSceneTest, PreviewWaitsOnlyForItsOwnUpdate)
{
    {
        LogCapture log;
        EXPECT_FALSE(m_data->Preview(true));
        EXPECT_EQ(log.Count("Main", "No targets found for \"Data Object 1\"; preview aborting"), 1u);
    }
    AddImage("Team");
    Configure("Team\n\n");
    m_data->Refresh();
    m_data->EnableOnUpdateCommand();
    EXPECT_TRUE(m_data->Preview(false));
    EXPECT_TRUE(m_queue.queue.empty());
    EXPECT_EQ(m_queue.results, std::vector<orvia::HRESULT>({orvia::S_OK}));
    // The preview fires none of the events its update queued.
    EXPECT_EQ(m_data->GetPendingEventCount(), 0u);

    // A queue that never hands the requests over ends the wait.
    m_queue.handles = false;
    LogCapture log;
    EXPECT_TRUE(m_data->Preview(true));
    EXPECT_EQ(log.Count("Main", "ended before its update arrived"), 1u);

    // Preview on read off: stored as the empty name, read back as off.
    m_data->SetPreviewOnRead(false);
    EXPECT_EQ(m_data->LoadPreviewCommand(), DataObjectPrimitive::kPreviewOff);
    EXPECT_FALSE(m_data->Preview(false));
}

// The play item that holds the scene: the scene events it was asked to send.
class NotedPlayEntry : public orvia::IScenePlayEntry
{
public:
    bool IsEffectIdle() const override { return false; }
    void SetPlayState(uint32_t, bool) override {}
    void SendSceneEvent(int32_t event) override { events.push_back(event); }
    std::vector<int32_t> events;
};

TEST_F(DataObjectSceneTest, OnDisplayTellsTheSceneAtOnceAndQueuesItsEventsForTheNextRender)
{
    AddImage("Team");
    Configure("Team\nReds\nBlues\n");
    m_data->Refresh();
    NotedPlayEntry entry;
    m_scene->SetPlayEntry(&entry);
    auto* next = dynamic_cast<DataCommandEvent*>(
        m_data->AddEvent(DataObjectPrimitive::kOnDisplayTrigger, orvia::events::kDataCommand, 0));
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->AppendCommand(IOrviaDataObject::kMoveNext));
    const auto* provider = static_cast<const CDataProvider*>(m_data->GetDataObject(false));

    ASSERT_GE(m_data->ExecuteCommand(PackedCommand(IOrviaDataObject::kMoveFirst), 0), 0);
    EXPECT_TRUE(entry.events.empty()) << "only Display tells the scene";
    ASSERT_GE(m_data->ExecuteCommand(PackedCommand(IOrviaDataObject::kDisplay), 0), 0);
    EXPECT_EQ(entry.events, std::vector<int32_t>({DataObjectPrimitive::kOnDisplaySceneEvent}));
    EXPECT_EQ(provider->GetPosition(), 0) << "the trigger's command waits for the render";
    EXPECT_EQ(m_data->GetPendingEventCount(), 1u) << "the trigger's data command, queued";

    // A scene that no play item holds hears nothing.
    m_scene->SetPlayEntry(nullptr);
    ASSERT_GE(m_data->ExecuteCommand(PackedCommand(IOrviaDataObject::kDisplay), 0), 0);
    EXPECT_EQ(entry.events.size(), 1u);
}

TEST_F(DataObjectSceneTest, AnEntryAppliesItsLatestValueAndGoesWithItsLastReference)
{
    CNode* image = AddImage("Team");
    auto* entry = new UpdateEntry(image);
    // Two values before the first request is handled: the first request
    // applies the later one, the second the empty text left pending.
    ASSERT_EQ(entry->SetValue(QStringLiteral("x"), 0), orvia::S_OK);
    ASSERT_EQ(entry->SetValue(QString(), 0), orvia::S_OK);
    ASSERT_EQ(m_queue.queue.size(), 2u);
    entry->AddRef();
    m_queue.HandleAll();
    EXPECT_EQ(m_queue.results, std::vector<orvia::HRESULT>({orvia::S_OK, orvia::S_OK}));
    EXPECT_EQ(entry->GetValue(), QString());
    entry->Release();

    // A provider that never takes a reference: the request holds the only
    // one, and the entry (with its node reference) goes after the update.
    const int32_t references = image->AddRef();
    image->Release();
    auto* unheld = new UpdateEntry(image);
    ASSERT_EQ(unheld->SetValue(QString(), 0), orvia::S_OK);
    m_queue.HandleAll();
    EXPECT_EQ(image->AddRef(), references);
    image->Release();

    // Without the main window's queue nothing is posted.
    orvia::ScopedService<orvia::IDataTargetUpdates> none(nullptr);
    UpdateEntry alone(image);
    alone.AddRef();
    EXPECT_EQ(alone.SetValue(QStringLiteral("y"), 0), orvia::E_POINTER);
    EXPECT_EQ(alone.GetPending(), QStringLiteral("y"));
}

} // namespace
