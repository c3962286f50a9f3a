#pragma once

// IOutputDocument: the canvas document as the frame-buffer manager uses it
// when it puts the current buffer's message into the canvas
// (CFrameBufferMgr::ActivateScene): its undo list, its views' change hints,
// the canvas standard, the message path it shows and the application's
// animation length. The document's owner implements it and attaches it to
// the manager (CFrameBufferMgr::SetDocument); without one the manager
// activates nothing. Called on the user-interface thread.

#include <QString>

#include <cstdint>

class CNode;
class CS;
class CSceneGraph;

namespace orvia {

class IOutputDocument
{
public:
    virtual ~IOutputDocument() = default;
    // The operator's undo steps belong to the message that leaves the canvas.
    virtual void ClearUndoList() = 0;
    // A change hint for the document's views (0x10011 the scene leaves,
    // 0x10012 the scene arrives, 1 a node of it is current).
    virtual void NotifyViews(uint32_t hint, CSceneGraph* scene, CNode* node) = 0;
    // The canvas takes the message's own canvas standard.
    virtual void TakeCanvasStandard(const CS& standard) = 0;
    // The document shows the message's path as its own (not marked changed).
    virtual void TakeMessagePath(const QString& path) = 0;
    // The application's animation length, in frames.
    virtual void SetAnimationLength(int32_t frames) = 0;
};

} // namespace orvia
