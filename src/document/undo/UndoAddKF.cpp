#include "document/undo/UndoAddKF.h"

#include "document/CanvasHints.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"

class CTimelineDoc;

namespace {
const char* const kListReference = "CUndoAddKF::Nodes";
}

CUndoAddKF::CUndoAddKF(CNode* node, int32_t frame) : CUndoEvent(node, kKindAddKF), m_frame(frame)
{
    UpdateName();
}

CUndoAddKF::~CUndoAddKF()
{
    for (CNode* node : m_nodes.Nodes())
        node->Release(kListReference);
}

void CUndoAddKF::AddNode(CNode* node)
{
    if (!node)
        return;
    node->AddRef(kListReference);
    m_nodes.Nodes().push_back(node);
    UpdateName();
}

void CUndoAddKF::SetAttributeRange(int32_t first, int32_t last)
{
    m_first = first;
    m_last = last;
}

bool CUndoAddKF::Finish()
{
    m_first = 0;
    m_last = 0;
    AddNode(GetNode());
    return true;
}

bool CUndoAddKF::Undo()
{
    if (!orvia::Service<CTimelineDoc>())
        return false;
    for (CNode* node : m_nodes.Nodes()) {
        for (int32_t attribute = m_first; attribute <= m_last; ++attribute)
            node->DeleteKey(attribute, m_frame, nullptr);
    }
    if (!m_nodes.Nodes().empty() && GetNode())
        FollowKeyChanges(GetNode());
    if (!m_nodes.Nodes().empty())
        Announce(m_nodes.Nodes().back(), orvia::hint::kSelectNode);
    return true;
}

bool CUndoAddKF::Redo()
{
    if (!orvia::Service<CTimelineDoc>())
        return false;
    for (CNode* node : m_nodes.Nodes()) {
        CTransformation* transformation = node->GetTransformation();
        if (!transformation)
            return true;
        const int32_t start = node->GetStartFrame();
        const int32_t relative = m_frame - start;
        for (int32_t attribute = m_first; attribute <= m_last; ++attribute) {
            // The key at or before the frame gives the value.
            const int32_t earlier = transformation->GetPrevKeyFrame(attribute, relative + 1);
            double value = 0.0;
            if (earlier >= 0 && node->GetKey(attribute, start + earlier, &value, nullptr, nullptr))
                node->SetKeyFrame(attribute, m_frame, value, -1, 1, nullptr, false);
            AnnounceAttribute(node, attribute);
        }
        FollowKeyChanges(GetNode());
    }
    return true;
}

void CUndoAddKF::UpdateName()
{
    QString name = QStringLiteral("Add Keyframes for");
    for (const CNode* node : m_nodes.Nodes())
        name += QStringLiteral(" '") + QString::fromStdString(node->GetName()) + QLatin1Char('\'');
    SetName(name + QStringLiteral(" at Frame ") + QString::number(m_frame));
}
