#include "document/undo/UndoAddToGroup.h"

#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"

CUndoAddToGroup::CUndoAddToGroup(CNode* group, CNode* node) : CUndoEvent(node, kKindGroup), m_group(group)
{
    if (m_group)
        m_group->AddRef("CUndoAddToGroup::CUndoAddToGroup");
    UpdateName();
}

CUndoAddToGroup::~CUndoAddToGroup()
{
    if (m_group)
        m_group->Release("CUndoAddToGroup::~CUndoAddToGroup");
}

bool CUndoAddToGroup::Undo()
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (!document)
        return false;
    document->UngroupNode(GetNode(), m_dissolve);
    return true;
}

bool CUndoAddToGroup::Redo()
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (!document)
        return false;
    document->AddNodeToGroup(m_group, GetNode());
    return true;
}

void CUndoAddToGroup::UpdateName()
{
    if (const CNode* node = GetNode())
        SetName(QStringLiteral("Added ") + QString::fromStdString(node->GetName()) + QStringLiteral(" to group"));
}
