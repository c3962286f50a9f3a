#pragma once

// CUndoEraseTextInWindow: the erase of a 2D text window's text (kind 11).
// The window erases under a new erase generation and its template rows keep
// the erased entries; the event records, row by row, the index and position
// each entry had. Undo steps the window's generation back and puts the kept
// entries back where they stood; Redo steps it on and takes the same entries
// out again.
//
// A null node stands for the document's selected node. Finish performs the
// erase through the document (CTimelineDoc::EraseCurrentWindowText), names
// the event and captures the window. A node that is no text window is
// neither erased nor captured: its steps do nothing.
//
// The erase of every text window (CUndoEraseAllText, kind 12) derives from
// this event and keeps one capture per window, window after window.

#include "document/undo/UndoEvent.h"
#include "text/window/Window2D.h"

#include <vector>

class CUndoEraseTextInWindow : public CUndoEvent
{
public:
    explicit CUndoEraseTextInWindow(CNode* node);
    ~CUndoEraseTextInWindow() override;

    bool Finish() override;
    bool Undo() override;
    bool Redo() override;
    bool Matches(int32_t categories) const override { return MatchesNodeCategories(categories); }

    // The steps of one window's erase, each on a captured node.
    // The window's erase generation one back (StepBack) or on (StepForward).
    virtual void StepBack(CNode* node);
    // The kept entries back as recorded; how many came back.
    virtual int32_t RestoreEntries(CNode* node);
    virtual void StepForward(CNode* node);
    // The recorded entries out again; how many went.
    virtual int32_t EraseEntries(CNode* node);

protected:
    CUndoEraseTextInWindow(CNode* node, int32_t kind);

    struct Capture
    {
        CNode* node = nullptr; // counted
        CWindow2D::ErasedRows rows;
    };
    static CWindow2D* WindowOf(const CNode* node);
    // Records what the node's window keeps of its current erase generation;
    // false for a node that is no text window.
    bool CaptureWindow(CNode* node);
    const std::vector<Capture>& Captures() const { return m_captures; }

private:
    const Capture* CaptureOf(const CNode* node) const;

    std::vector<Capture> m_captures;
};
