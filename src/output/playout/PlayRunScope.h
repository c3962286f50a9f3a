#pragma once

// CPlayRunScope: one play run of a frame buffer, from its construction to
// its destruction (CFrameBuffer::BeginPlayRun, EndPlayRun), so that the run
// ends however the play leaves. Release hands the run on: the scope then
// ends nothing (a back-end's own play that goes on after its start returned).

#include "output/framebuffer/FrameBuffer.h"

namespace orvia {

class CPlayRunScope
{
public:
    explicit CPlayRunScope(CFrameBuffer& buffer) : m_buffer(&buffer) { buffer.BeginPlayRun(); }
    ~CPlayRunScope()
    {
        if (m_buffer) {
            m_buffer->EndPlayRun();
        }
    }
    CPlayRunScope(const CPlayRunScope&) = delete;
    CPlayRunScope& operator=(const CPlayRunScope&) = delete;

    void Release() { m_buffer = nullptr; }

private:
    CFrameBuffer* m_buffer;
};

} // namespace orvia
