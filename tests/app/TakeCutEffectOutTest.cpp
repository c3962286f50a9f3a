// The outgoing cut effect an automation client chooses for a play, in the
// running program (headless): FrameBuffer.Play with an effect out takes FB1's
// message to air, and that message keeps the effect as its own; the remote
// take that follows (Shift and the take key) puts the next message on air
// with no effect of its own (the buffer's default is its), and the first
// leaves by the effect chosen for it.

#include "app/OrviaApp.h"
#include "automation/root/OrviaObject.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputCutEffect.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/Variant.h"
#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "remote/CommandBuffer.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLConnection.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace take_cut_effect_out_test {

using orvia::CDispatchObject;
using orvia::DispatchOf;
using orvia::Variant;

class QuietConnection : public IVLConnection
{
public:
    bool Send(const char* data, size_t length) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        replies.emplace_back(data, length);
        return true;
    }
    std::string Label() const override { return "VL-test"; }
    std::vector<std::string> replies;

private:
    std::mutex m_lock; // guards replies
};

TEST(TakeCutEffectOut, APlaysChosenEffectOutStaysWithItsMessageThroughTheNextRemoteTake)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
    ASSERT_NE(fb1, nullptr);
    orvia::CSceneManager* output = fb1->GetOutputSceneManager();

    // The automation client's play, with "Dissolve" as its effect out.
    auto* root = new orvia::automation::COrviaObject();
    Variant result;
    ASSERT_EQ(root->InvokeByName(QStringLiteral("FrameBuffer"), orvia::DISPATCH_METHOD, {Variant::FromI4(1)}, &result),
              orvia::S_OK);
    CDispatchObject* frameBuffer = DispatchOf(result);
    ASSERT_NE(frameBuffer, nullptr);
    ASSERT_EQ(frameBuffer->InvokeByName(QStringLiteral("Effect"), orvia::DISPATCH_METHOD,
                                        {Variant::FromString(QStringLiteral("Dissolve")), Variant::FromBool(false)},
                                        &result),
              orvia::S_OK);
    CDispatchObject* dissolve = DispatchOf(result);
    ASSERT_NE(dissolve, nullptr);
    ASSERT_EQ(frameBuffer->InvokeByName(QStringLiteral("Play"), orvia::DISPATCH_METHOD,
                                        {Variant::FromI4(0), Variant::Missing(), result}, &result),
              orvia::S_OK);
    dissolve->Release(); // the client lets go of its effect
    ASSERT_TRUE(orvia::WaitPumping([&] { return output->GetPlayMapSize() == 1; }, 30000));
    orvia::CPlayItem* first = output->GetActiveItem();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetEffectOut(), nullptr);
    EXPECT_EQ(first->GetEffectOut()->GetName(), QStringLiteral("Dissolve"));
    EXPECT_EQ(fb1->GetEffectOutFor(first), first->GetEffectOut());
    EXPECT_EQ(fb1->GetCurrentEffect(true), nullptr) << "the next take chooses none";

    // The remote take of the canvas's next message.
    CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
    ASSERT_NE(processor, nullptr);
    CCommandBuffer buffer;
    QuietConnection connection;
    // The next message, opened on FB1's canvas.
    orvia::test::TempDir folder;
    const QString next = QString::fromStdString(folder.file("00000001.orv"));
    std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/00000001.orv", next.toStdString());
    ASSERT_EQ(app.OpenDocumentFileW(next, true), COrviaApp::OpenResult::Document);
    const std::string take = "Y\\\xD5\xF9\\\\\r";
    std::atomic<bool> done{false};
    std::thread connectionThread([&] {
        processor->Receive(take.data(), take.size(), buffer, &connection);
        done = true;
    });
    EXPECT_TRUE(orvia::WaitPumping([&] { return done.load(); }, 60000));
    connectionThread.join();
    ASSERT_TRUE(orvia::WaitPumping([&] { return output->GetActiveItem() != first && output->GetActiveItem(); }, 30000));
    orvia::CPlayItem* second = output->GetActiveItem();
    EXPECT_EQ(second->GetEffectOut(), nullptr);
    EXPECT_EQ(fb1->GetEffectOutFor(second), fb1->GetDefaultCutEffect(true));
    // The first leaves by its own effect.
    ASSERT_TRUE(orvia::WaitPumping([&] { return !output->ContainsItem(first); }, 30000));
    EXPECT_GT(log.Count("EffectsV", "Dissolve OUT"), 0u);

    frameBuffer->Release();
    root->Release();
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace take_cut_effect_out_test
