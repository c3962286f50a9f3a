#include "document/undo/UndoGroup.h"

#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"

namespace {
const char* const kGroupReference = "CUndoGroup::CUndoGroup";
}

CUndoGroup::CUndoGroup(CNode* group, const CNodeList& members) : CUndoEvent(group, kKindGroup)
{
    for (CNode* member : members.Nodes()) {
        if (!member)
            continue;
        member->AddRef(kGroupReference);
        m_members.Nodes().push_back(member);
    }
    UpdateName();
}

CUndoGroup::~CUndoGroup()
{
    for (CNode* member : m_members.Nodes())
        member->Release("CUndoGroup::~CUndoGroup");
}

bool CUndoGroup::Undo()
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (!document)
        return false;
    if (GetNode())
        document->UngroupNode(GetNode(), m_dissolve);
    return true;
}

bool CUndoGroup::Redo()
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (!document)
        return false;
    document->GroupNodes(GetNode(), m_members);
    return true;
}

void CUndoGroup::UpdateName()
{
    if (m_members.Nodes().empty())
        return;
    QString name = QStringLiteral("Grouped");
    for (const CNode* member : m_members.Nodes())
        name += QStringLiteral(" ") + QString::fromStdString(member->GetName());
    SetName(name);
}
