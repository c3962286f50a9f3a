// The program goes while a crawl still plays on the virtual output (FB1),
// as the play starts (its preload refreshes the text windows' elements) or
// with frames on air, by its shutdown or by its destructor without one. The
// play threads end
// before the canvas outputs' text views they draw through are unbound, so
// the sanitizers see no use of a freed view and the program's end is clean.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/scenes/SceneManager.h"
#include "platform/messaging/Messaging.h"
#include "platform/paths/PathService.h"
#include "platform/services/ServiceSlot.h"
#include "remote/CommandBuffer.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLConnection.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class SilentConnection : public IVLConnection
{
public:
    bool Send(const char*, size_t) override { return true; }
    std::string Label() const override { return "VL-shutdown"; }
};

enum class Ending { ExitInstance, DestructorOnly };
enum class Moment { AsThePlayStarts, WithFramesOnAir };

// One program per case: its shutdown ends the GL display for the process,
// so each case is a suite of its own (a process of its own under CTest).
void GoWhileTheCrawlPlays(Moment moment, Ending ending)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    {
        COrviaApp app(commandLine.Count(), commandLine.Values());
        ASSERT_TRUE(app.InitInstance());
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
        ASSERT_NE(fb1, nullptr);
        orvia::CSceneManager* output = fb1->GetOutputSceneManager();
        ASSERT_NE(output, nullptr);
        CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
        ASSERT_NE(processor, nullptr);

        const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/00000002.orv",
                                   folder / "00000002.orv", std::filesystem::copy_options::overwrite_existing);

        // The read key puts the crawl (384 frames) on the output.
        CCommandBuffer buffer;
        SilentConnection connection;
        const std::string read = "Y\\2\xF8\\\\\r";
        processor->Receive(read.data(), read.size(), buffer, &connection);
        if (moment == Moment::WithFramesOnAir) {
            ASSERT_TRUE(orvia::WaitPumping(
                [&] {
                    QCoreApplication::processEvents();
                    return output->GetPlayedFrames() > 5;
                },
                20000))
                << "the crawl is on air";
            ASSERT_TRUE(fb1->IsRunning() || fb1->IsPlaying()) << "the crawl plays when the program goes";
        }
        if (ending == Ending::ExitInstance) {
            EXPECT_EQ(app.ExitInstance(), 0);
        }
    }
    EXPECT_GE(log.Count("OSG", "Preloading"), 1u) << "the crawl's play began";
    // A play thread that outlasts its grace (a busy machine) is set aside
    // and then waited for, still before the views go: each one set aside
    // must have been waited for.
    EXPECT_EQ(log.Count("OSG", "did not end within"), log.Count("OSG", "Waiting for play thread"))
        << "a play thread was left running past the shutdown";
}

TEST(ShutdownAsAPlayStarts, EndsThePlayBeforeItsViewsGo)
{
    GoWhileTheCrawlPlays(Moment::AsThePlayStarts, Ending::ExitInstance);
}

TEST(DestructionAsAPlayStarts, EndsThePlayBeforeItsViewsGo)
{
    GoWhileTheCrawlPlays(Moment::AsThePlayStarts, Ending::DestructorOnly);
}

TEST(ShutdownWithAPlayOnAir, EndsThePlayBeforeItsViewsGo)
{
    GoWhileTheCrawlPlays(Moment::WithFramesOnAir, Ending::ExitInstance);
}

TEST(DestructionWithAPlayOnAir, EndsThePlayBeforeItsViewsGo)
{
    GoWhileTheCrawlPlays(Moment::WithFramesOnAir, Ending::DestructorOnly);
}

} // namespace
