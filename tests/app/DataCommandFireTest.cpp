// A data-command event in the program: the application's playback-event
// host hands its commands to the data-driven object of the event's node;
// a node whose primitive takes no data commands answers false and names no
// command.

#include "app/PlaybackEventServices.h"
#include "events/chain/EventKinds.h"
#include "events/chain/PlaybackEventFactory.h"
#include "events/kinds/DataCommandEvent.h"
#include "events/ports/DataCommandTarget.h"
#include "events/ports/PlaybackEventHost.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

class DataTarget final : public CPrimitive, public events::IDataCommandTarget
{
public:
    int32_t ExecuteCommand(uint32_t commands, int32_t repeatFrames) override
    {
        sent.push_back(std::to_string(commands) + "/" + std::to_string(repeatFrames));
        return answer;
    }
    QString GetCommandName(int32_t id) const override
    {
        static const char* const kNames[] = {"MoveEnd", "MoveFirst", "MoveHome", "MoveLast", "MoveNext"};
        return id >= 0 && id < 5 ? QString::fromLatin1(kNames[id]) : QString();
    }
    std::vector<std::string> sent;
    int32_t answer = 0;
};

CMainFrame* NoMainFrame(void*)
{
    return nullptr;
}

// A data-command event of commands `packed` repeated every `repeat` frames,
// read from its stored record, on the node's transformation.
std::unique_ptr<CPlaybackEvent> DataCommandOn(CNode& node, uint32_t packed, int32_t repeat)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << int32_t{3} << int32_t{1};
        for (int i = 0; i < CPlaybackEvent::kParameterCount; ++i) {
            ar << int32_t{0};
        }
        ar << uint32_t{2} << packed << repeat;
        ar.Close();
    }
    std::unique_ptr<CPlaybackEvent> event = CreatePlaybackEvent(events::kDataCommand, node.GetActiveTransformation());
    CMemFile in{file.GetData()};
    CArchive ar(&in, CArchive::load);
    event->Serialize(ar);
    return event;
}

class DataCommandFireTest : public SceneTest
{
protected:
    CPlaybackEventServices m_host{&NoMainFrame, nullptr};
    ScopedService<IPlaybackEventHost> m_hostService{&m_host};
};

TEST_F(DataCommandFireTest, TheHostHandsTheCommandsToTheNodesDataObject)
{
    CSceneGraph scene(false);
    CNode* data = MakeNode(0, QStringLiteral("Data"), &scene);
    CNode* plain = MakeNode(0, QStringLiteral("Plain"), &scene);
    ASSERT_GE(scene.AddLink(data, nullptr, -1, false), 0);
    ASSERT_GE(scene.AddLink(plain, nullptr, -1, false), 0);
    auto* target = new DataTarget;
    delete data->SetPrimitive(target);
    if (!plain->GetPrimitive()) {
        plain->SetPrimitive(new CPrimitive);
    }

    // Commands 1 and 4 (byte 1 holds 4 + 1), every 25 frames.
    const std::unique_ptr<CPlaybackEvent> event = DataCommandOn(*data, 0x0501, 25);
    ASSERT_EQ(event->GetNode(), data);
    EXPECT_TRUE(event->Fire());
    EXPECT_EQ(target->sent, std::vector<std::string>{"1281/25"});
    target->answer = -1;
    EXPECT_FALSE(event->Fire()) << "the provider refused";
    QString description;
    event->GetDescription(description);
    EXPECT_EQ(description, QStringLiteral("Data Command (MoveFirst, MoveNext)"));

    const std::unique_ptr<CPlaybackEvent> elsewhere = DataCommandOn(*plain, 0x0501, 25);
    EXPECT_FALSE(elsewhere->Fire()) << "a primitive that takes no data commands";
    elsewhere->GetDescription(description);
    EXPECT_EQ(description, QStringLiteral("Data Command (, )"));
}

} // namespace
} // namespace orvia::test
