// CNode's part in the render pass (drawing its primitive, taking part in a
// pass) and the attribute and tree queries of editors and automation.

#include "scene/node/Node.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/dispatch/Variant.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/RenderRoles.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/TransformEvents.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Play-state bit 2: the scene plays; bit 7: only the nodes of the
// update-out transition draw.
constexpr uint32_t kPlaying = 0x4;
constexpr uint32_t kUpdateOutOnly = 0x80;
constexpr int32_t kFirstSpecificId = 1000;
constexpr int32_t kLastSpecificId = 1999;
constexpr int32_t kTextureKinds = 8;
constexpr int32_t kChannels = 4;
const QString kTextColourProperty = QStringLiteral("_UI_TextColor");

bool InPbuffer()
{
    return GL(ContextTypeCurrent) == GL(ContextTypePBuf);
}

// A 3D template that fails its readiness check is not drawn.
bool PassesTemplateCheck(const CPrimitive* primitive)
{
    if (primitive->GetTypeId() != orvia::ptype::Template3D) {
        return true;
    }
    const auto* role = dynamic_cast<const orvia::ITemplateRenderRole*>(primitive);
    return !role || role->PassesCheck();
}

} // namespace

bool CNode::TakesPartInPass() const
{
    orvia::ISceneOutput* output = m_scene ? m_scene->GetFrameBuffer() : nullptr;
    if (!output || !m_primitive) {
        return true;
    }
    const int32_t mask = m_primitive->GetRenderPassMask();
    if (mask == orvia::ptype::kMaskCamera || mask == orvia::ptype::kMaskClip) {
        return true;
    }
    if (mask == orvia::ptype::kMaskLight && m_scene->GetGlobalLight() == m_primitive) {
        return true;
    }
    return (m_primitive->GetTypeId() == orvia::ptype::MultiFXPage) == output->IsMultiFX();
}

bool CNode::GetRenderOrderInfo(int32_t frame, int32_t field, bool frameBufferFlag, bool animating, bool playing,
                               bool onOutput, double* depth)
{
    if (!m_primitive || !PassesTemplateCheck(m_primitive)) {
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
    if (m_primitive->GetTypeId() == orvia::ptype::PictureObject && onOutput && !m_primitive->IsReadyToDraw(1)) {
        return false;
    }
    if (state && !playing) {
        // Fully transparent nodes draw only while the scene plays, unless
        // they mask others or carry effects; text windows always draw then.
        const bool invisible = state->GetAttribute(orvia::attr::Transparency, true) == 100.0;
        drawn = !invisible || m_primitive->IsMaskObject() || m_primitive->HasEffects()
            || mask == orvia::ptype::kMaskTextWindow;
    }
    if (!drawn) {
        return false;
    }
    if (depth) {
        *depth = OrderDepth(state, frame, field);
    }
    return true;
}

double CNode::OrderDepth(CAnimationState* state, int32_t frame, int32_t field)
{
    if (!state) {
        return -2.0;
    }
    CNode* parent = GetParent();
    if (m_primitive->GetCompositeTransform() && parent && parent != this) {
        // Under a composite transform the depth is the eye-space Z of the
        // transformed origin.
        CGL* gl = GL(ContextTypeCurrent);
        gl->MatrixMode(GL_MODELVIEW);
        gl->PushMatrix();
        m_primitive->Transform(state, frame, field, true, true, true, true);
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        gl->Origin(&x, &y, &z);
        gl->MatrixMode(GL_MODELVIEW);
        gl->PopMatrix();
        return z;
    }
    return state->GetAttribute(orvia::attr::ZPosition, true) + m_primitive->GetDepthOffset();
}

bool CNode::HasTransformationInChain(const QString& name) const
{
    for (const CNode* node = this; node; node = node->GetParent()) {
        if (node->HasTransformation(name)) {
            return true;
        }
        if (node->GetParent() == node) {
            break;
        }
    }
    return false;
}

bool CNode::RenderPrimitive(int32_t frame, int32_t field)
{
    if (!m_scene || !m_primitive) {
        return false;
    }
    orvia::ISceneOutput* output = m_scene->GetFrameBuffer();
    const uint32_t playState = m_scene->GetPlayStateWord();
    const bool pbuffer = InPbuffer();
    const bool playing = (playState & kPlaying) != 0;
    const bool fields = output && output->IsFieldPlay();
    const bool clipRender = output && output->IsClipRender();
    const int32_t type = m_primitive->GetTypeId();
    const bool hiddenLight = m_primitive->GetRenderPassMask() == orvia::ptype::kMaskLight
        && s_lightDisplayFirst.load() && !s_lightDisplaySecond.load();
    if (!PassesTemplateCheck(m_primitive) || !TakesPartInPass() || hiddenLight || !m_primitive->IsVisible()
        || (type == orvia::ptype::VideoRegion && fields)) {
        return false;
    }
    CAnimationState* state = GetAnimationState(frame, playing || fields ? field : 0, false);
    if (!state) {
        return false;
    }
    if ((playState & kUpdateOutOnly) != 0 && type != orvia::ptype::Events
        && !HasTransformationInChain(QStringLiteral("Update Out"))) {
        // Only the nodes that take part in the update-out transition draw.
        return true;
    }
    CGL* gl = GL(ContextTypeCurrent);
    if (!pbuffer) {
        gl->LoadName(m_primitive->GetPickName());
    }
    if (type == orvia::ptype::Clip) {
        // A clip rendered by the output's clip path draws its first frame.
        const CTransformation* t = GetActiveTransformation();
        if (output && !output->IsAlternateMode() && clipRender) {
            if (t && t->GetStart() == 0) {
                if (CAnimationState* first = GetAnimationState(0, 0, false)) {
                    const int32_t zero = 0;
                    m_primitive->Render(first, &zero, 0);
                }
            }
        } else {
            DrawLocked(state, frame, field);
        }
    } else {
        DrawLocked(state, frame, field);
    }
    if (!pbuffer) {
        gl->LoadName(0);
    }
    return true;
}

void CNode::DrawLocked(CAnimationState* state, int32_t frame, int32_t field)
{
    m_primitive->Lock();
    try {
        m_primitive->Draw(state, &frame, field);
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "Exception rendering primitive for node %s", GetName().c_str());
    }
    m_primitive->Unlock();
}

