// The canvas view's LIVE mode: the scene on output edited on the canvas.
// Switching it shows the change on the output at once; while it is on,
// each draw of the canvas renders the message to the output as well.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "document/commands/CommandRecording.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"

bool CMfcglView::Data::RenderLiveFrame(orvia::CFrameBuffer& buffer)
{
    if (owner.GetContext() && owner.EnsureContextCurrent())
        PrepareLiveFrame();
    return buffer.RenderToOutput();
}

void CMfcglView::Data::PrepareLiveFrame()
{
    owner.AttachAsCanvasView();
    RefreshCanvasBackground();
}

// Switches LIVE mode ("Enabling LIVE rendering mode" / "Disabling LIVE
// rendering mode" on "Main") and, unless the output is started and
// refreshes itself, shows the change there: switched on, an output that
// takes rendered stills shows the canvas message; otherwise the output
// shows again what it holds. A macro being recorded gets the toggle
// line of "Zarn Render".
void CMfcglView::ToggleLiveRendering()
{
    m_state->liveRendering = !m_state->liveRendering;
    CLogger::Instance().Log(3, "Main", "%s",
                            m_state->liveRendering ? "Enabling LIVE rendering mode" : "Disabling LIVE rendering mode");
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    // A started output with an output mode of its own refreshes itself.
    if (!buffer || !buffer->HasOutputMode() || !buffer->IsRunning()) {
        if (m_state->liveRendering && buffer && buffer->SupportsRenderToOutput())
            m_state->RenderLiveFrame(*buffer);
        else if (buffer)
            // The output shows again what it holds itself.
            buffer->RedrawOutput(false);
        // The text is drawn afresh: the font cache's express mode is off.
        ROVUFontCache::M_bExpressCache.store(false);
    }
    orvia::cmd::RecordToggle(orvia::cmd::ID_RENDER_SCENE_TO_OUTPUT, m_state->liveRendering);
    m_state->InvalidateWhole();
}

// The LIVE step of a draw: the canvas message rendered to the output of
// the current frame buffer and its view updated, while LIVE is on, the
// buffer takes rendered stills, neither the canvas nor the view plays
// and the main frame reads no message into a buffer. True when the
// output took the frame.
bool CMfcglView::UpdateLiveOutput()
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer || !m_state->liveRendering || m_state->playState || buffer->IsCanvasPlayActive())
        return false;
    if (!buffer->SupportsRenderToOutput())
        return false;
    const orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    if (frame && frame->IsReadingIntoFrameBuffer())
        return false;
    if (!m_state->RenderLiveFrame(*buffer))
        return false;
    ++m_state->liveOutputCount;
    if (orvia::CMainFrame* main = orvia::Service<orvia::CMainFrame>())
        main->PostFBViewUpdate(buffer, orvia::CMainFrame::kFBViewOutput);
    return true;
}
