#include "document/undo/UndoModKF.h"

#include "document/TimelineDoc.h"
#include "document/ports/CanvasUndoView.h"
#include "document/ports/DocumentView.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"

#include <algorithm>
#include <cmath>

namespace {

// The named attributes shared by every node (0 to 53); the primitives' own
// start after 999.
constexpr int32_t kLastNamedAttribute = 53;
constexpr int32_t kFirstPrimitiveAttribute = 1000;
// 48 to 53 are keyed together (the rotation as a quaternion).
constexpr int32_t kQuaternionFirst = 48;

bool Differs(double a, double b)
{
    return std::isnan(a) || std::isnan(b) || a != b;
}

QString AttributeLabel(const CNode& node, int32_t id)
{
    if (id <= 2)
        return QStringLiteral(" Position");
    if (id <= 5)
        return QStringLiteral(" Rotation");
    if (id <= 8)
        return QStringLiteral(" Scale");
    if (id <= 11)
        return QStringLiteral(" Center");
    if (id == 12)
        return QStringLiteral(" Color");
    if (id == 14)
        return QStringLiteral(" Shininess");
    QString name;
    if (id < 54) {
        node.GetAttributeName(id, &name);
        return QStringLiteral(" ") + name;
    }
    if (node.GetAttributeName(id, &name) && !name.isEmpty())
        return QStringLiteral(" ") + name;
    return QStringLiteral(" Attribute %1").arg(id);
}

} // namespace

CUndoModKF::CUndoModKF(CNode* node, int32_t frame) : CUndoModKF(node, frame, kKindModKF) {}

CUndoModKF::CUndoModKF(CNode* node, int32_t frame, int32_t kind) : CUndoEvent(node, kind), m_frame(frame)
{
    if (node) {
        if (const CAnimationState* state = node->GetAnimationState(frame, 0)) {
            m_before.Blend(*state);
            m_after.Blend(*state);
        }
        SetName(QStringLiteral("Modified %1 frame %2").arg(QString::fromStdString(node->GetName()), QString::number(frame)));
    }
    m_keyedBefore = KeyedAttributes();
}

std::vector<int32_t> CUndoModKF::KeyedAttributes() const
{
    std::vector<int32_t> keyed;
    CNode* node = GetNode();
    CTransformation* transformation = node ? node->GetTransformation() : nullptr;
    if (!transformation)
        return keyed;
    const int32_t relative = m_frame - node->GetStartFrame();
    for (const int32_t id : transformation->GetTrackIds()) {
        if (transformation->FindKey(id, relative))
            keyed.push_back(id);
    }
    return keyed;
}

bool CUndoModKF::ApplyState(CNode* node, const CAnimationState* state, int32_t frame)
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (!node || !state || !document || !node->GetAnimationState(frame, 0))
        return false;
    orvia::IDocumentView* view = document->GetMfcglView();
    auto key = [&](int32_t id, orvia::IDocumentView* sender) {
        node->SetKeyFrame(id, frame, state->GetAttribute(id, true), -1, 1, nullptr, false);
        document->UpdateAllViews(sender, (static_cast<uint32_t>(id) << 16) | 11, node);
    };
    auto current = [&](int32_t id) {
        double value = 0.0;
        return node->GetAttributeAt(id, &value, frame, 0) ? value : std::nan("");
    };
    for (int32_t id = 0; id <= kLastNamedAttribute; ++id) {
        if (!Differs(current(id), state->GetAttribute(id, true)))
            continue;
        if (id != kQuaternionFirst) {
            key(id, view);
            continue;
        }
        key(kQuaternionFirst, nullptr);
        for (int32_t each = kQuaternionFirst + 1; each <= kLastNamedAttribute; ++each)
            key(each, view);
        break;
    }
    for (int32_t id = state->GetNextAttribute(kFirstPrimitiveAttribute - 1); id >= 0; id = state->GetNextAttribute(id)) {
        if (Differs(current(id), state->GetAttribute(id, true)))
            key(id, view);
    }
    // Primitive attributes the state does not hold lose their keys.
    std::vector<int32_t> dropped;
    if (const CAnimationState* now = node->GetAnimationState(frame, 0)) {
        for (int32_t id = now->GetNextAttribute(kFirstPrimitiveAttribute - 1); id >= 0; id = now->GetNextAttribute(id)) {
            if (!state->HasAttribute(id))
                dropped.push_back(id);
        }
    }
    for (const int32_t id : dropped) {
        node->RemoveAttributeKeys(id, nullptr);
        document->UpdateAllViews(view, (static_cast<uint32_t>(id) << 16) | 11, node);
    }
    if (auto* canvas = dynamic_cast<orvia::ICanvasUndoView*>(view))
        canvas->RepaintCanvas();
    return true;
}

bool CUndoModKF::Finish()
{
    CNode* node = GetNode();
    if (!node)
        return false;
    if (const CAnimationState* state = node->GetAnimationState(m_frame, 0))
        m_after.Blend(*state);
    UpdateName();
    if (m_after.Equals(m_before))
        return false;
    m_keyedAfter = KeyedAttributes();
    m_newlyKeyed.clear();
    for (const int32_t id : m_keyedAfter) {
        if (std::find(m_keyedBefore.begin(), m_keyedBefore.end(), id) == m_keyedBefore.end())
            m_newlyKeyed.push_back(id);
    }
    FollowKeyChanges(node);
    return true;
}

bool CUndoModKF::RemoveAddedKeys()
{
    CNode* node = GetNode();
    CTransformation* transformation = node ? node->GetTransformation() : nullptr;
    if (transformation) {
        const int32_t relative = m_frame - node->GetStartFrame();
        for (const int32_t id : m_newlyKeyed) {
            if (transformation->FindKey(id, relative))
                node->DeleteKey(id, m_frame, nullptr);
        }
    }
    return !m_newlyKeyed.empty();
}

bool CUndoModKF::Undo()
{
    if (!ApplyState(GetNode(), &m_before, m_frame))
        return false;
    RemoveAddedKeys();
    FollowKeyChanges(GetNode());
    // The state before is back whether or not the edit had added keys.
    return true;
}

bool CUndoModKF::Redo()
{
    const bool applied = ApplyState(GetNode(), &m_after, m_frame);
    if (applied)
        FollowKeyChanges(GetNode());
    return applied;
}

void CUndoModKF::UpdateName()
{
    const CNode* node = GetNode();
    if (!node)
        return;
    QString name = QStringLiteral("Modified %1").arg(QString::fromStdString(node->GetName()));
    bool labelled = false;
    for (int32_t id = m_after.GetNextAttribute(-1); id >= 0; id = m_after.GetNextAttribute(id)) {
        if (!Differs(m_after.GetAttribute(id, true), m_before.GetAttribute(id, true)))
            continue;
        const QString label = AttributeLabel(*node, id);
        if (!name.contains(label)) {
            name += label;
            labelled = true;
        }
    }
    if (labelled)
        name += QStringLiteral(" at");
    SetName(name + QStringLiteral(" frame %1").arg(m_frame));
}
