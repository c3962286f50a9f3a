#pragma once

// CDocumentOutputLink: the canvas document as its frame buffers and their
// manager reach it (orvia::IOutputDocument). The document owns one; it
// attaches itself to the document's frame-buffer manager when that is a
// CFrameBufferMgr and takes itself back out when it goes, before the
// manager does.
//
// The buffers' notices carry play items; the document's hints carry the
// scene (or, for a selection, the node), so each item hint goes to the
// views with the item's scene. The document's text style is kept while a
// message is emptied; a message shown becomes its scene manager's active
// one and brings its animation length. The canvas standard a message brings
// is kept here as the document's canvas resolution record and handed to the
// canvas view (ICanvasStandardView). User-interface
// thread, but for SetAnimationLength, which an output's play thread calls
// when its play ends: it is handed over to the thread the link was made on
// (and dropped when the link has gone meanwhile).

#include "gl/CS.h"
#include "output/ports/OutputDocument.h"

#include <QObject>
#include <memory>

class CTimelineDoc;

namespace orvia {
class CFrameBufferMgr;
class IFrameBufferManager;
} // namespace orvia

class CDocumentOutputLink : public orvia::IOutputDocument
{
public:
    // Attached to `frameBuffers` when it is a CFrameBufferMgr (else it
    // stays unattached and answers nothing).
    CDocumentOutputLink(CTimelineDoc& document, orvia::IFrameBufferManager* frameBuffers);
    ~CDocumentOutputLink() override;
    CDocumentOutputLink(const CDocumentOutputLink&) = delete;
    CDocumentOutputLink& operator=(const CDocumentOutputLink&) = delete;

    bool IsAttached() const { return m_manager != nullptr; }
    // The canvas standard of the last message put into the canvas; false
    // before any message brought one.
    bool GetCanvasStandard(CS* standard) const;

    // ---- orvia::IOutputDocument ----
    void UpdateAllViews(uint32_t hint, orvia::CPlayItem* item) override;
    void ClearTextEditingPage() override;
    void OnSceneClearing(orvia::CPlayItem* item) override;
    void OnSceneCleared(int32_t flags, CSceneGraph* scene) override;
    void SetActiveScene(const QString& title, orvia::CPlayItem* item) override;
    void ShowScene(orvia::CPlayItem* item) override;
    void SetModifiedFlag(bool modified) override;
    void ClearUndoList() override;
    void NotifyViews(uint32_t hint, CSceneGraph* scene, CNode* node) override;
    void TakeCanvasStandard(const CS& standard) override;
    void TakeMessagePath(const QString& path) override;
    void SetAnimationLength(int32_t frames) override;
    bool HasCanvasView() override;
    int32_t GetMessageNumber() const override;
    void SetMessageNumber(int32_t number) override;
    void SetSelectedSceneGUID(const QString& guid) override;
    void SelectInSceneTree(orvia::CPlayItem& item) override;

private:
    CTimelineDoc& m_document;
    orvia::CFrameBufferMgr* m_manager = nullptr; // not owned; the document's
    CS m_canvasStandard;
    bool m_hasCanvasStandard = false;
    // Lives on the link's thread: a call handed over through it is dropped
    // when the link goes first.
    QObject m_ownThread;
    // The document's text style as it was when a message began to be
    // emptied; it is put back once the message is (the font chosen for the
    // next message survives the read).
    struct KeptTextStyle;
    std::unique_ptr<KeptTextStyle> m_keptStyle;
};
