// Tools | Video Capture: the outputs' video capture tool opens for a
// current output with a video input that is not a window output; any other
// output says it has none.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/prompt/PromptService.h"

namespace {

constexpr int32_t kVideoCaptureWindowKind = 1;

} // namespace

void CMfcglViewCommands::OnVideoCapture(CMfcglView& view)
{
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    if (!buffer || !buffer->HasVideoInput() || buffer->GetOutputKind() == kVideoCaptureWindowKind) {
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(
            QStringLiteral("This Frame Buffer does not support Video Input."), orvia::MB_OK));
        return;
    }
    auto* manager = view.m_state->document ? dynamic_cast<orvia::CFrameBufferMgr*>(view.m_state->document->GetFrameBufferMgr())
                                      : nullptr;
    if (manager)
        manager->ShowVideoCaptureDialog();
}
