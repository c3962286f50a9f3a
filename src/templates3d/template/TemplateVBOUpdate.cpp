// C3DTemplate: the batched vertex buffer kept up to date. On air it is
// filled from the text manager's render units, in the editing views from
// the glyph nodes; a buffer made for the other path, or from another text
// or set of units, is built again in full, one that matches is refreshed
// only where the frame changes it (type-on fades, keyed texture settings).

#include "templates3d/template/Template3D.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "scene/animation/AnimationState.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/TemplateVBO.h"
#include "templates3d/template/TemplateVBOBuilder.h"
#include "templates3d/textmgr/RenderUnit.h"
#include "templates3d/textmgr/TextManager.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr uint64_t kVboStampBasis = 1469598103934665603ull;
constexpr uint64_t kVboStampPrime = 1099511628211ull;
constexpr int32_t kKeyedTexBase = 201;
constexpr int32_t kKeyedSurfaces = 3;
constexpr int32_t kKeyedChannels = 4;
// The texture attributes of a channel in the order they are looked for
// (TexTransparency, 5, does not reach the buffer).
constexpr int32_t kKeyedChannelAttributes[] = {2, 3, 0, 1, 4, 6, 7};
// The template's own texture attributes: ids 26 to 45.
constexpr int32_t kKeyedTemplateFirst = 30;
constexpr int32_t kKeyedTemplateLast = 33;
constexpr int32_t kKeyedTemplateSteps[] = {-4, 0, 4, 8, 12};

void MixStamp(uint64_t* stamp, uint64_t value)
{
    *stamp = (*stamp ^ value) * kVboStampPrime;
}

uint64_t StampWord(const void* pointer)
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}

// Scoped lock of the template's text manager.
class VboManagerHold
{
public:
    explicit VboManagerHold(C3DTextMgr& manager) : m_manager(manager) { m_manager.Lock(); }
    ~VboManagerHold() { m_manager.Unlock(); }
    VboManagerHold(const VboManagerHold&) = delete;
    VboManagerHold& operator=(const VboManagerHold&) = delete;

private:
    C3DTextMgr& m_manager;
};

} // namespace

void C3DTemplate::SetHomogenous(bool on)
{
    // The buffer follows at the next draw, on the thread whose context
    // draws the template (the flag is part of what it is built from).
    if (on) {
        if (m_bAnimateElements)
            return;
        m_nFlags |= kVertexBufferMode | kHomogenous;
    } else {
        m_nFlags &= ~kHomogenous;
    }
}

uint64_t C3DTemplate::VBOSourceStamp(bool fromUnits) const
{
    uint64_t stamp = kVboStampBasis;
    MixStamp(&stamp, m_layoutGeneration);
    MixStamp(&stamp, fromUnits ? 1u : 0u);
    MixStamp(&stamp, m_nFlags & kHomogenous);
    const auto mixCharacter = [&stamp](const CCharacterPrimitive* character) {
        MixStamp(&stamp, StampWord(character));
        MixStamp(&stamp, StampWord(character ? character->GetVertexBuffer() : nullptr));
    };
    if (fromUnits) {
        const int32_t count = m_pTextMgr ? m_pTextMgr->GetRenderUnitCount() : 0;
        for (int32_t i = 0; i < count; ++i) {
            const ThreeDRenderUnit* unit = m_pTextMgr->GetRenderUnit(i);
            // Only the units the buffer takes make what it holds.
            if (!unit || (unit->m_nFlags & ThreeDRenderUnit::kInBuffer) == 0)
                continue;
            MixStamp(&stamp, unit->GetSerial());
            MixStamp(&stamp, static_cast<uint64_t>(unit->m_nFlags & ThreeDRenderUnit::kInBuffer));
            for (const CCharacterPrimitive* character : unit->Characters())
                mixCharacter(character);
        }
        return stamp;
    }
    if (const CNode* node = GetOwnerNode()) {
        for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child))
            mixCharacter(dynamic_cast<const CCharacterPrimitive*>(child->GetPrimitive()));
    }
    return stamp;
}

