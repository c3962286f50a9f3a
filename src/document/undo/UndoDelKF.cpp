#include "document/undo/UndoDelKF.h"

#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"

class CTimelineDoc;

CUndoDelKF::CUndoDelKF(CNode* node, int32_t frame) : CUndoEvent(node, kKindDelKF), m_frame(frame)
{
    UpdateName();
}

bool CUndoDelKF::Apply(bool restore)
{
    CNode* node = GetNode();
    if (!orvia::Service<CTimelineDoc>() || !node)
        return false;
    for (const DeletedKey& key : m_keys) {
        if (!node->GetTransformation())
            break;
        if (restore)
            node->SetKeyFrame(key.attribute, m_frame, key.value, -1, 1, nullptr, false);
        else
            node->DeleteKey(key.attribute, m_frame, nullptr);
        AnnounceAttribute(node, key.attribute);
    }
    if (!m_keys.empty())
        FollowKeyChanges(node);
    return true;
}

bool CUndoDelKF::Undo()
{
    return Apply(true);
}

bool CUndoDelKF::Redo()
{
    return Apply(false);
}

void CUndoDelKF::UpdateName()
{
    const CNode* node = GetNode();
    const QString name = node ? QString::fromStdString(node->GetName()) : QString();
    SetName(QStringLiteral("Delete Keyframes for '") + name + QStringLiteral("' at Frame ") + QString::number(m_frame));
}
