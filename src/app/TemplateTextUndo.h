#pragma once

// CTemplateTextUndo: the 3D templates' typed edits recorded in the open
// canvas document's history (orvia::ITemplateTextUndo), each one a
// CUndoEditRichText on the template's node. The application installs it at
// start-up; it keeps no state: the document is the application's current one.

#include "templates3d/ports/TemplateTextHistory.h"

class CUndoList;

namespace orvia {

class CTemplateTextUndo : public ITemplateTextUndo
{
public:
    // False without an open canvas document, or while its history steps.
    bool CanRecord() const override;
    // False as well for a template without a node.
    bool RecordTextEdit(C3DTemplate& target, TemplateTextSnapshot before, TemplateTextSnapshot after) override;

private:
    static CUndoList* History();
};

} // namespace orvia
