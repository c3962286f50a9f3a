#include "document/undo/UndoAddNode.h"

#include "scene/node/Node.h"

CUndoAddNode::CUndoAddNode(CNode* node) : CUndoEvent(node, kKindAddNode)
{
    if (node)
        m_nodeName = QString::fromStdString(node->GetName());
    UpdateName();
}

bool CUndoAddNode::Undo()
{
    return RemoveNode(GetNode());
}

bool CUndoAddNode::Redo()
{
    return RestoreNode(GetNode());
}

void CUndoAddNode::UpdateName()
{
    if (GetNode())
        SetName(QStringLiteral("Created %1").arg(m_nodeName));
}
