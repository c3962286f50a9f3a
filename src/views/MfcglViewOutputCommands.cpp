// The canvas view's commands that move the edited message to an output:
// "Transfer scene to output" (keypad /), the preview on the paired output
// (Shift + keypad /), the virtual output window, and the states of their
// buttons and of the LIVE switch.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"
#include "document/commands/CommandIds.h"
#include "document/commands/CommandRecording.h"
#include "document/commands/PluginCommandOffer.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/OutputControl.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/services/ServiceSlot.h"

namespace {

// The events a transfer fires: the frame is cued, then on the output.
constexpr int32_t kTransferEventCued = 39;
constexpr int32_t kTransferEventRendered = 40;
// The output kind of a virtual output.
constexpr int32_t kVirtualOutputKind = 16;
// Bit 0 of a buffer's option word: its output window is locked.
constexpr uint32_t kOutputWindowLocked = 0x1;

} // namespace

// A buffer takes its canvas message to an output when it has an output of
// its own or the manager pairs it with one (the output control's answer
// when one is installed).
bool CMfcglView::CanTransferToOutput(orvia::CFrameBuffer& buffer) const
{
    if (orvia::IOutputControl* output = orvia::Service<orvia::IOutputControl>())
        return output->CanTransferToOutput(buffer);
    if (buffer.GetOutputSceneManager())
        return true;
    const orvia::IFrameBufferManager* manager = GetFrameBufferMgr();
    return manager && manager->GetPairedOutput(buffer);
}

// The canvas message goes to air on the current frame buffer at the frame
// the canvas shows: the frame is cued (event 39), the buffer takes the
// message onto its output, and it tells that the frame is there (event 40).
// A macro being recorded gets the command. The menu's and the keys' command
// and the take outside the command routing share it.
static void TakeCanvasToOutput(CMfcglView& view)
{
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    if (!buffer || !view.CanTransferToOutput(*buffer))
        return;
    const orvia::CFrameBuffer* root = buffer->GetCloneParent() ? buffer->GetCloneParent() : buffer;
    const int32_t cue = root->GetCurrentFrame();
    buffer->SetCurrentFrame(cue, false);
    buffer->SetCueFrame(cue);
    buffer->FireFrameBufferEvent(kTransferEventCued);
    if (buffer->TakeScene(false))
        buffer->FireFrameBufferEvent(kTransferEventRendered);
    // The buffer's output view shows the message now on its output.
    if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>())
        frame->PostFBViewUpdate(buffer, orvia::CMainFrame::kFBViewOutput);
    view.RecordCommand(orvia::cmd::ID_TRANSFER_SCENE_TO_OUTPUT);
}

// "Transfer scene to output" taken outside the command routing (the remote
// take, the automation's transfer): counted among the view's commands as the
// routed command is, offered to the plug-ins as the take itself (under the
// command's name), and, when none takes it, the view's transfer.
void CMfcglView::TransferSceneToOutput()
{
    m_state->lastCommand = orvia::cmd::ID_TRANSFER_SCENE_TO_OUTPUT;
    ++m_state->commandCount;
    if (orvia::cmd::OfferTransferSceneToOutputToPlugins())
        return;
    TakeCanvasToOutput(*this);
}

// The menu's and the keys' command: the view's routing counted it and
// offered it to the plug-ins already.
void CMfcglViewCommands::OnTransferToOutput(CMfcglView& view)
{
    TakeCanvasToOutput(view);
}

// Shift + keypad /: the manager copies the canvas message to the output
// paired with the current buffer (it needs three buffers or more).
void CMfcglViewCommands::OnPreviewOnPairedOutput(CMfcglView& view)
{
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    orvia::IFrameBufferManager* manager = view.GetFrameBufferMgr();
    if (!buffer || !manager)
        return;
    manager->CanPreviewMessage(*buffer);
    view.RecordCommand(orvia::cmd::ID_PREVIEW_ON_PAIRED_OUTPUT);
}

// The virtual output: the current buffer when it is one, else the first
// buffer of that kind.
orvia::CFrameBufferVirtual* CMfcglViewCommands::FindVirtualOutput(const CMfcglView& view)
{
    const orvia::IFrameBufferManager* manager = view.GetFrameBufferMgr();
    if (!manager)
        return nullptr;
    if (auto* current = dynamic_cast<orvia::CFrameBufferVirtual*>(view.GetFrameBuffer()))
        return current;
    for (int32_t number = 0; number < manager->GetCount(); ++number) {
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(number));
        if (buffer && buffer->GetOutputKind() == kVirtualOutputKind)
            if (auto* output = dynamic_cast<orvia::CFrameBufferVirtual*>(buffer))
                return output;
    }
    return nullptr;
}

// "&Virtual Output": its window shown when hidden and hidden when shown.
void CMfcglViewCommands::OnVirtualOutput(CMfcglView& view)
{
    orvia::CFrameBufferVirtual* output = FindVirtualOutput(view);
    if (!output || (output->GetOptionWord() & kOutputWindowLocked) != 0)
        return;
    // Shown when hidden (restored when minimised), hidden when shown.
    output->ToggleOutputWindow();
}

void CMfcglViewCommands::OnUpdateVirtualOutput(CMfcglView& view, orvia::cmd::CommandState& state)
{
    const orvia::CFrameBufferVirtual* output = FindVirtualOutput(view);
    // Not while its window is locked, nor while automation keeps it hidden
    // (the window shows nothing then).
    state.enabled = output && (output->GetOptionWord() & kOutputWindowLocked) == 0 && !output->IsHidden();
    state.checked = output && output->IsOutputWindowVisible();
}

// The LIVE switch: enabled while the buffer takes its canvas to an output
// and does not play it in the canvas; checked while LIVE is on.
void CMfcglViewCommands::OnUpdateRenderToOutput(CMfcglView& view, orvia::cmd::CommandState& state)
{
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    state.enabled = buffer && view.CanTransferToOutput(*buffer) && !buffer->IsCanvasPlayActive();
    state.checked = state.enabled && view.IsLiveRendering();
}

// The transfers: enabled while the buffer takes its canvas to an output
// and does not play it in the canvas.
void CMfcglViewCommands::OnUpdateTransferToOutput(CMfcglView& view, orvia::cmd::CommandState& state)
{
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    state.enabled = buffer && view.CanTransferToOutput(*buffer) && !buffer->IsCanvasPlayActive();
    state.checked = false;
}
