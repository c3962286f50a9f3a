#pragma once

// CFrameBufferWindow: the base of the frame buffers whose output is a window
// on the operator's desktop (the virtual output, the GPU output). It owns the
// output window (CVirtualOutputWnd); each subclass makes it its own way.
// Every operation on a buffer without a window answers 0 and changes nothing.

#include "output/framebuffer/FrameBuffer.h"
#include "output/virtual/VirtualOutputWnd.h"

#include <QRect>

#include <memory>

namespace orvia {

class CFrameBufferWindow : public CFrameBuffer
{
public:
    explicit CFrameBufferWindow(IFrameBufferManager* manager);
    ~CFrameBufferWindow() override;

    virtual int32_t ShowOutputWindow(int32_t command);
    virtual int32_t SaveOutputWindowPlacement();
    virtual int32_t RestoreOutputWindowPlacement();
    // `rect` null: the saved placement.
    virtual int32_t CreateOutputWindow(const QRect* rect, uint32_t flags) = 0;
    // Makes the window again at its present screen rectangle.
    virtual int32_t RecreateOutputWindow();
    virtual int32_t DestroyOutputWindow();
    bool IsOutputWindowVisible() const;
    CVirtualOutputWnd* GetOutputWindow() const { return m_window.get(); }

protected:
    void SetOutputWindow(std::unique_ptr<CVirtualOutputWnd> window) { m_window = std::move(window); }

private:
    std::unique_ptr<CVirtualOutputWnd> m_window;
};

} // namespace orvia
