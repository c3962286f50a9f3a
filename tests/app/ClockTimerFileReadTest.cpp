// Clock/timer message files in the running program (headless): the
// "_Timer <action>" settings are declared at start-up; "00000123.orv" with
// the clock/timer mark, read by number over telnet, adds its clock and
// timer to the canvas and sets the document's clock and timer numbers; a
// version-2 file with another mark loads nothing, but its numbers are
// applied all the same.

#include "RemoteCommandFeed.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "mainframe/MessageFileKind.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "mainframe/ports/MessageKindReader.h"
#include "objects2d/clocks/ClockTimer.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/messaging/Messaging.h"
#include "platform/paths/PathService.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/properties/PluginPropertyService.h"
#include "remote/CommandBuffer.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLConnection.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneLock.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using orvia::test::FeedRemoteCommand;

constexpr uint16_t kClockFileVersion = 2;
constexpr int32_t kFileClockNumber = 41;
constexpr int32_t kFileTimerNumber = 17;
constexpr int32_t kClockFileFrames = 3000;

class ClockFileConnection : public IVLConnection
{
public:
    bool Send(const char* data, size_t length) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        replies.emplace_back(data, length);
        return true;
    }
    std::string Label() const override { return "VL-clockfile"; }
    std::vector<std::string> Taken()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return std::exchange(replies, {});
    }

private:
    std::mutex m_lock; // guards replies
    std::vector<std::string> replies;
};

