#include "document/undo/UndoReverseKF.h"

#include "document/CanvasHints.h"
#include "document/undo/UndoHost.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"

namespace {
const char* const kReverseReference = "CUndoReverseKF::Nodes";
}

CUndoReverseKF::CUndoReverseKF(CNode* node) : CUndoEvent(node, kKindReverseKF)
{
    UpdateName();
}

CUndoReverseKF::~CUndoReverseKF()
{
    for (CNode* node : m_nodes.Nodes())
        node->Release(kReverseReference);
}

void CUndoReverseKF::AddNode(CNode* node)
{
    if (!node)
        return;
    node->AddRef(kReverseReference);
    m_nodes.Nodes().push_back(node);
    UpdateName();
}

bool CUndoReverseKF::Reverse()
{
    orvia::IUndoHost* host = orvia::Service<orvia::IUndoHost>();
    if (!host)
        return false;
    for (CNode* node : m_nodes.Nodes()) {
        node->ReverseKeyFrames();
        host->UpdateAllViews(orvia::hint::kSelectNode, node);
    }
    return true;
}

void CUndoReverseKF::UpdateName()
{
    QString name = QStringLiteral("Reverse Keyframes for");
    for (const CNode* node : m_nodes.Nodes())
        name += QStringLiteral(" '") + QString::fromStdString(node->GetName()) + QLatin1Char('\'');
    SetName(name + QLatin1Char('.'));
}
