// CFrameBuffer's previews: its clone window and the still it renders onto
// another buffer (CFrameBufferPreview).

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

namespace orvia {

void CFrameBuffer::ShowPreviewClone()
{
    m_state->preview.ShowPreviewClone(*this, GetManager());
}

// Renders this buffer's current frame and shows it as a still on
// `target`; true when shown.
bool CFrameBuffer::PreviewTo(CFrameBuffer* target)
{
    const bool shown = m_state->preview.PreviewTo(*this, target);
    // The target holds a still of this buffer's message until it leaves
    // its preview state (EndPreview).
    if (shown)
        target->SetPreviewHeld(true);
    return shown;
}

// Shows a still (width x height, 4 bytes a pixel, bottom row first; null:
// this buffer's own current frame) while nothing plays; the base shows
// nothing and answers false.
bool CFrameBuffer::ShowPicture(const uint8_t* pixels)
{
    (void)pixels;
    return false;
}

void CFrameBuffer::StopForPreview()
{
    CFrameBufferPreview::StopForPreview(*this);
}

// The back-end's render of the current frame into `pixels` in its
// alternate context (never the playout thread's); the base has none.
bool CFrameBuffer::RenderPreviewFrame(uint8_t* pixels, int32_t width, int32_t height, uint32_t format)
{
    (void)pixels;
    (void)width;
    (void)height;
    (void)format;
    return false;
}

} // namespace orvia
