#include "views/UndoTemplateFrame.h"

#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"

CUndoTemplateFrame::CUndoTemplateFrame(C3DTemplate& active)
    : CUndoEvent(active.GetOwnerNode()), m_before(active.GetFrameBox()), m_after(m_before)
{
    SetName(QStringLiteral("Resize Text Frame"));
}

C3DTemplate* CUndoTemplateFrame::Template() const
{
    CNode* node = GetNode();
    return node ? dynamic_cast<C3DTemplate*>(node->GetPrimitive()) : nullptr;
}

bool CUndoTemplateFrame::Finish()
{
    const C3DTemplate* active = Template();
    if (!active)
        return false;
    m_after = active->GetFrameBox();
    return m_after != m_before;
}

bool CUndoTemplateFrame::Apply(const std::array<double, 4>& box)
{
    C3DTemplate* active = Template();
    if (!active)
        return false;
    active->SetFrameBox(box);
    return true;
}
