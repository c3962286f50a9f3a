#pragma once

// ITemplateTextUndo: the canvas document's undo history as the 3D text
// templates record their typed edits in it. The template hands over its
// text before and after an edit, each with its selection; undo and redo
// give the template the kept text back (C3DTemplate::RestoreTextSnapshot).
//
// Implemented by the application over the canvas document's history
// (src/app/TemplateTextUndo.h); without it a typed edit is not undoable.

#include <cstdint>
#include <memory>

class C3DTemplate;
class CRichTextPara;

namespace orvia {

// A template's text at one moment: the paragraph (no glyph node linked)
// and its selection [from, to).
struct TemplateTextSnapshot
{
    std::shared_ptr<const CRichTextPara> text;
    int32_t from = 0;
    int32_t to = 0;
};

class ITemplateTextUndo
{
public:
    virtual ~ITemplateTextUndo() = default;
    // False while the history is stepping (an undo or redo is replaying),
    // or when there is no history to record in.
    virtual bool CanRecord() const = 0;
    // The edit of `target` from `before` to `after` joins the history;
    // false when it was not recorded.
    virtual bool RecordTextEdit(C3DTemplate& target, TemplateTextSnapshot before, TemplateTextSnapshot after) = 0;
};

} // namespace orvia
