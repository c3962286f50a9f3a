#pragma once

// CCanvasOutputs: the canvas document's frame buffers as the editor window
// shows them. The document's frame-buffer manager makes the buffers (the
// canvas buffer, number 0, and the outputs from 1); this joins them to the
// window:
//
//   - the canvas buffer takes the main frame's canvas standard, and the
//     scene's primitives take it as their default raster;
//   - every buffer shows its scenes through their camera (view angle 0)
//     over its whole raster: an output of another shape than the canvas
//     shows the scene's full height, the canvas centred across, as its text
//     windows scale their boxes and text;
//   - every buffer's text view (the view its text windows are laid out for)
//     is added to the text windows' host, with the canvas view as the view
//     the document shows, so that text windows are made in the canvas view;
//   - the host asks the canvas document's files (CCanvasDocumentFiles) for
//     a scene's message file and save range;
//   - the outputs' own view windows ("FBView%d", FBOutputViews.h) are made
//     in the client area of the canvas view's frame while this is bound,
//     and shown at once when the manager shows them ("DISPLAY ALL FB").
//
// Unbind (or destruction) takes every buffer back out of the host; call it
// before the manager deletes its buffers. User-interface thread only.

#include "gl/CS.h"
#include "output/ViewAngle.h"
#include "views/CanvasDocumentFiles.h"

#include <memory>
#include <vector>

namespace orvia {

class CFBOutputViews;
class CFrameBuffer;
class CFrameBufferTextView;
class COutputTextWindowHost;
class IFrameBufferManager;
class ITextWindowView;

class CCanvasOutputs
{
public:
    CCanvasOutputs(IFrameBufferManager& manager, const CS& canvas);
    ~CCanvasOutputs();
    CCanvasOutputs(const CCanvasOutputs&) = delete;
    CCanvasOutputs& operator=(const CCanvasOutputs&) = delete;

    // Sizes the canvas buffer and adds every buffer the manager holds now to
    // the host installed as the text windows' host (none: nothing is added).
    // `documentView` null: each buffer's own text view is its document view.
    void Bind(ITextWindowView* documentView);
    void Unbind();
    // The buffers added to the host.
    int32_t GetBoundCount() const { return static_cast<int32_t>(m_bound.size()); }
    // The outputs' view windows while bound (null otherwise).
    CFBOutputViews* GetOutputViews() const { return m_outputViews.get(); }
    // The manager's current buffer (the one the canvas view shows), or null.
    CFrameBuffer* CurrentFrameBuffer() const;

private:
    struct Bound
    {
        CFrameBuffer* buffer;
        std::unique_ptr<CFrameBufferTextView> view;
    };
    void SizeCanvasBuffer(CFrameBuffer& buffer);
    void BindOutputViews(ITextWindowView* documentView);
    void UnbindOutputViews();

    IFrameBufferManager& m_manager;
    CS m_canvas;
    COutputTextWindowHost* m_host = nullptr;
    CCanvasDocumentFiles m_documentFiles;
    std::vector<Bound> m_bound;
    std::unique_ptr<CFBOutputViews> m_outputViews;
};

} // namespace orvia
