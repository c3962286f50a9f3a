#pragma once

// CUndoEditRichText: one typed edit of a 3D template's text. The event
// keeps the template's text before and after the edit, each with its
// selection; Undo gives the template the text before, Redo the text after
// (laid out again, the selection put back). The template is the primitive
// of the event's node, which the event keeps counted.

#include "document/undo/UndoEvent.h"
#include "templates3d/ports/TemplateTextHistory.h"

class C3DTemplate;

class CUndoEditRichText : public CUndoEvent
{
public:
    CUndoEditRichText(CNode* node, orvia::TemplateTextSnapshot before, orvia::TemplateTextSnapshot after);

    bool Undo() override;
    bool Redo() override;
    // The node's name and ": edit 3D text".
    void UpdateName() override;
    bool Matches(int32_t categories) const override { return MatchesNodeCategories(categories); }

private:
    C3DTemplate* Template() const;
    bool Restore(const orvia::TemplateTextSnapshot& snapshot);

    orvia::TemplateTextSnapshot m_before;
    orvia::TemplateTextSnapshot m_after;
};
