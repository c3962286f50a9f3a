#include "document/undo/UndoModMotionPath.h"

#include "document/CanvasHints.h"
#include "document/undo/UndoModKF.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <QString>

#include <set>

CUndoModMotionPath::CUndoModMotionPath(CNode* node) : CUndoEvent(node, kKindNone)
{
    C3DMotionPath* path = Path();
    if (!path)
        return;
    m_before = path->GetSegments();
    std::set<int32_t> frames;
    for (const C3DMotionPath::Segment& segment : m_before) {
        frames.insert(segment.startFrame);
        frames.insert(segment.endFrame);
    }
    for (const int32_t frame : frames) {
        if (frame >= 0)
            m_keys.push_back(std::make_unique<CUndoModKF>(node, frame));
    }
    UpdateName();
}

CUndoModMotionPath::~CUndoModMotionPath() = default;

C3DMotionPath* CUndoModMotionPath::Path() const
{
    CNode* node = GetNode();
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    return primitive ? primitive->GetMotionPath(false) : nullptr;
}

void CUndoModMotionPath::PutSegments(const std::vector<C3DMotionPath::Segment>& segments) const
{
    if (C3DMotionPath* path = Path())
        path->SetSegments(segments);
    Announce(GetNode(), orvia::hint::kAttributeChanged);
}

bool CUndoModMotionPath::Finish()
{
    C3DMotionPath* path = Path();
    if (!path)
        return false;
    m_after = path->GetSegments();
    bool changed = m_after != m_before;
    // Only the frames whose keys changed take part in Undo and Redo.
    std::erase_if(m_keys, [&changed](const std::unique_ptr<CUndoModKF>& keys) {
        const bool keyed = keys->Finish();
        changed = changed || keyed;
        return !keyed;
    });
    return changed;
}

bool CUndoModMotionPath::Undo()
{
    for (auto it = m_keys.rbegin(); it != m_keys.rend(); ++it)
        (*it)->Undo();
    PutSegments(m_before);
    return true;
}

bool CUndoModMotionPath::Redo()
{
    for (const std::unique_ptr<CUndoModKF>& keys : m_keys)
        keys->Redo();
    PutSegments(m_after);
    return true;
}

void CUndoModMotionPath::UpdateName()
{
    const CNode* node = GetNode();
    SetName(QStringLiteral("Modified %1 Motion Path").arg(node ? QString::fromStdString(node->GetName()) : QString()));
}
