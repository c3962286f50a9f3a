#pragma once

// CUndoTemplateFrame: the text frame of a 3D template resized by dragging
// one of its edges or corners on the canvas. Built at the press (the frame
// as it was); Finish reads the frame after the drag and answers whether it
// moved. Undo and Redo put one frame or the other back, the text wrapped
// in it again.

#include "document/undo/UndoEvent.h"

#include <array>

class C3DTemplate;

class CUndoTemplateFrame : public CUndoEvent
{
public:
    // The template's node holds the event's reference.
    explicit CUndoTemplateFrame(C3DTemplate& active);

    bool Undo() override { return Apply(m_before); }
    bool Redo() override { return Apply(m_after); }
    bool Finish() override;
    bool Matches(int32_t categories) const override { return MatchesNodeCategories(categories); }

private:
    bool Apply(const std::array<double, 4>& box);
    C3DTemplate* Template() const;

    std::array<double, 4> m_before{};
    std::array<double, 4> m_after{};
};
