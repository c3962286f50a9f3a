#pragma once

// CUndoAlignSize: the rectangles of text windows changed by the command
// that gives the templates one width and height. The command records every
// text window of the scene before (RecordBefore) and after (RecordAfter);
// Undo writes the rectangles before back, Redo those after, each window's
// text engine resized with it. Named "2D Windows Alignment for Width and
// Height". The windows' nodes are held (counted) for the event's life.

#include "document/undo/UndoEvent.h"
#include "text/engine2d/EngineTypes.h"

#include <vector>

class CUndoAlignSize : public CUndoEvent
{
public:
    CUndoAlignSize();
    ~CUndoAlignSize() override;

    void RecordBefore(CNode* node) { Record(m_before, node); }
    void RecordAfter(CNode* node) { Record(m_after, node); }

    bool Undo() override { return Apply(m_before); }
    bool Redo() override { return Apply(m_after); }
    bool Finish() override { return true; }
    bool Matches(int32_t categories) const override { return (categories & kCategoryOrdinary) != 0; }

private:
    struct Recorded
    {
        CNode* node;
        orvia::engine2d::Rect32 rect;
    };
    static void Record(std::vector<Recorded>& list, CNode* node);
    static bool Apply(const std::vector<Recorded>& list);

    std::vector<Recorded> m_before;
    std::vector<Recorded> m_after;
};
