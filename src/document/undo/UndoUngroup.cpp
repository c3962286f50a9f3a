#include "document/undo/UndoUngroup.h"

#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"

namespace {
const char* const kUngroupAdded = "CUndoUngroup::CUndoUngroup";
const char* const kUngroupReleased = "CUndoUngroup::~CUndoUngroup";
} // namespace

CUndoUngroup::CUndoUngroup(CNode* node) : CUndoEvent(node, kKindUngroup), m_group(node)
{
    if (node) {
        for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
            child->AddRef(kUngroupAdded);
            m_members.Nodes().push_back(child);
        }
        if (m_members.Nodes().empty()) {
            // A node leaving its group: the group is the parent it leaves.
            m_removed = node;
            m_group = node->GetParent();
            if (m_group)
                m_group->AddRef(kUngroupAdded);
        }
    }
    UpdateName();
}

CUndoUngroup::~CUndoUngroup()
{
    for (CNode* member : m_members.Nodes())
        member->Release(kUngroupReleased);
    if (m_removed && m_group)
        m_group->Release(kUngroupReleased);
}

bool CUndoUngroup::Undo()
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (!document)
        return false;
    if (m_members.Nodes().empty())
        document->AddNodeToGroup(m_group, m_removed);
    else
        document->GroupNodes(m_group, m_members);
    return true;
}

bool CUndoUngroup::Redo()
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (!document)
        return false;
    document->UngroupNode(GetNode(), m_dissolve);
    return true;
}

void CUndoUngroup::UpdateName()
{
    if (!m_members.Nodes().empty()) {
        QString name = QStringLiteral("Ungrouped");
        for (const CNode* member : m_members.Nodes())
            name += QStringLiteral(" ") + QString::fromStdString(member->GetName());
        SetName(name);
    } else if (m_removed) {
        SetName(QStringLiteral("Removed ") + QString::fromStdString(m_removed->GetName()) +
                QStringLiteral(" from group"));
    }
}
