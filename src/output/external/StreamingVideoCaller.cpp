#include "output/external/StreamingVideoCaller.h"

#include "output/external/abi/OrviaDeviceLibrary.h"

namespace orvia {

int32_t CStreamingVideoCaller::Attach() { return m_stream->fns->attach(m_stream); }
int32_t CStreamingVideoCaller::Detach() { return m_stream->fns->detach(m_stream); }
int32_t CStreamingVideoCaller::BeginUse(uint32_t* handle) { return m_stream->fns->begin_use(m_stream, handle); }
int32_t CStreamingVideoCaller::EndUse() { return m_stream->fns->end_use(m_stream); }
int32_t CStreamingVideoCaller::LockFrame(uint32_t* frame) { return m_stream->fns->lock_frame(m_stream, frame); }
int32_t CStreamingVideoCaller::UnlockFrame(uint32_t* frame) { return m_stream->fns->unlock_frame(m_stream, frame); }
int32_t CStreamingVideoCaller::CheckFrame() { return m_stream->fns->check_frame(m_stream); }

int32_t CStreamingVideoCaller::GetDefaultFrame(uint32_t* frame)
{
    return m_stream->fns->get_default_frame(m_stream, frame);
}

int32_t CStreamingVideoCaller::GetName(char16_t* text)
{
    // Versions are compared unsigned: a negative version is no newer one.
    if (static_cast<uint32_t>(m_version) < static_cast<uint32_t>(kNameVersion))
        return ORVIA_DEV_E_FAIL;
    const int32_t hr = m_stream->fns->get_name(m_stream, reinterpret_cast<uint16_t*>(text));
    // A stream that leaves its name unterminated is cut at the buffer's end.
    text[ORVIA_DEV_TEXT_UNITS - 1] = 0;
    return hr;
}

} // namespace orvia
