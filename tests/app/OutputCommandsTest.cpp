// The canvas document's output commands in the running program (headless):
// the application installs the channel control on the real frame-buffer
// manager (FB0 the canvas buffer, FB1 the virtual output), so the commands
// act on the real channels, and withdraws it at shutdown.

#include "app/OrviaApp.h"
#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "document/ports/OutputChannelControl.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "platform/services/ServiceSlot.h"
#include "support/LogCapture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace orvia::cmd;

orvia::cmd::CommandState Update(CTimelineDoc& document, uint32_t id)
{
    orvia::cmd::CommandState state;
    EXPECT_TRUE(document.OnUpdateCommand(id, state)) << id;
    return state;
}

TEST(OrviaAppOutputs, TheDocumentsOutputCommandsReachTheProgramsChannels)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    static int argc = 2;
    static char name[] = "orvia";
    static char headless[] = "--headless";
    static char* argv[] = {name, headless, nullptr};
    orvia::test::LogCapture log;
    COrviaApp app(argc, argv);
    ASSERT_TRUE(app.InitInstance());
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    orvia::IOutputChannelControl* control = orvia::Service<orvia::IOutputChannelControl>();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(document->GetOutputControl(), control);
    orvia::IFrameBufferManager* manager = document->GetFrameBufferMgr();
    ASSERT_EQ(manager->GetCount(), 2);
    ASSERT_EQ(manager->GetCurrentNumber(), 1);
    EXPECT_TRUE(control->IsHardwareOutput(1));
    EXPECT_FALSE(control->IsLiveOutput(0));

    // Channel 1 is the current output: its button is offered and pressed;
    // the program has no channel 2.
    EXPECT_TRUE(Update(*document, ID_EDIT_FB1).enabled);
    EXPECT_TRUE(Update(*document, ID_EDIT_FB1).checked);
    EXPECT_FALSE(Update(*document, ID_EDIT_FB1 + 1).enabled);
    EXPECT_TRUE(Update(*document, ID_ERASE_ACTIVE_OUTPUT).enabled);

    // Erasing the active output stops the virtual output.
    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(1));
    ASSERT_NE(fb1, nullptr);
    EXPECT_FALSE(fb1->WasStopped());
    ASSERT_TRUE(document->OnCommand(ID_ERASE_ACTIVE_OUTPUT));
    EXPECT_TRUE(fb1->WasStopped());
    EXPECT_EQ(log.Count("Main", "Erase FB1"), 1u);

    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(orvia::Service<orvia::IOutputChannelControl>(), nullptr);
}

} // namespace
