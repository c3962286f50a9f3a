// CSceneGraph's default content: recognising a scene that still holds only
// the content a new message starts with (so that reading a message may
// replace it instead of adding to it), the default camera, and the walk over
// the scene's lights.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "core/lock/ScopedReadLock.h"
#include "scene/node/Node.h"
#include "scene/ports/LightRole.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <mutex>

namespace {

bool IsDefaultName(const QString& name, bool textAllowed)
{
    return name == QLatin1String("Light 1") || name == QLatin1String("Global Light")
        || name == QLatin1String("Camera") || (textAllowed && name == QLatin1String("2D Text 1"));
}

} // namespace

// Whether new messages start with a text object (the main frame's
// preference, process-wide).
void CSceneGraph::SetDefaultTextInNewMessages(bool on)
{
    Data::s_defaultTextInNewMessages.store(on);
}

bool CSceneGraph::Data::GetDefaultTextInNewMessages()
{
    return s_defaultTextInNewMessages.load();
}

// (SceneGraphDefaultContent.cpp) Whether the scene still holds only the
// content of a new message: 3 nodes ("Camera", "Global Light", "Light
// 1"), or 4 with "2D Text 1" when new messages get a text object (with
// an output; without one either count passes), every one static.
bool CSceneGraph::IsDefaultContentOnly() const
{
    const int32_t count = NodeCount();
    // With an output the preference tells whether the text object belongs
    // to the default content; without one either count passes.
    int32_t expected = 0;
    if (GetDefaultFrameBuffer()) {
        expected = Data::GetDefaultTextInNewMessages() ? 4 : 3;
        if (count != expected) {
            return false;
        }
    } else if (count != 3 && count != 4) {
        return false;
    }
    const bool textAllowed = expected != 3;
    for (CNode* node = GetNextNode(nullptr); node; node = GetNextNode(node)) {
        if (!node->UpdateStaticFlag() || !IsDefaultName(node->GetNodeName(), textAllowed)) {
            return false;
        }
    }
    return true;
}

// A new "Camera" node (not added): kind 0 orthographic, 1 perspective;
// null for another kind or when the camera cannot be made.
CNode* CSceneGraph::CreateDefaultCamera(int32_t kind)
{
    int32_t type = 0;
    switch (kind) {
    case 0: type = orvia::ptype::OrthographicCamera; break;
    case 1: type = orvia::ptype::PerspectiveCamera; break;
    default: return nullptr;
    }
    std::unique_ptr<CPrimitive> camera = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(type);
    if (!camera) {
        return nullptr;
    }
    auto* node = new CNode(camera.release(), this, true);
    node->SetName(QStringLiteral("Camera"));
    return node;
}

// The next light node after `after` (from the first slot for null) in
// slot order whose light has the kind (-1: any); null at the end or
// when `after` holds no slot.
CNode* CSceneGraph::GetNextLight(const CNode* after, int32_t kind) const
{
    ScopedReadLock guard(d->m_lightSlots);
    if (!guard) {
        return nullptr;
    }
    if (after && !d->m_lightSlots.Holds(after)) {
        return nullptr;
    }
    for (CNode* node = d->m_lightSlots.Next(after); node; node = d->m_lightSlots.Next(node)) {
        const auto* light = dynamic_cast<const orvia::ILightRole*>(node->GetPrimitive());
        if (kind == -1 || (light && light->GetLightKind() == kind)) {
            return node;
        }
    }
    return nullptr;
}

int32_t CSceneGraph::Data::GetActiveLightCount()
{
    std::lock_guard<std::mutex> guard(m_lightPassLock);
    return static_cast<int32_t>(m_lightPass.size());
}
