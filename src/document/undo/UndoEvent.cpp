#include "document/undo/UndoEvent.h"

#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

namespace {
const char* const kNodeReference = "CUndoEvent::Node";
}

CUndoEvent::CUndoEvent(CNode* node, int32_t kind) : m_kind(kind), m_name(QStringLiteral("Undo Event"))
{
    SetNode(node);
}

CUndoEvent::~CUndoEvent()
{
    KeepFormerParent(nullptr);
    SetNode(nullptr);
}

void CUndoEvent::SetNode(CNode* node)
{
    if (node == m_node)
        return;
    if (m_node)
        m_node->Release(kNodeReference);
    m_node = node;
    if (m_node)
        m_node->AddRef(kNodeReference);
}

bool CUndoEvent::MatchesNodeCategories(int32_t categories) const
{
    if (!m_node)
        return true;
    CPrimitive* primitive = m_node->GetPrimitive();
    if (!primitive)
        return (categories & kCategoryOrdinary) != 0;
    const bool flagged = (primitive->GetFlags() & kFlaggedPrimitiveBit) != 0;
    return (categories & (flagged ? kCategoryFlagged : kCategoryOrdinary)) != 0;
}
