#pragma once

// CUndoMod2DWindowKF: a text window's animated state modified at a frame,
// together with its rectangle (a move or size of the window). As
// CUndoModKF, and Undo/Redo also write the rectangle before/after back into
// the window and resize its text engine, with its full-screen mark; Finish
// answers true when the state, the rectangle or the mark changed.

#include "document/undo/UndoModKF.h"
#include "text/engine2d/EngineTypes.h"

class CWindow2D;

class CUndoMod2DWindowKF : public CUndoModKF
{
public:
    CUndoMod2DWindowKF(CNode* node, int32_t frame);

    bool Undo() override;
    bool Redo() override;
    bool Finish() override;

private:
    CWindow2D* Window() const;
    void WriteRect(const orvia::engine2d::Rect32& rect, bool fullScreen);

    orvia::engine2d::Rect32 m_rectBefore;
    orvia::engine2d::Rect32 m_rectAfter;
    bool m_fullScreenBefore = false;
    bool m_fullScreenAfter = false;
};