// A clock/timer message file: the header with `mark`, the two numbers,
// then the node stream of a clock and a timer.
std::vector<uint8_t> ClockFileBytes(uint16_t mark)
{
    CSceneGraph stored(false);
    const int32_t kinds[] = {CWindow2D::kClock, CWindow2D::kTimerUp};
    const char* names[] = {"Clock 41", "Timer 17"};
    for (int i = 0; i < 2; ++i) {
        auto* clock = new CClockTimer(kinds[i]);
        auto* node = new CNode(clock, &stored, true);
        node->SetName(QString::fromLatin1(names[i]));
        EXPECT_GE(stored.AddLink(node, nullptr, -1, true), 0);
        EXPECT_TRUE(stored.AddTimelineNode(node));
        // Long enough to stay on air while the test looks.
        EXPECT_TRUE(node->SetEndFrame(kClockFileFrames, false, false));
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << kClockFileVersion << mark << kFileClockNumber << kFileTimerNumber;
        stored.SerializeScene(ar, nullptr, false, false, true, CSceneGraph::kImportKeepNames);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

void WriteClockFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int32_t ClocksOf(CSceneGraph& scene)
{
    int32_t clocks = 0;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        clocks += dynamic_cast<CClockTimer*>(node->GetPrimitive()) ? 1 : 0;
    return clocks;
}

// The clocks of the messages FB1's output plays.
int32_t ClocksOnAir(orvia::CSceneManager& output)
{
    std::vector<orvia::CPlayItem*> items;
    output.GetPlayMapItems(items);
    int32_t clocks = 0;
    for (orvia::CPlayItem* item : items)
        clocks += item->GetScene() ? ClocksOf(*item->GetScene()) : 0;
    return clocks;
}

TEST(ClockTimerFileRead, ATelnetReadByNumberLoadsTheFilesClocksAndNumbers)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
        ASSERT_NE(processor, nullptr);

        // Start-up declared the twelve bindings as integer settings, 0 by default.
        auto* definitions = dynamic_cast<orvia::plugins::CPluginPropertyService*>(
            orvia::Service<orvia::IPropertyDefinitions>());
        ASSERT_NE(definitions, nullptr);
        for (const char* binding : {"_Timer Start", "_Timer Reset", "_Timer Toggle Anim"}) {
            const orvia::PropertyDefinition* definition = definitions->FindDefinition(QString::fromLatin1(binding));
            ASSERT_NE(definition, nullptr) << binding;
            EXPECT_EQ(definition->kind, orvia::PropertyDefinition::kInteger);
            EXPECT_EQ(definition->defaultValue.Type(), orvia::VT_I4);
        }

        const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
        std::filesystem::create_directories(folder);
        WriteClockFile(folder / "00000123.orv", ClockFileBytes(0x1200));
        const int32_t before = ClocksOf(*scene);
        CCommandBuffer buffer;
        ClockFileConnection connection;
        FeedRemoteCommand(*processor, buffer, connection, "Y\\123\xF8\\\\\r");
        const std::vector<std::string> replies = connection.Taken();
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0], "*\r\n");
        // A remote read takes what it read to air: the canvas's scene, with
        // the file's clock and timer beside what it held, plays on FB1.
        auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
        ASSERT_NE(fb1, nullptr);
        ASSERT_NE(fb1->GetOutputSceneManager(), nullptr);
        EXPECT_TRUE(orvia::WaitPumping([&] { return ClocksOnAir(*fb1->GetOutputSceneManager()) == before + 2; },
                                       20000));
        scene = document->GetCurrentScene();


        // Read into the canvas by kind: the clocks join its scene and the
        // file's numbers are the document's.
        const int32_t canvasClocks = ClocksOf(*scene);
        orvia::IMessageKindReader* readers = orvia::Service<orvia::IMessageKindReader>();
        ASSERT_NE(readers, nullptr);
        const QString file123 = QString::fromStdString((folder / "00000123.orv").string());
        EXPECT_EQ(readers->ReadFile(orvia::filekind::kClockTimer, file123), 0);
        EXPECT_EQ(ClocksOf(*scene), canvasClocks + 2);
        EXPECT_EQ(document->GetObjectNumber(3), kFileClockNumber);
        EXPECT_EQ(document->GetObjectNumber(4), kFileTimerNumber);

        // Another mark: nothing loads, but the numbers of a version-2 file apply.
        document->SetObjectNumber(3, 1);
        document->SetObjectNumber(4, 1);
        const std::filesystem::path other = folder / "00000124.orv";
        WriteClockFile(other, ClockFileBytes(0x2700));
        const int32_t clocks = ClocksOf(*scene);
        EXPECT_EQ(readers->ReadFile(orvia::filekind::kClockTimer, QString::fromStdString(other.string())), -1);
        EXPECT_EQ(ClocksOf(*scene), clocks);
        EXPECT_EQ(document->GetObjectNumber(3), kFileClockNumber);
        EXPECT_EQ(document->GetObjectNumber(4), kFileTimerNumber);
        // While the scene is being drawn (its lock held) no clock of a read
        // joins it: the whole read waits for the end of the frame.
        {
            std::atomic<bool> held{false};
            std::atomic<int32_t> clocksInFrame{-1};
            const int32_t inScene = ClocksOf(*scene);
            std::thread drawing([&] {
                orvia::SceneLock::Guard guard(scene->GetSceneLock());
                held = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                clocksInFrame = ClocksOf(*scene);
            });
            while (!held)
                std::this_thread::yield();
            EXPECT_EQ(readers->ReadFile(orvia::filekind::kClockTimer, file123), 0);
            drawing.join();
            EXPECT_EQ(clocksInFrame.load(), inScene) << "the clocks joined the scene in the middle of a frame";
            EXPECT_EQ(ClocksOf(*scene), inScene + 2);
        }
        // A short file, also as a squeeze message: neither is read.
        const std::filesystem::path shortFile = folder / "00000125.orv";
        WriteClockFile(shortFile, {0x02, 0x00, 0x00, 0x12, 0x05});
        EXPECT_EQ(readers->ReadFile(orvia::filekind::kClockTimer, QString::fromStdString(shortFile.string())), -1);
        EXPECT_EQ(readers->ReadFile(orvia::filekind::kSqueezeback, QString::fromStdString(shortFile.string())), 1);
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
