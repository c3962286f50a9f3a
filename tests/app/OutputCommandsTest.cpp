// The canvas document's output commands in the running program (headless):
// the application installs the channel control on the real frame-buffer
// manager (FB0 the canvas buffer, FB1 the virtual output), so the commands
// act on the real channels, and withdraws it at shutdown.

#include "app/OrviaApp.h"
#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/OutputChannelControl.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/LogCapture.h"
#include "support/app/InProcessProgram.h"
#include "ui/MainFrameWnd.h"
#include "ui/dialogs/resolution/CanvasResolution.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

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
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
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

// Configuration > "&Canvas Resolution" in the running program: the dialog
// lists the outputs, and a standard applied to the current output becomes
// the canvas's raster (and a virtual output's picture); an automation
// client's Configure of it answers 1 when nothing changed.
namespace canvas_resolution_command_test {

class CanvasResolutionCommand : public orvia::test::InProcessProgramTest
{
};

TEST_F(CanvasResolutionCommand, AppliedStandardBecomesTheCanvasRaster)
{
    if (!App().GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    {
        CMainFrameWnd* window = App().GetMainWindow();
        orvia::IFrameBufferManager* manager = App().GetCanvasView()->GetFrameBufferMgr();
        ASSERT_NE(manager, nullptr);
        auto* current = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(manager->GetCurrentNumber()));
        ASSERT_NE(current, nullptr);

        int listed = -1;
        bool answered = false;
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            auto* dialog = dynamic_cast<CCanvasResolution*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->stop();
            poll->deleteLater();
            listed = dialog->FrameBufferList()->count();
            QComboBox* list = dialog->ResolutionList();
            const int index = list->findText(QStringLiteral("   720p / 50"));
            list->setCurrentIndex(index);
            Q_EMIT list->activated(index);
            answered = index >= 0;
            dialog->accept();
        });
        poll->start();
        ASSERT_TRUE(window->IsCommandEnabled(orvia::cmd::ID_CANVAS_RESOLUTION));
        ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_CANVAS_RESOLUTION));
        EXPECT_TRUE(answered);
        EXPECT_GE(listed, 1);
        CS standard;
        current->GetCS(&standard);
        EXPECT_EQ(standard.width, 1280);
        EXPECT_EQ(standard.height, 720);
        EXPECT_EQ(standard.frameRate, 50.0f);
        EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetDword(QStringLiteral("Preference"), QStringLiteral("VIDEORES CX"), 0),
                  1280u);
        // A virtual output's picture follows at once (its shared frames too).
        if (dynamic_cast<orvia::CFrameBufferVirtual*>(current)) {
            EXPECT_EQ(current->GetWidth(), 1280);
            EXPECT_EQ(current->GetHeight(), 720);
        }

        // An automation client's Configure runs the same dialog: closed
        // without a change it answers 1 and the raster stays.
        auto* cancel = new QTimer;
        cancel->setInterval(10);
        QObject::connect(cancel, &QTimer::timeout, [cancel] {
            if (auto* dialog = dynamic_cast<CCanvasResolution*>(QApplication::activeModalWidget())) {
                cancel->stop();
                cancel->deleteLater();
                dialog->reject();
            }
        });
        cancel->start();
        EXPECT_EQ(window->RunConfigureCommand(orvia::cmd::ID_CANVAS_RESOLUTION), 1);
        current->GetCS(&standard);
        EXPECT_EQ(standard.width, 1280);
    }
}

} // namespace canvas_resolution_command_test
