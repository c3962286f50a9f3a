// The canvas view's output commands: a plug-in that claims a command by
// its name takes it before the view does; the LIVE switch and the
// transfers follow whether the buffer can take its canvas to an output;
// the preview on the paired output needs three buffers.

#include "support/LogCapture.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/commands/CommandMap.h"
#include "document/ports/PluginCommands.h"
#include "gl/DualGL.h"
#include "output/OutputTextWindowHost.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "views/CanvasOutputs.h"
#include "views/MfcglView.h"

#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const CS kOutputCommandsCanvas(720, 486, 1, 1, 0, 0, 29.97f);

// Claims every command offered while `claiming` is set.
class ClaimingPlugins : public orvia::IPluginCommands
{
public:
    bool OfferCommand(uint32_t command, QString* name) override
    {
        (void)command;
        ++commandOffers;
        if (name)
            *name = QStringLiteral("claimed");
        return claiming;
    }
    bool OfferTransferSceneToOutput(QString* name) override
    {
        ++transferOffers;
        if (name)
            *name = QStringLiteral("Zarn Transfer");
        return claiming;
    }
    bool claiming = false;
    int transferOffers = 0;
    int commandOffers = 0;
};

class CanvasOutputCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kOutputCommandsCanvas);
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->AttachAsCanvasView();
        ASSERT_NE(m_view->GetFrameBuffer(), nullptr);
    }
    void TearDown() override
    {
        if (m_view)
            m_view->DetachDocument();
        m_view.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_document.reset();
    }

    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    std::unique_ptr<CMfcglView> m_view;
};

TEST_F(CanvasOutputCommands, APluginThatClaimsACommandTakesItBeforeTheView)
{
    ClaimingPlugins plugins;
    orvia::ScopedService<orvia::IPluginCommands> installed(&plugins);
    const bool live = m_view->IsLiveRendering();

    plugins.claiming = true;
    orvia::test::LogCapture log;
    m_view->OnCommand(orvia::cmd::ID_RENDER_SCENE_TO_OUTPUT);
    EXPECT_EQ(m_view->IsLiveRendering(), live) << "the view's own toggle did not run";
    EXPECT_EQ(log.Count("Main", "Command \"Zarn Render\" handled by plugin"), 1u);

    plugins.claiming = false;
    m_view->OnCommand(orvia::cmd::ID_RENDER_SCENE_TO_OUTPUT);
    EXPECT_NE(m_view->IsLiveRendering(), live);
    m_view->OnCommand(orvia::cmd::ID_RENDER_SCENE_TO_OUTPUT);
}

// The take outside the command routing (the remote take): counted as the
// view's command, offered to the plug-ins as the take (never by its id), and
// a plug-in that takes it ends it before the view's transfer cues a frame.
TEST_F(CanvasOutputCommands, TheTransferTakeIsOfferedToThePluginsAsItselfAndCounted)
{
    ClaimingPlugins plugins;
    orvia::ScopedService<orvia::IPluginCommands> installed(&plugins);
    orvia::CFrameBuffer& buffer = *m_view->GetFrameBuffer();
    const bool transfers = m_view->CanTransferToOutput(buffer);
    buffer.SetCueFrame(-7);
    const int32_t count = m_view->GetCommandCount();

    plugins.claiming = true;
    orvia::test::LogCapture log;
    m_view->TransferSceneToOutput();
    EXPECT_EQ(plugins.transferOffers, 1);
    EXPECT_EQ(log.Count("Main", "Command \"Zarn Transfer\" handled by plugin"), 1u);
    EXPECT_EQ(buffer.GetCueFrame(), -7) << "the plug-in ended the take";
    EXPECT_EQ(m_view->GetLastCommand(), orvia::cmd::ID_TRANSFER_SCENE_TO_OUTPUT);
    EXPECT_EQ(m_view->GetCommandCount(), count + 1);

    plugins.claiming = false;
    m_view->TransferSceneToOutput();
    EXPECT_EQ(plugins.transferOffers, 2);
    EXPECT_EQ(plugins.commandOffers, 0) << "never offered by its id";
    EXPECT_EQ(m_view->GetCommandCount(), count + 2);
    if (transfers)
        EXPECT_NE(buffer.GetCueFrame(), -7) << "the view's transfer cued the canvas frame";
}

TEST_F(CanvasOutputCommands, TheOutputButtonsFollowWhetherTheBufferTakesItsCanvasToAnOutput)
{
    orvia::CFrameBuffer& buffer = *m_view->GetFrameBuffer();
    const bool transfers = buffer.GetOutputSceneManager() != nullptr ||
                           m_view->GetFrameBufferMgr()->GetPairedOutput(buffer) != nullptr;
    for (const uint32_t command : {orvia::cmd::ID_RENDER_SCENE_TO_OUTPUT, orvia::cmd::ID_EDIT_SCENE_ON_OUTPUT,
                                   orvia::cmd::ID_TRANSFER_SCENE_TO_OUTPUT, orvia::cmd::ID_SEND_SCENE_TO_OUTPUT,
                                   orvia::cmd::ID_PREVIEW_ON_PAIRED_OUTPUT}) {
        SCOPED_TRACE(command);
        orvia::cmd::CommandState state;
        ASSERT_TRUE(m_view->OnUpdateCommand(command, state));
        EXPECT_EQ(state.enabled, transfers);
        EXPECT_FALSE(state.checked) << "LIVE is off";
    }
}

TEST_F(CanvasOutputCommands, ThePreviewOnThePairedOutputNeedsThreeBuffers)
{
    orvia::IFrameBufferManager* manager = m_view->GetFrameBufferMgr();
    orvia::CFrameBuffer& buffer = *m_view->GetFrameBuffer();
    buffer.SetErrorMessage(QString());
    m_view->OnCommand(orvia::cmd::ID_PREVIEW_ON_PAIRED_OUTPUT);
    if (manager->GetCount() < 3) {
        EXPECT_TRUE(buffer.GetErrorMessage().isEmpty()) << "with fewer buffers nothing is tried";
    }
}

} // namespace