bool C3DTemplate::HasAnimatedTextureAttributes() const
{
    CNode* node = GetOwnerNode();
    CAnimationState* state = node ? node->GetAnimationState(GetCurrentFrame(), GetCurrentField()) : nullptr;
    if (!state)
        return false;
    for (int32_t s = 0; s < kKeyedSurfaces; ++s) {
        for (int32_t c = 0; c < kKeyedChannels; ++c) {
            for (int32_t k : kKeyedChannelAttributes) {
                if (state->HasAttribute((c + 10 * s + kKeyedTexBase) * 10 + k))
                    return true;
            }
        }
    }
    for (int32_t j = kKeyedTemplateFirst; j <= kKeyedTemplateLast; ++j) {
        for (int32_t step : kKeyedTemplateSteps) {
            if (state->HasAttribute(j + step))
                return true;
        }
    }
    return false;
}

void C3DTemplate::UpdateVBOIfNeeded()
{
    if (!IsVertexBufferMode() || !m_bInitialised)
        return;
    // A buffer filled ahead (a held update's) goes up on this thread.
    if (m_pVBO && m_pVBO->IsUploadPending())
        m_pVBO->Upload(m_pVBO->IsBuiltFromRenderUnits());
    const bool units = UseTextManager();
    const bool match = !m_pVBO || m_pVBO->IsBuiltFromRenderUnits() == units;
    const bool sameSource = m_pVBO && m_pVBO->GetSourceStamp() == VBOSourceStamp(units);
    if (m_editor.GetMode() != C3DTemplateEditor::kTypeOn && match && sameSource && !HasAnimatedTextureAttributes())
        return;
    // A buffer of the other path or of another text is made again in full.
    UpdateVBOs(match && sameSource);
}

void C3DTemplate::UpdateVBOs(bool refresh, ThreeDTemplateVBO* buffer)
{
    if (!IsVertexBufferMode() || !m_bInitialised)
        return;
    if (!buffer) {
        if (!m_pVBO)
            m_pVBO = std::make_unique<ThreeDTemplateVBO>();
        buffer = m_pVBO.get();
    }
    if (UseTextManager()) {
        VboManagerHold hold(*m_pTextMgr);
        GenerateVBOFromRenderUnits(refresh, *buffer);
    } else {
        GenerateVBO(refresh, *buffer);
    }
    for (int32_t i = 0; i < GetEffectCount(); ++i) {
        if (orvia::IObjectEffect* effect = GetEffectAt(i))
            effect->SetTarget(this);
    }
}

void C3DTemplate::ReportVBOFailure()
{
    const CNode* node = GetOwnerNode();
    const std::string name = node ? node->GetName() : std::string();
    // The arrays are refused (beyond the stream limit) or not had: either
    // way the memory they need.
    const QString text = QStringLiteral("Error creating VBO") + QStringLiteral("\n%1").arg(QString::fromLocal8Bit(std::strerror(ENOMEM)));
    CLogger::Instance().Log(7, "Automation", "%s: %s", name.c_str(), text.toLocal8Bit().constData());
    // Told through the prompt service without waiting: the drawing thread
    // holds the text manager and must not wait on the user-interface thread.
    orvia::PromptRequest request;
    request.text = text;
    request.icon = orvia::PromptIcon::Error;
    request.defaultAnswer = orvia::IDOK;
    orvia::ServiceOrDefault<orvia::PromptService>().Open(request);
}

bool C3DTemplate::FillVBO(bool refresh, ThreeDTemplateVBO& buffer, const std::vector<BatchedCharacter>& characters,
                          bool upload)
{
    CNode* node = GetOwnerNode();
    TemplateVBOBuilder::Settings settings;
    settings.refresh = refresh;
    settings.merged = IsHomogeneous();
    settings.typeOn = m_editor.GetMode() == C3DTemplateEditor::kTypeOn;
    settings.templateState = node ? node->GetAnimationState(GetCurrentFrame(), GetCurrentField()) : nullptr;
    if (!refresh) {
        std::size_t floatsA = 0, floatsB = 0;
        for (const BatchedCharacter& batched : characters)
            TemplateVBOBuilder::Count(*batched.character, &floatsA, &floatsB);
        if (!buffer.Allocate(floatsA, floatsB)) {
            buffer.ClearRecords();
            // Told once for a text: the next frames try again quietly.
            const uint64_t stamp = VBOSourceStamp(buffer.IsBuiltFromRenderUnits());
            if (stamp != m_vboFailedStamp)
                ReportVBOFailure();
            m_vboFailedStamp = stamp;
            return false;
        }
        m_vboFailedStamp = 0;
    }
    TemplateVBOBuilder builder(buffer, settings);
    for (const BatchedCharacter& batched : characters) {
        if (!builder.Add(*batched.character, batched.state, batched.unit)) {
            // The arrays hold another text: made again in full.
            buffer.ClearRecords();
            return refresh ? FillVBO(false, buffer, characters, upload) : false;
        }
    }
    if (!refresh && upload)
        buffer.Upload(buffer.IsBuiltFromRenderUnits());
    else if (!refresh)
        buffer.SetUploadPending(true);
    return true;
}

