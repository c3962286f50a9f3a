#include "document/undo/UndoEditRichText.h"

#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"

#include <utility>

CUndoEditRichText::CUndoEditRichText(CNode* node, orvia::TemplateTextSnapshot before,
                                     orvia::TemplateTextSnapshot after)
    : CUndoEvent(node, kKindEditText), m_before(std::move(before)), m_after(std::move(after))
{
    UpdateName();
}

bool CUndoEditRichText::Undo()
{
    return Restore(m_before);
}

bool CUndoEditRichText::Redo()
{
    return Restore(m_after);
}

void CUndoEditRichText::UpdateName()
{
    const CNode* node = GetNode();
    SetName((node ? QString::fromStdString(node->GetName()) : QString()) + QStringLiteral(": edit 3D text"));
}

C3DTemplate* CUndoEditRichText::Template() const
{
    CNode* node = GetNode();
    return node ? dynamic_cast<C3DTemplate*>(node->GetPrimitive()) : nullptr;
}

bool CUndoEditRichText::Restore(const orvia::TemplateTextSnapshot& snapshot)
{
    C3DTemplate* target = Template();
    if (!target || !snapshot.text)
        return false;
    target->RestoreTextSnapshot(snapshot);
    return true;
}
