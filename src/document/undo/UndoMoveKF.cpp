#include "document/undo/UndoMoveKF.h"

#include "document/CanvasHints.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"

#include <vector>

CUndoMoveKF::CUndoMoveKF(CNode* node) : CUndoEvent(node, kKindMoveKF)
{
    UpdateName();
}

void CUndoMoveKF::SetMove(int32_t from, int32_t to, int32_t attribute)
{
    m_from = from;
    m_to = to;
    m_attribute = attribute;
    UpdateName();
}

bool CUndoMoveKF::Move(int32_t from, int32_t to)
{
    CNode* node = GetNode();
    CTransformation* transformation = node ? node->GetTransformation() : nullptr;
    if (!transformation || !node->GetAnimationState(from, 0))
        return false;
    const int32_t relative = from - node->GetStartFrame();
    const std::vector<int32_t> attributes =
        m_attribute == kEveryAttribute ? transformation->GetTrackIds() : std::vector<int32_t>{m_attribute};
    for (const int32_t attribute : attributes) {
        if (transformation->FindKey(attribute, relative))
            node->MoveKey(attribute, from, to);
    }
    FollowKeyChanges(node);
    Announce(node, orvia::hint::kSelectNode);
    return true;
}

void CUndoMoveKF::UpdateName()
{
    const CNode* node = GetNode();
    const QString name = node ? QString::fromStdString(node->GetName()) : QString();
    SetName(QStringLiteral("Move Keyframe for '") + name + QStringLiteral("' from Frame ") + QString::number(m_from) +
            QStringLiteral(" to Frame ") + QString::number(m_to));
}
