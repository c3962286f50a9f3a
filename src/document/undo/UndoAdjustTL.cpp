#include "document/undo/UndoAdjustTL.h"

#include "document/CanvasHints.h"
#include "document/undo/UndoModKF.h"
#include "scene/node/Node.h"

namespace {
const char* const kAdjustReference = "CUndoAdjustTL::Nodes";
}

CUndoAdjustTL::CUndoAdjustTL(CNode* node) : CUndoEvent(node, kKindAdjustTL)
{
    UpdateName();
}

CUndoAdjustTL::~CUndoAdjustTL()
{
    m_endKeys.reset();
    for (CNode* node : m_nodes.Nodes())
        node->Release(kAdjustReference);
}

void CUndoAdjustTL::AddNode(CNode* node)
{
    if (!node)
        return;
    node->AddRef(kAdjustReference);
    m_nodes.Nodes().push_back(node);
    UpdateName();
}

bool CUndoAdjustTL::Shift(int32_t direction)
{
    for (CNode* node : m_nodes.Nodes()) {
        if (direction < 0 && !m_endKeys)
            m_endKeys = std::make_unique<CUndoModKF>(node, node->GetEndFrame());
        node->SetStartFrame(node->GetStartFrame() + direction * m_startShift, true);
        const int32_t end = node->GetEndFrame() + direction * m_endShift;
        node->SetEndFrame(end, true, true);
        if (m_endKeys) {
            m_endKeys->SetFrame(end);
            if (m_endKeys->Finish()) {
                if (direction < 0)
                    m_endKeys->Undo();
                else
                    m_endKeys->Redo();
            }
        }
    }
    Announce(GetNode(), orvia::hint::kKeysChanged);
    return true;
}

void CUndoAdjustTL::UpdateName()
{
    QString name = QStringLiteral("Adjust timelines for: ");
    for (const CNode* node : m_nodes.Nodes())
        name += QStringLiteral(" ") + QString::fromStdString(node->GetName());
    SetName(name);
}