bool CNode::UpdateEnable(int32_t passMask, int32_t frame, int32_t field, bool draw, bool clipFlag, bool rebuild)
{
    (void)clipFlag; // the clip's own bytes are set by the clip primitive
    if (!m_primitive) {
        return false;
    }
    m_primitive->ApplyPendingVisibility();
    const int32_t mask = m_primitive->GetRenderPassMask();
    if ((mask & passMask) == 0) {
        return false;
    }
    CTransformation* t = GetActiveTransformation();
    bool inside = false;
    CAnimationState* state = nullptr;
    if (t) {
        const int32_t start = t->GetStart();
        const int32_t end = std::max(start, t->GetEnd());
        int32_t resolved = start + t->ResolveFrame(frame);
        if (mask == orvia::ptype::kMaskCamera || m_primitive->GetTypeId() == orvia::ptype::GlobalLight) {
            resolved = std::clamp(resolved, start, end);
            inside = true;
        } else if (mask == orvia::ptype::kMaskLight) {
            inside = resolved >= start && (t->GetHoldLast() || resolved <= end);
        }
        state = GetAnimationState(resolved, field, inside);
    }
    if (state && draw) {
        if (!TakesPartInPass()) {
            return false;
        }
        if (!inside && !m_primitive->IsVisible()) {
            return false;
        }
        if (rebuild) {
            m_primitive->SetGenWinDL(true);
        }
        m_primitive->Lock();
        m_primitive->EnableWithState(state);
        m_primitive->Unlock();
        return true;
    }
    m_primitive->Disable();
    return false;
}

bool CNode::CheckFieldMode() const
{
    if (s_restrictedEditing.load() && m_editLevel >= 3) {
        return false;
    }
    if (!m_scene) {
        return true;
    }
    const orvia::ISceneOutput* output = m_scene->GetFrameBuffer();
    if (!output || !output->IsFieldPlay() || !m_primitive) {
        return true;
    }
    return m_primitive->RendersFields();
}

void CNode::CollectAncestorsInto(CNodeMap& set) const
{
    for (CNode* node = GetParent(); node; node = node->GetParent()) {
        if (!set.Holds(node)) {
            set.Insert(node->GetId(), node);
        }
        if (node->GetParent() == node) {
            break;
        }
    }
}

bool CNode::IsOnAnyAncestorTransformation(const QString& name) const
{
    if (!m_scene) {
        return false;
    }
    const orvia::ITransformEvents& events = m_scene->GetTransformEvents();
    for (const CNode* node = this; node; node = node->GetParent()) {
        if (events.EventHoldsNode(name, node)) {
            return true;
        }
        if (node->GetParent() == node) {
            break;
        }
    }
    return false;
}

bool CNode::IsSeparatelyEditable() const
{
    if (!m_scene) {
        return false;
    }
    const orvia::ISceneOutput* output = m_scene->GetFrameBuffer();
    if (output && output->IsFieldPlay()) {
        return false;
    }
    CNode* parent = GetParent();
    if (!parent || parent == this) {
        return true;
    }
    const CPrimitive* primitive = parent->GetPrimitive();
    return primitive && primitive->StopsVisibilityPropagation();
}

bool CNode::CanKeyPlaybackEvents() const
{
    if (!m_primitive || m_primitive->GetTypeId() != orvia::ptype::Template3D) {
        return true;
    }
    const auto* role = dynamic_cast<const orvia::ITemplateRenderRole*>(m_primitive);
    return !role || role->CanKeyPlaybackEvents();
}

