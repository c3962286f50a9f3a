// The base class's answers to the output back-end slots: an output that shows
// nothing. A play on such a buffer still runs its loop (the frames are counted
// and the frame events fire) so that a message can be played without video
// hardware; the back-ends replace these with real rendering.

#include "output/FrameBuffer.h"

namespace orvia {

bool CFrameBuffer::Open(int32_t, int32_t, int32_t)
{
    return false;
}

void CFrameBuffer::Close() {}

int32_t CFrameBuffer::GetOutputKind() const
{
    return 1;
}

QString CFrameBuffer::GetBoardType() const
{
    return QStringLiteral("Offline");
}

int32_t CFrameBuffer::GetMaxBufferDepth() const
{
    return 1;
}

int32_t CFrameBuffer::GetMinBufferDepth() const
{
    return 1;
}

bool CFrameBuffer::PrepareOutputBuffers(int32_t)
{
    return true;
}

bool CFrameBuffer::StartOutput(int32_t)
{
    return true;
}

int32_t CFrameBuffer::RenderOutputFrame(int32_t frame, bool, const std::vector<CPlayItem*>*)
{
    // Nothing is rendered: the plug-ins hear of the frame, and one whose
    // frame handler fails ends the play.
    m_renderRequest.store(0);
    return FireFrameEventAll(frame, 4) != 0 ? kOutputFrameEnded : 0;
}

bool CFrameBuffer::FinishOutput(int32_t, uint32_t)
{
    return true;
}

bool CFrameBuffer::RedrawOutput(bool)
{
    return false;
}

HRESULT CFrameBuffer::GetCaptureTarget(int32_t, uint8_t** address)
{
    if (address) {
        *address = nullptr;
    }
    return E_INVALIDARG;
}

HRESULT CFrameBuffer::FinishCaptureStrip(int32_t)
{
    return E_INVALIDARG;
}

} // namespace orvia
