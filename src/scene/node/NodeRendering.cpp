// CNode's part in the render pass (drawing its primitive, taking part in a
// pass) and the attribute and tree queries of editors and automation.

#include "scene/node/Node.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/SceneOutput.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace {

// Play-state bit 2: the scene plays.
constexpr uint32_t kPlaying = 0x4;
constexpr int32_t kFirstSpecificId = 1000;
constexpr int32_t kLastSpecificId = 1999;
constexpr int32_t kTextureKinds = 8;
constexpr int32_t kChannels = 4;

bool InPbuffer()
{
    return GL(ContextTypeCurrent) == GL(ContextTypePBuf);
}

} // namespace

bool CNode::TakesPartInPass() const
{
    if (!m_scene || !m_primitive || !m_scene->GetFrameBuffer()) {
        return true;
    }
    const int32_t mask = m_primitive->GetRenderPassMask();
    if (mask == orvia::ptype::kMaskCamera || mask == orvia::ptype::kMaskClip) {
        return true;
    }
    if (mask == orvia::ptype::kMaskLight && m_scene->GetGlobalLight() == m_primitive) {
        return true;
    }
    // Outputs here have no MultiFX mode: MultiFX pages take no part.
    return m_primitive->GetTypeId() != orvia::ptype::MultiFXPage;
}

bool CNode::GetRenderOrderInfo(int32_t frame, int32_t field, bool frameBufferFlag, bool animating, bool playing,
                               bool onOutput, double* depth)
{
    if (!m_primitive) {
        return false;
    }
    CAnimationState* state = GetAnimationState(frame, field, false);
    bool drawn = state != nullptr;
    const int32_t mask = m_primitive->GetRenderPassMask();
    if (!drawn && (mask == orvia::ptype::kMaskTimelineControl || mask == orvia::ptype::kMaskClip) && !animating
        && frameBufferFlag) {
        const CTransformation* t = GetActiveTransformation();
        drawn = !t || t->GetStart() == 0;
    }
    if (m_primitive->GetTypeId() == orvia::ptype::PictureObject && onOutput && !m_primitive->Hook43(1)) {
        return false;
    }
    if (state && !playing) {
        // Fully transparent nodes draw only while the scene plays; text
        // windows always draw then.
        const bool invisible = state->GetAttribute(orvia::attr::Transparency, true) == 100.0;
        drawn = !invisible || mask == orvia::ptype::kMaskTextWindow;
    }
    if (!drawn) {
        return false;
    }
    if (depth) {
        *depth = state ? state->GetAttribute(orvia::attr::ZPosition, true) + m_primitive->Hook20() : -2.0;
    }
    return true;
}

bool CNode::RenderPrimitive(int32_t frame, int32_t field)
{
    if (!m_scene) {
        return false;
    }
    if (!m_primitive) {
        return false;
    }
    orvia::ISceneOutput* output = m_scene->GetFrameBuffer();
    const bool playing = (m_scene->GetPlayStateWord() & kPlaying) != 0;
    const bool fields = output && output->IsFieldPlay();
    if (!TakesPartInPass() || !m_primitive->IsVisible()
        || (m_primitive->GetTypeId() == orvia::ptype::VideoRegion && fields)) {
        return false;
    }
    CAnimationState* state = GetAnimationState(frame, playing || fields ? field : 0, false);
    if (!state) {
        return false;
    }
    const bool pbuffer = InPbuffer();
    CGL* gl = GL(ContextTypeCurrent);
    if (!pbuffer) {
        gl->LoadName(m_primitive->GetPickName());
    }
    m_primitive->Lock();
    try {
        m_primitive->Draw(state, &frame, field);
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "Exception rendering primitive for node %s", GetName().c_str());
    }
    m_primitive->Unlock();
    if (!pbuffer) {
        gl->LoadName(0);
    }
    return true;
}

int32_t CNode::GetAttributeId(const QString& name)
{
    if (!GetAnimationState(-1, 0, false)) {
        return orvia::attr::kSharedCount;
    }
    QString candidate;
    for (int32_t id = 0; id < orvia::attr::kSharedCount; ++id) {
        if (GetAttributeName(id, &candidate) && candidate == name) {
            return id;
        }
    }
    if (!m_primitive) {
        return orvia::attr::kSharedCount;
    }
    for (int32_t id = kFirstSpecificId; id <= kLastSpecificId; ++id) {
        candidate.clear();
        if (m_primitive->GetAttributeName(id, &candidate) && candidate == name) {
            return id;
        }
    }
    const int32_t surfaces = m_primitive->GetSurfaceCount();
    for (int32_t surface = 0; surface < surfaces; ++surface) {
        for (int32_t channel = 0; channel < kChannels; ++channel) {
            const int32_t base = CPrimitive::MakeSurfaceTextureAttributeId(surface, channel);
            for (int32_t kind = 0; kind < kTextureKinds; ++kind) {
                candidate.clear();
                if (m_primitive->GetAttributeName(base + kind, &candidate) && candidate == name) {
                    return base + kind;
                }
            }
        }
    }
    return orvia::attr::kSharedCount;
}

CNode* CNode::GetRoot()
{
    CNode* node = this;
    for (CNode* parent = node->GetParent(); parent && parent != node; parent = node->GetParent()) {
        node = parent;
    }
    return node;
}

CNode* CNode::FindAncestorOfType(int32_t typeId) const
{
    for (CNode* node = GetParent(); node; node = node->GetParent()) {
        if (node->GetPrimitive() && node->GetPrimitive()->GetTypeId() == typeId) {
            return node;
        }
        if (node->GetParent() == node) {
            break;
        }
    }
    return nullptr;
}

bool CNode::IsHotSpotCandidate() const
{
    if (!m_primitive) {
        return false;
    }
    const int32_t type = m_primitive->GetTypeId();
    if (type == orvia::ptype::Character3D) {
        return false;
    }
    if (type == orvia::ptype::Events) {
        return true;
    }
    if (type == orvia::ptype::PluginSpecificObject) {
        const QString& name = m_primitive->GetObjectName();
        return name == QStringLiteral("Vexo DVE") || name == QStringLiteral("Vexo2 DVE");
    }
    const int32_t mask = m_primitive->GetRenderPassMask();
    return mask == orvia::ptype::kMaskTemplate || mask == orvia::ptype::kMaskVisual
        || mask == orvia::ptype::kMaskTextWindow;
}