bool CNode::IsFinished(uint32_t flags) const
{
    if (!m_scene || (m_scene->GetFrameBuffer() && !m_scene->IsRunning())) {
        return true;
    }
    const CTransformation* t = GetActiveTransformation();
    if (!t) {
        return true;
    }
    if (t->IsDisabled()) {
        return (flags & 0x2u) != 0;
    }
    if (t->IsRunning()) {
        return false;
    }
    // At its last frame: still going while it holds there, unless flag 1.
    return !(t->GetHoldLast() && (flags & 0x1u) == 0);
}

namespace {

// The relative frames of one attribute's keys, ascending. With keys at
// field resolution two keys may share a frame; each frame comes once.
std::vector<int32_t> KeyFramesOf(const CTransformation& t, int32_t attributeId)
{
    std::vector<int32_t> frames;
    for (int32_t frame = t.GetFirstKeyFrame(attributeId); frame >= 0;) {
        frames.push_back(frame);
        int32_t next = t.GetNextKeyFrame(attributeId, frame);
        if (next == frame) {
            // The second field's key of this frame: the next frame may
            // hold a key of its first field, which the walk would step over.
            next = t.GetKeyParams(frame + 1, attributeId, nullptr, nullptr, nullptr)
                ? frame + 1
                : t.GetNextKeyFrame(attributeId, frame + 1);
        }
        if (next <= frame) {
            break;
        }
        frame = next;
    }
    return frames;
}

} // namespace

int32_t CNode::CollectDBLinks(QStringList& names) const
{
    std::lock_guard<std::recursive_mutex> guard(m_transformations.GetLock());
    int32_t count = 0;
    for (CTransformation* t : m_transformations.Objects()) {
        if (!t) {
            continue;
        }
        for (int32_t attributeId : t->GetTrackIds()) {
            for (int32_t frame : KeyFramesOf(*t, attributeId)) {
                if (const KeyDBLink* link = t->GetKeyDBLink(attributeId, frame, false)) {
                    names.append(link->text1);
                    ++count;
                }
            }
        }
    }
    return count;
}

int32_t CNode::UpdateKeyFrameDataLinks(const KeyLinkQuery& query)
{
    std::lock_guard<std::recursive_mutex> guard(m_transformations.GetLock());
    int32_t updated = 0;
    for (CTransformation* t : m_transformations.Objects()) {
        if (!t) {
            continue;
        }
        for (int32_t attributeId : t->GetTrackIds()) {
            for (int32_t frame : KeyFramesOf(*t, attributeId)) {
                const KeyDBLink* link = t->GetKeyDBLink(attributeId, frame, false);
                if (!link) {
                    continue;
                }
                QString text;
                const int32_t read = query(*link, &text);
                if (read < 0) {
                    return -1;
                }
                bool isNumber = false;
                const double value = text.trimmed().toDouble(&isNumber);
                KeyFrame key;
                if (read == 0 || !isNumber || !t->GetKeyData(attributeId, frame, key)) {
                    continue;
                }
                key.value = value;
                if (!t->SetKeyData(attributeId, frame, key)) {
                    continue;
                }
                ++updated;
                const char* shared = orvia::attr::SharedName(attributeId);
                const std::string attribute = shared ? std::string(shared) : orvia::attr::UnnamedName(attributeId);
                CLogger::Instance().Log(1, "Automation", "DBLink keyframe found at f%d of %s->%s->%s", frame,
                                        GetNodeName().toUtf8().constData(), t->GetName().toUtf8().constData(),
                                        attribute.c_str());
            }
        }
    }
    return updated;
}

bool CNode::HasAutoFollow() const
{
    return m_autoFollowSettings && !m_autoFollowSettings->referenceName.isEmpty();
}

bool CNode::IsDefaultTransformationActive() const
{
    const CTransformation* t = GetActiveTransformation();
    return t && t->GetName() == QStringLiteral("Default");
}

int32_t CNode::GetCurrentFrame() const
{
    return m_primitive ? m_primitive->GetCurrentFrame() : 0;
}

int32_t CNode::GetTextColour() const
{
    orvia::Variant value;
    if (!m_primitive || !m_primitive->GetInternalProperty(kTextColourProperty, &value, -1)) {
        return 0;
    }
    if (value.Type() == orvia::VT_BSTR) {
        return value.String().toInt();
    }
    return static_cast<int32_t>(value.Int64());
}

void CNode::SetTextColour(int32_t colour)
{
    if (!m_primitive) {
        return;
    }
    m_primitive->SetInternalProperty(kTextColourProperty, orvia::Variant::FromI4(colour), -1);
    if (colour != 0 && m_primitive->GetTypeId() == orvia::ptype::Events) {
        SetTextColourFlag(true);
    }
}

int32_t CNode::GetAttributeId(const QString& name)
{
    if (!GetAnimationState(-1, 0, false)) {
        return orvia::attr::kSharedCount;
    }
    return GetAttributeIdByName(name);
}

int32_t CNode::GetAttributeIdByName(const QString& name) const
{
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