void C3DTemplate::GenerateVBOFromRenderUnits(bool refresh, ThreeDTemplateVBO& buffer)
{
    buffer.SetBuiltFromRenderUnits(true);
    buffer.ClearRecords();
    const int32_t count = m_pTextMgr ? m_pTextMgr->GetRenderUnitCount() : 0;
    if (count == 0)
        return;
    CNode* node = GetOwnerNode();
    const int32_t frame = GetCurrentFrame();
    if (!node || !node->GetAnimationState(frame, GetCurrentField())) {
        CLogger::Instance().Log(7, "Automation", "GenerateVBOFromRenderUnits(%s) exiting - no animation state @f%d",
                                node ? node->GetName().c_str() : "", frame);
        return;
    }
    CollectUnitCharacters(frame);
    if (FillVBO(refresh, buffer, m_batched))
        buffer.SetSourceStamp(VBOSourceStamp(true));
}

void C3DTemplate::CollectUnitCharacters(int32_t frame)
{
    m_batched.clear();
    const int32_t count = m_pTextMgr ? m_pTextMgr->GetRenderUnitCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        ThreeDRenderUnit* unit = m_pTextMgr->GetRenderUnit(i);
        if (!unit || (unit->m_nFlags & ThreeDRenderUnit::kInBuffer) == 0)
            continue;
        for (CCharacterPrimitive* character : unit->Characters()) {
            CNode* own = character ? character->GetOwnerNode() : nullptr;
            if (!own || !TemplateVBOBuilder::CanBatch(*character))
                continue;
            // A unit of its own (not the template's text) shows its
            // characters as they stood when it was made.
            CAnimationState* state = unit->m_bStatic ? own->GetAnimationState(frame, 0)
                                                     : own->GetAnimationState(own->GetStartFrame(), 0);
            m_batched.push_back({character, state, unit});
        }
    }
}

void C3DTemplate::PrepareVBOAhead(ThreeDTemplateVBO& buffer)
{
    if (!IsVertexBufferMode() || !m_bInitialised || !m_pTextMgr)
        return;
    buffer.SetBuiltFromRenderUnits(true);
    buffer.ClearRecords();
    CNode* node = GetOwnerNode();
    const int32_t frame = GetCurrentFrame();
    if (!node || !node->GetAnimationState(frame, GetCurrentField()))
        return;
    CollectUnitCharacters(frame);
    if (FillVBO(false, buffer, m_batched, false))
        buffer.SetSourceStamp(VBOSourceStamp(true));
}

bool C3DTemplate::AdoptVBO(std::unique_ptr<ThreeDTemplateVBO> buffer)
{
    if (!buffer)
        return false;
    // The previous buffer's objects go back to the share group (queued
    // when no context is current here).
    m_pVBO = std::move(buffer);
    return true;
}

void C3DTemplate::GenerateVBO(bool refresh, ThreeDTemplateVBO& buffer)
{
    buffer.SetBuiltFromRenderUnits(false);
    buffer.ClearRecords();
    const CNode* node = GetOwnerNode();
    if (!node || node->GetChildCount() == 0)
        return;
    m_batched.clear();
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
        CPrimitive* primitive = child->GetPrimitive();
        auto* character = primitive && primitive->GetTypeId() == orvia::ptype::Character3D
            ? static_cast<CCharacterPrimitive*>(primitive)
            : nullptr;
        if (!character || !TemplateVBOBuilder::CanBatch(*character))
            continue;
        CAnimationState* state = refresh ? child->GetAnimationState(GetCurrentFrame(), GetCurrentField())
                                         : child->GetAnimationState(child->GetStartFrame(), 0);
        m_batched.push_back({character, state, nullptr});
    }
    if (FillVBO(refresh, buffer, m_batched))
        buffer.SetSourceStamp(VBOSourceStamp(false));
}

void C3DTemplate::ReleaseGLResources()
{
    if (m_pVBO)
        m_pVBO->ReleaseGL();
}
