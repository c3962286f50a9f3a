#pragma once

// IOutputDocument: the canvas document as the outputs use it.
//
// The frame buffers tell it what happens to the messages on their canvases:
// change hints for its views (1615 the outputs or their messages changed,
// 0x10011 a message leaves the view, 0x10012 one arrives, 23 the message
// changed, 1 the selection), a message about to be emptied or deleted and
// the same once it is, the message that becomes the active one, the message
// shown after a take or swap, and the document's modified mark.
//
// The frame-buffer manager uses it when it puts the current buffer's message
// into the canvas (CFrameBufferMgr::ActivateScene): its undo list, its views'
// change hints, the canvas standard, the message path it shows, the message
// number it exchanges with the buffer and the application's animation length.
//
// The document implements it; its frame-buffer manager keeps it
// (CFrameBufferMgr::SetDocument) and hands it to the buffers
// (IFrameBufferManager::GetOutputDocument). Without one a buffer only logs
// its hints and the manager activates nothing. Called on the user-interface
// thread.

#include <QString>

#include <cstdint>

class CNode;
class CPrimitive;
class CS;
class CSceneGraph;

namespace orvia {

class CPlayItem;

class IOutputDocument
{
public:
    virtual ~IOutputDocument() = default;

    // ---- what the frame buffers tell the document ----
    // A change hint for every view of the document, about `item` (may be null).
    virtual void UpdateAllViews(uint32_t hint, CPlayItem* item) = 0;
    // The canvas view leaves its text-editing page (a message is about to be
    // emptied or deleted); nothing without a canvas view.
    virtual void ClearTextEditingPage() = 0;
    // The message of `item` (null: the current one) is about to be emptied
    // or deleted, and has been (`scene` null: it was deleted with its item;
    // `flags` as the deletion had them).
    virtual void OnSceneClearing(CPlayItem* item) = 0;
    virtual void OnSceneCleared(int32_t flags, CSceneGraph* scene) = 0;
    // The document's active message becomes `item`'s, under `title` (its file).
    virtual void SetActiveScene(const QString& title, CPlayItem* item) = 0;
    // The canvas shows `item` as the document's current message.
    virtual void ShowScene(CPlayItem* item) = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    // The canvas moves to `frame`, the message's preview frame: the
    // document's timeline view follows it. Nothing while the document has
    // no timeline view.
    virtual void ShowTimelineFrame(int32_t frame) { (void)frame; }
    // The object a message's item held (a deletion with 0x10 lets it go) is
    // about to be deleted: the document forgets any reference it keeps to
    // it. A document that keeps none has nothing to do.
    virtual void ForgetHeldObject(CPrimitive* object) { (void)object; }

    // ---- what the manager asks of it when a message enters the canvas ----
    // The operator's undo steps belong to the message that leaves the canvas.
    virtual void ClearUndoList() = 0;
    // A change hint for the document's views (0x10011 the scene leaves,
    // 0x10012 the scene arrives, 1 a node of it is current).
    virtual void NotifyViews(uint32_t hint, CSceneGraph* scene, CNode* node) = 0;
    // The canvas takes the message's own canvas standard.
    virtual void TakeCanvasStandard(const CS& standard) = 0;
    // The document shows the message's path as its own (not marked changed).
    virtual void TakeMessagePath(const QString& path) = 0;
    // The application's animation length, in frames (0: no play; an
    // output's play thread may call it when its play ends).
    virtual void SetAnimationLength(int32_t frames) = 0;
    // The document has a canvas view: an output play of its canvas message
    // starts only then.
    virtual bool HasCanvasView() = 0;
    // The document's message number (-1: a document that keeps none), and
    // a new one from the buffer whose message enters the canvas.
    virtual int32_t GetMessageNumber() const { return -1; }
    virtual void SetMessageNumber(int32_t number) { (void)number; }
    // A script selected the scene of this GUID on an output: the document
    // records it as its selected scene, in its current output too.
    virtual void SetSelectedSceneGUID(const QString& guid) { (void)guid; }
    // The current buffer's item is chosen in the scene windows: the
    // document makes it its current scene. A document without scenes to
    // choose does nothing.
    virtual void SelectInSceneTree(CPlayItem& item) { (void)item; }
};

} // namespace orvia
