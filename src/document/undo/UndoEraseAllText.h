#pragma once

// CUndoEraseAllText: the erase of every 2D text window of the current scene
// (kind 12). Its constructor performs the erase through the document
// (CTimelineDoc::EraseAllWindowText) and captures each text window of the
// scene's active transform, in scene order. Undo and Redo take the steps of
// the one-window erase for each captured window, then refresh the views.

#include "document/undo/UndoEraseTextInWindow.h"

class CTimelineDoc;

class CUndoEraseAllText : public CUndoEraseTextInWindow
{
public:
    CUndoEraseAllText();

    bool Finish() override { return true; }
    bool Undo() override;
    bool Redo() override;
    bool Matches(int32_t categories) const override { return (categories & kCategoryOrdinary) != 0; }

    size_t GetWindowCount() const { return Captures().size(); }

private:
    // The document, when it shows a scene with nodes.
    static CTimelineDoc* DocumentWithNodes();
};
