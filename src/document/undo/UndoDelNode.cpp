#include "document/undo/UndoDelNode.h"

#include "scene/node/Node.h"

namespace {
const char* const kChildTaken = "CUndoDelNode::CUndoDelNode";
const char* const kChildReleased = "CUndoDelNode::~CUndoDelNode";
} // namespace

CUndoDelNode::CUndoDelNode(CNode* node) : CUndoEvent(node, kKindDelNode)
{
    if (node) {
        for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
            child->AddRef(kChildTaken);
            m_children.Nodes().push_back(child);
        }
    }
    UpdateName();
}

CUndoDelNode::~CUndoDelNode()
{
    for (CNode* child : m_children.Nodes())
        child->Release(kChildReleased);
}

bool CUndoDelNode::Undo()
{
    return RestoreNode(GetNode());
}

bool CUndoDelNode::Redo()
{
    return RemoveNode(GetNode());
}

void CUndoDelNode::UpdateName()
{
    if (CNode* node = GetNode())
        SetName(QStringLiteral("Deleted %1").arg(QString::fromStdString(node->GetName())));
}
