// C3DTemplate: construction and destruction, the deferred initialisation,
// enable and disable, the layout pass, the edge update and the hard-edge
// cache, the plain texts, the size-to-fit scales and the small overrides.

#include "templates3d/template/Template3D.h"

#include "core/lock/ScopedReadLock.h"
#include "core/lock/ScopedWriteLock.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "render/3DTextVBO.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/common/LockedNodeList.h"
#include "templates3d/ports/CharacterMoviePlayback.h"
#include "templates3d/ports/EdgeBorderRole.h"
#include "templates3d/template/TemplateTextState.h"
#include "templates3d/template/TemplateVBO.h"
#include "templates3d/template/TemplateUiRelay.h"
#include "templates3d/textmgr/TextManager.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextPara.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

constexpr QChar kObjectPlaceholder = QChar(2);

std::unique_ptr<CPrimitive> MakeTemplate(int32_t, int32_t)
{
    return std::make_unique<C3DTemplate>();
}

const orvia::IEdgeBorderRole* EdgeRoleOf(const orvia::IObjectEffect* effect)
{
    if (!effect || effect->GetKind() != orvia::IEdgeBorderRole::kEffectKind)
        return nullptr;
    return dynamic_cast<const orvia::IEdgeBorderRole*>(effect);
}

bool IsHardEdge(const orvia::IObjectEffect* effect)
{
    const orvia::IEdgeBorderRole* role = EdgeRoleOf(effect);
    return role && role->GetSteps() == 0;
}

} // namespace

C3DTemplate::C3DTemplate()
    : m_pAddedNodes(std::make_unique<CNodeList>()),
      m_pRemovedNodes(std::make_unique<CNodeList>()),
      m_pPara(std::make_unique<CRichTextPara>()),
      m_pDefaultChar(std::make_unique<CCharacterPrimitive>(CCharacterPrimitive::kDefaultCharacterCode, 0)),
      m_pCaretChar(std::make_unique<CCharacterPrimitive>(CCharacterPrimitive::kCaretCharacterCode, 0)),
      m_text(std::make_unique<TextState>())
{
    m_uiRelay = std::make_unique<TemplateUiRelay>();
    m_pTextMgr = std::make_unique<C3DTextMgr>(this);
    SetTextCommands(m_pTextMgr.get());
    SetTypeId(orvia::ptype::Template3D);
    SetRenderPassMask(kRenderPassMask);
    SetCenter(0.0, 0.0, C3DTemplateEditor::kDefaultDepth);
    SetOverrideScale(1.0, 1.0);
    m_editor.SetJustificationCopy(kDefaultJustification);
}

C3DTemplate::C3DTemplate(int32_t animationMode) : C3DTemplate()
{
    // The format characters start from the character defaults at once (the
    // constructors give them the default look); the mode follows the rule
    // of SetAnimationMode.
    if (animationMode > C3DTemplateEditor::kStatic && animationMode <= C3DTemplateEditor::kTypeOn)
        SetAnimationMode(animationMode);
    m_editor.SetJustificationCopy(kDefaultJustification);
}

C3DTemplate::~C3DTemplate()
{
    m_uiRelay->Detach();
    SetTextCommands(nullptr);
    // The buffer's records name the manager's units: they go first.
    ReleaseGLResources();
    m_pTextMgr.reset();
    if (m_bQualityCounted)
        UpdateQualityShaders(false, 0);
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        if (m_pPara)
            UnlinkGlyphNodes(*m_pPara);
        m_pPara.reset();
    }
    m_pDefaultChar.reset();
    m_pCaretChar.reset();
    m_pMovie.reset();
    m_pFitLinks.reset();
    m_nFlags &= ~kFitLinksPresent;
    // The glyph nodes are the scene's: the containers only forget them.
    m_pAddedNodes->Nodes().clear();
    m_pRemovedNodes->Nodes().clear();
    m_selectedNodes.Clear();
    m_text.reset();
}

void C3DTemplate::RegisterType()
{
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::Template3D, &MakeTemplate);
}

template <class Visit>
void C3DTemplate::ForEachGlyph(Visit visit) const
{
    const CNode* owner = GetOwnerNode();
    if (!owner)
        return;
    for (CNode* child = owner->GetNextChild(nullptr); child; child = owner->GetNextChild(child)) {
        CPrimitive* primitive = child->GetPrimitive();
        if (primitive && primitive->GetTypeId() == orvia::ptype::Character3D)
            visit(*static_cast<CCharacterPrimitive*>(primitive));
    }
}

bool C3DTemplate::BoxIsFlat() const
{
    const std::array<float, 6>& box = GetExtents();
    return box[4] == box[5];
}

// ---------------------------------------------------------------------------
// Life cycle

void C3DTemplate::ResetEffects()
{
    if (m_bInitialised)
        return;
    CPrimitive::ResetEffects();
    // The caret character shows the look of the template's effect record.
    ApplyEffectParamsToCaretChar(EFFPAR(m_effpar), true);
    MeasureViewScale();
    // Glyph nodes that came with the stored scene are kept as they are; a
    // template without them lays its text out into new ones.
    const CNode* node = GetOwnerNode();
    const bool storedGlyphs = node && node->GetChildCount() > 0;
    if (!storedGlyphs)
        UpdateLayout();
    if (m_editor.GetOption(C3DTemplateEditor::kInitialised) == 0)
        m_editor.SetOption(C3DTemplateEditor::kInitialised, 1);
    for (int32_t position = 1; position <= GetEffectCount(); ++position) {
        orvia::IObjectEffect* effect = GetEffectAt1(position);
        if (IsHardEdge(effect)) {
            UpdateEdges(effect, kEdgeAdded);
            break;
        }
    }
    m_bInitialised = true;
    // A loaded template in quality mode counts again as a user.
    if (IsQualityMode() && !m_bQualityCounted)
        UpdateQualityShaders(true, TestFlag(kFourSampleQuality) ? kQualityFourSamples : kQualityEightSamples,
                             QualityFailure::kKeep);
    ForEachGlyph([](CCharacterPrimitive& glyph) {
        if (!glyph.GetVertexBuffer())
            glyph.AcquireVertexBuffer();
    });
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    // Stored glyph nodes keep their places: the box is measured over them
    // (a laid-out text has measured it already), for the effects drawn
    // around the text.
    if (storedGlyphs)
        MeasureStoredGlyphs();
    RefreshPlainText();
}

bool C3DTemplate::MeasureStoredGlyphs()
{
    constexpr double kNoExtent = std::numeric_limits<double>::max();
    double minX = kNoExtent, maxX = -kNoExtent, minY = kNoExtent, maxY = -kNoExtent;
    const int32_t frame = GetTemplateFrame();
    const bool vertical = IsVerticalText();
    ForEachGlyph([&](CCharacterPrimitive& glyph) {
        CNode* node = glyph.GetOwnerNode();
        float box[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        glyph.GetBufferBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
        double advanceX = 0.0, advanceY = 0.0;
        glyph.GetAdvance(&advanceX, &advanceY);
        // Breaks and spaces have no outline of their own.
        if (!node || (box[0] == box[1] && box[2] == box[3]))
            return;
        CAnimationState* state = node->GetAnimationState(frame, 0, true);
        if (!state)
            state = node->GetAnimationState(node->GetStartFrame(), 0, true);
        const double x = state ? state->GetAttribute(static_cast<int32_t>(orvia::attr::XPosition), false) : 0.0;
        const double y = state ? state->GetAttribute(static_cast<int32_t>(orvia::attr::YPosition), false) : 0.0;
        const double scale = glyph.CharacterObject().GetScaleValue(true);
        // As a line measures its glyphs: from the outline's first corner
        // along the advance.
        const double left = box[0] * scale + x;
        const double bottom = box[2] * scale + y;
        const double top = box[3] * scale + y;
        minX = std::min(minX, left);
        maxX = std::max(maxX, left + advanceX);
        minY = std::min(minY, vertical ? top - advanceY : bottom);
        maxY = std::max(maxY, vertical ? top : bottom + advanceY);
    });
    if (minX == kNoExtent)
        return false;
    std::array<float, 6> box = GetExtents();
    box[0] = static_cast<float>(minX);
    box[1] = static_cast<float>(maxX);
    box[2] = static_cast<float>(minY);
    box[3] = static_cast<float>(maxY);
    box[4] = static_cast<float>(C3DTemplateEditor::kDefaultDepth);
    box[5] = static_cast<float>(C3DTemplateEditor::kDefaultDepth);
    SetExtents(box.data());
    return true;
}

void C3DTemplate::Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale,
                            bool rotation, bool translation)
{
    CPrimitive::Transform(state, frame, field, parent, scale, rotation, translation);
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return;
    if (scale && IsSizeToFit()) {
        const auto width = static_cast<float>(GetSizeToFitScaleW());
        const auto height = static_cast<float>(GetSizeToFitScaleH());
        if (IsVerticalText())
            gl->Scalef(height, width, 1.0f);
        else
            gl->Scalef(width, height, 1.0f);
    }
    // A crawl or roll drawn by its glyph nodes moves with the frames; one
    // drawn through the manager moves by the position of the unit drawn.
    if (translation) {
        if (!UseTextManager())
            ApplyScrollOffset(frame, field);
        else if (m_bUnitOffset)
            gl->Translatef(static_cast<float>(m_unitOffset[0]), static_cast<float>(m_unitOffset[1]), 0.0f);
    }
    // The template's depth offset, in coarse or fine steps, keeps it in its
    // place in the draw order against objects at the same depth.
    if (const double depth = GetDepthOffset(); depth != 0.0) {
        const double step = (m_nFlags & kDefaultDepthFlag) ? kCoarseDepthStep : kFineDepthStep;
        gl->Translatef(0.0f, 0.0f, static_cast<float>(depth * step));
    }
    if (GetStoreMatrix()) {
        float matrix[16];
        gl->GetFloatv(GL_MODELVIEW_MATRIX, matrix);
        SetStoredMatrix(matrix);
    }
}

bool C3DTemplate::Select()
{
    if (!m_bInitialised)
        ResetEffects();
    return true;
}

bool C3DTemplate::IsHeldForOutput() const
{
    const CSceneGraph* scene = GetSceneGraph();
    const orvia::ISceneOutput* output = GetFrameBuffer();
    return (scene && scene->IsRunning()) || (scene && scene->IsOnOutput()) || (output && output->IsPlaying());
}

void C3DTemplate::ReloadTextManagerForOutput()
{
    if (!UseTextManager() || !m_pTextMgr->TryLock())
        return;
    try {
        // A crawl or roll keeps its units running across the enable; any
        // other mode that has none left starts again from its text.
        const int32_t mode = m_editor.GetMode();
        if (m_pTextMgr->GetRenderUnitCount() == 0 && mode != C3DTemplateEditor::kCrawl
            && mode != C3DTemplateEditor::kRoll)
            m_pTextMgr->Load();
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "Caught exception in C3DTemplate::Enable");
    }
    m_pTextMgr->Unlock();
}

void C3DTemplate::Enable(int32_t argument)
{
    CPrimitive::Enable(argument);
    CSceneGraph* scene = GetSceneGraph();
    const bool outputCase = IsHeldForOutput() || GL(ContextTypeCurrent) == GL(ContextTypePBuf);
    if (!m_bInitialised) {
        if (!outputCase)
            ResetEffects();
        if (!m_bInitialised)
            return;
    }
    if (outputCase && m_bOutputEnabled) {
        ReloadTextManagerForOutput();
        // The rate stands while the node plays the transformation it was
        // computed from; another one gives the rate afresh.
        CNode* node = GetOwnerNode();
        const CTransformation* playing = node ? node->GetTransformation() : nullptr;
        if (playing == m_editor.GetRateTransformation()) {
            if (!UseTextManager())
                m_pTextMgr->Clear(0);
            return;
        }
        m_editor.SetRateTransformation(playing);
        m_editor.SetRateComputed(true);
        if (!UseTextManager()) {
            m_editor.SetRate(GetCurrentRate());
            m_pTextMgr->Clear(0);
        }
        return;
    }
    m_bOutputEnabled = outputCase;
    // The box over the laid-out lines; the glyph nodes of a stored scene
    // keep the places they came with, and the box is measured over them.
    if (m_text->laidOutOwnText)
        UpdateBoundingBox();
    else
        MeasureStoredGlyphs();
    UpdateRate(true, true);
    // The template that draws through its manager starts it from its text;
    // while the playout thread holds the manager the load is skipped.
    if (UseTextManager() && m_pTextMgr->TryLock()) {
        m_pTextMgr->Load();
        m_pTextMgr->Unlock();
    }
    if (scene && !scene->GetElementsStateBit0())
        m_editor.SetLastTestedFrame(-1);
    RefreshPlainText();
    // A template that draws its glyph nodes keeps no units.
    if (!UseTextManager())
        m_pTextMgr->Clear(0);
}

bool C3DTemplate::DisableForOutput()
{
    const bool held = IsHeldForOutput();
    if (!held)
        m_bOutputEnabled = false;
    return held;
}

void C3DTemplate::Disable()
{
    DisableForOutput();
}

// ---------------------------------------------------------------------------
// Drawing: the node path

namespace {

struct ChildDraw
{
    C3DTemplate* owner;
    int32_t frame;
    int32_t field;
    uint32_t flags;
};

int32_t DrawOneChild(CNode* child, void* argument)
{
    const auto* draw = static_cast<const ChildDraw*>(argument);
    const int32_t result = draw->owner->RenderChild(child, draw->frame, draw->field, draw->flags);
    // A glyph that could not draw does not stop the others.
    return result == orvia::E_INVALIDARG ? result : 0;
}

} // namespace

bool C3DTemplate::DrawContent(CAnimationState* state, const int32_t* frame, int32_t field)
{
    const int32_t at = frame ? *frame : GetCurrentFrame();
    NoteDrawForFilter(at, field);
    if (UseTextManager()) {
        RenderEdgeStage(0);
        if (IsVertexBufferMode())
            DrawBuffered(state, at, field);
        else
            m_pTextMgr->Render(at, field);
        RenderEdgeStage(1);
        return true;
    }
    CNode* node = GetOwnerNode();
    TypeOnState& typeOn = m_editor.GetTypeOnState();
    m_editor.CheckTypeOnPause(node, at, field, &typeOn, m_editor.GetRate(), false);
    if (m_editor.GetMode() == C3DTemplateEditor::kTypeOn) {
        // An idle scene that renders no fields is being edited: all the text shows.
        const CSceneGraph* scene = GetSceneGraph();
        const bool idle = scene && !scene->IsRunning() && !scene->UsesFieldRendering();
        m_editor.RevealTypeOn(node, idle ? -1 : at, idle ? -1 : field, &typeOn, m_editor.GetRate(), false);
    }
    // Glyphs that are not objects of their own draw as one text from the
    // buffer; selectable ones each through its own node.
    RenderEdgeStage(0);
    if (IsVertexBufferMode() && !m_bAnimateElements)
        DrawNodesFromBuffer(state, at, field);
    else
        DrawChildPasses(at, field);
    RenderEdgeStage(1);
    return true;
}

void C3DTemplate::RenderEdgeStage(int32_t stage)
{
    const int32_t count = GetEffectCount();
    if (count == 0)
        return;
    CSceneGraph* scene = GetSceneGraph();
    const bool reverse = scene && scene->UpdatePlayableFlag(false);
    for (int32_t i = 0; i < count; ++i) {
        orvia::IObjectEffect* effect = GetEffectAt(reverse ? count - 1 - i : i);
        auto* role = const_cast<orvia::IEdgeBorderRole*>(EdgeRoleOf(effect));
        if (!role)
            continue;
        effect->SetTarget(this);
        role->RenderStage(stage);
    }
}

int32_t C3DTemplate::RenderChildren(int32_t frame, int32_t field, uint32_t flags)
{
    const CNode* node = GetOwnerNode();
    if (!node)
        return orvia::E_POINTER;
    ChildDraw draw{this, frame, field, flags};
    ++m_drawingGlyphs;
    node->EnumChildren(&DrawOneChild, &draw);
    --m_drawingGlyphs;
    return 0;
}

int32_t C3DTemplate::RenderChild(CNode* child, int32_t frame, int32_t field, uint32_t flags)
{
    if (!child)
        return orvia::E_INVALIDARG;
    CPrimitive* primitive = child->GetPrimitive();
    auto* glyph = primitive && primitive->GetTypeId() == orvia::ptype::Character3D
        ? static_cast<CCharacterPrimitive*>(primitive)
        : nullptr;
    if (!glyph || glyph->GetVisibility() == 0.0 || glyph->IsBlankGlyph()
        || (glyph->GetMeshCount() <= 0 && !glyph->GetVertexBuffer()))
        return 0;
    CAnimationState* childState = child->GetAnimationState(frame, field);
    if (!childState)
        return orvia::E_FAIL;
    CGL* gl = GL(ContextTypeCurrent);
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    glyph->SetDrawPasses((flags & kRenderFill) != 0, (flags & kRenderOutline) != 0);
    gl->LoadName(glyph->GetPickName());
    const bool drew = glyph->DrawContent(childState, &frame, field);
    gl->LoadName(GetPickName());
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();
    return drew ? orvia::S_OK : orvia::E_FAIL;
}

// ---------------------------------------------------------------------------
// Layout

void C3DTemplate::UpdateLayout()
{
    ++m_layoutGeneration;
    if (IsSizeToFit()) {
        if (!GetJustifyClip())
            m_editor.SetOption(C3DTemplateEditor::kJustifyClip, 1);
        if (m_bSizeToFitWidth) {
            Rewrap(false);
            RefreshGlyphBuffers();
            return;
        }
    }
    RecalculateSizeToFitScale(true);
    if (m_bWordWrap) {
        m_nWrapFromLine = 0;
        WrapLines(false);
        RecalculateSizeToFitScale(true);
    }
    m_bRewrapping = m_bRewrapOuter = false;
    m_nWrapLine = -1;
    ApplySoftwareClipping();
    RefreshGlyphBuffers();
}

void C3DTemplate::RefreshGlyphBuffers()
{
    ForEachGlyph([this](CCharacterPrimitive& glyph) {
        ApplyEdgeCacheToGlyph(&glyph);
        if (!glyph.GetVertexBuffer() && !glyph.IsGeometryPending())
            glyph.AcquireVertexBuffer();
    });
    UpdateBoundingBox();
    RefreshPlainText();
}

// ---------------------------------------------------------------------------
// The hard edge

C3DTemplate::EdgeCache C3DTemplate::MakeEdgeCache(const orvia::IObjectEffect* effect) const
{
    const orvia::IEdgeBorderRole* role = EdgeRoleOf(effect);
    if (!role)
        return EdgeCache{};
    return EdgeCache{role->GetEdgeSize(), role->GetThreshold(), role->GetFixObtuseAngle(), role->GetSteps() == 0};
}

bool C3DTemplate::ApplyEdgeCacheToGlyph(CCharacterPrimitive* glyph)
{
    if (!glyph || !BoxIsFlat())
        return false;
    float z0 = 0.0f, z1 = 0.0f;
    glyph->GetBufferBox(nullptr, nullptr, nullptr, nullptr, &z0, &z1, false);
    if (z0 != z1)
        return false;
    if (!m_edgeCache.hardEdge)
        return true;
    C3DTextVBO* buffer = glyph->GetVertexBuffer();
    if (!buffer)
        return false;
    buffer->PrepareGlyph(&glyph->CharacterObject());
    glyph->BuildEdgeRing(m_edgeCache.size, 0, m_edgeCache.fixObtuse, m_edgeCache.threshold, true);
    return true;
}

void C3DTemplate::UpdateEdges(orvia::IObjectEffect* effect, uint32_t reason)
{
    if (!BoxIsFlat())
        return;
    const EdgeCache old = m_edgeCache;
    const orvia::IObjectEffect* dominant = nullptr;
    float largest = -1.0f;
    for (int32_t position = 1; position <= GetEffectCount(); ++position) {
        const orvia::IObjectEffect* candidate = GetEffectAt1(position);
        if (!IsHardEdge(candidate) || candidate == nullptr)
            continue;
        const float size = EdgeRoleOf(candidate)->GetEdgeSize();
        if (size > largest) {
            largest = size;
            dominant = candidate;
        }
    }
    m_edgeCache = dominant ? MakeEdgeCache(dominant) : EdgeCache{};
    const bool formatChange = old.fixObtuse != m_edgeCache.fixObtuse || old.threshold != m_edgeCache.threshold
        || (reason == kEdgeAdded && (!effect || effect == dominant));
    const bool geometryChange = formatChange || old.hardEdge != m_edgeCache.hardEdge
        || (m_edgeCache.hardEdge && old.size != m_edgeCache.size);
    if (!formatChange && !geometryChange) {
        ForEachGlyph([](CCharacterPrimitive& glyph) {
            if (!glyph.GetVertexBuffer() && !glyph.IsGeometryPending())
                glyph.AcquireVertexBuffer();
        });
        return;
    }
    ForEachGlyph([&](CCharacterPrimitive& glyph) {
        if (geometryChange && glyph.GetVertexBuffer())
            glyph.BuildEdgeRing(m_edgeCache.size, 0, m_edgeCache.fixObtuse, m_edgeCache.threshold, true);
    });
    if (m_bInitialised && reason != kEdgeRemoved)
        UpdateLayout();
}

bool C3DTemplate::OnEffectAdded(orvia::IObjectEffect* effect)
{
    UpdateEdges(effect, kEdgeAdded);
    return true;
}

bool C3DTemplate::OnEffectRemoved(orvia::IObjectEffect* effect)
{
    if (IsHardEdge(effect))
        UpdateEdges(nullptr, kEdgeRemoved);
    return true;
}

void C3DTemplate::RemoveEdgeEffects()
{
    for (int32_t position = GetEffectCount(); position >= 1; --position) {
        const orvia::IObjectEffect* effect = GetEffectAt1(position);
        if (effect && effect->GetKind() == orvia::IEdgeBorderRole::kEffectKind)
            RemoveEffectAt(position - 1);
    }
}

// ---------------------------------------------------------------------------
// Text model and plain texts

void C3DTemplate::ReplacePara(std::unique_ptr<CRichTextPara> para)
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    if (m_pPara && m_pPara.get() != para.get())
        UnlinkGlyphNodes(*m_pPara);
    m_pPara = std::move(para);
}

void C3DTemplate::UnlinkGlyphNodes(CRichTextPara& text)
{
    // A character keeps a pointer to its glyph: the glyphs that go with the
    // text must not be left behind in it.
    for (int32_t g = 0; g < text.GetGlyphCount(); ++g) {
        CRichTextGlyph* glyph = text.GetGlyph(g);
        if (glyph && glyph->GetNode())
            glyph->SetNode(nullptr);
    }
}

bool C3DTemplate::GetParaOption22() const
{
    return m_pPara && m_pPara->IsVertical();
}

void C3DTemplate::UpdatePlainText(const QString& text)
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    if (text != m_strText)
        m_bSpellChecked = false;
    m_strPrevText = m_strText.trimmed();
    m_strText = text;
}

void C3DTemplate::RefreshPlainText()
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    QString text = m_pPara ? m_pPara->GetText() : QString();
    text.replace(kObjectPlaceholder, QChar(' '));
    UpdatePlainText(text);
}

QString C3DTemplate::GetText() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    return m_strText.trimmed();
}

bool C3DTemplate::GetTemplateValue(orvia::ITemplateValueRole::Value& out)
{
    const QString text = GetText();
    qsizetype end = 0;
    while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
        ++end;
    out.value = text.left(end);
    out.name = GetOwnerNode() ? GetOwnerNode()->GetNodeName() : QString();
    out.isFileName = false;
    return true;
}

QString C3DTemplate::GetPreviousText() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    return m_strPrevText.trimmed();
}

void C3DTemplate::GetTemplateText(QString* text, const C3DTemplate* asking) const
{
    if (!text)
        return;
    if (asking && asking != this) {
        text->clear();
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    *text = m_pPara ? m_pPara->GetText() : QString();
    if (!m_bWordWrap || !m_pPara)
        return;
    // Laid out: the breaks of the wrap are the lines' ends.
    for (int32_t i = 0; i < m_pPara->GetCharCount() && i < text->size(); ++i) {
        const CRichTextChar* c = m_pPara->GetChar(i);
        if (c && c->GetCode() == CRichTextChar::kSoftLineBreak && !c->IsEmbeddedObject())
            (*text)[i] = QChar(CRichTextChar::kParagraphEnd);
    }
}

// ---------------------------------------------------------------------------
// Settings

void C3DTemplate::SetFlag(uint32_t mask, bool on)
{
    m_nFlags = on ? (m_nFlags | mask) : (m_nFlags & ~mask);
}

void C3DTemplate::SetFitLinks(const CWideNameList* links)
{
    if (links && !links->empty())
        m_pFitLinks = std::make_unique<CWideNameList>(*links);
    else
        m_pFitLinks.reset();
    SetFlag(kFitLinksPresent, m_pFitLinks != nullptr);
}

void C3DTemplate::SetOffset(const double* x, const double* y, const double* z)
{
    if (x)
        m_vOffset[0] = *x;
    if (y)
        m_vOffset[1] = *y;
    if (z)
        m_vOffset[2] = *z;
    m_changeOffset = {-m_vOffset[1], m_vOffset[0], m_vOffset[2]};
}

void C3DTemplate::SetSizeToFitWidth(bool on)
{
    m_bSizeToFitWidth = on ? 1 : 0;
    UpdateLayout();
}

void C3DTemplate::SetSizeToFitHeight(bool on)
{
    m_bSizeToFitHeight = on ? 1 : 0;
    UpdateLayout();
}

void C3DTemplate::SetFitScales(double width, double height)
{
    m_dFitScaleW = width;
    m_dFitScaleH = height;
    m_dFitScaleUniform = std::min(width, height);
}

void C3DTemplate::SetOverrideScale(double width, double height)
{
    m_dOverrideScaleW = width;
    m_dOverrideScaleH = height;
    m_bOverrideScale = width < 1.0 || height < 1.0;
}

double C3DTemplate::GetSizeToFitScaleW() const
{
    if (m_bOverrideScale)
        return m_dOverrideScaleW;
    if (m_bSizeToFitWidth && m_bSizeToFitHeight)
        return m_dFitScaleUniform;
    return m_dFitScaleW;
}

double C3DTemplate::GetSizeToFitScaleH() const
{
    if (m_bOverrideScale)
        return m_dOverrideScaleH;
    if (m_bSizeToFitWidth && m_bSizeToFitHeight)
        return m_dFitScaleUniform;
    return m_dFitScaleH;
}

bool C3DTemplate::IsSelectionEmpty() const
{
    ScopedReadLock guard(m_selectedNodes);
    if (!guard) {
        CLogger::Instance().Log(15, "Main", "3D template selection not read: its lock was refused");
        return true;
    }
    return m_selectedNodes.Empty();
}

bool C3DTemplate::TakeMediaFrame(int32_t frame)
{
    return m_pMovie && m_pMovie->TakeFrame(frame);
}

void C3DTemplate::OnChildNodeAdded(CNode* child)
{
    if (!m_bAnimateElements)
        return;
    if (child && child == m_text->attachingNode)
        CLockedNodeList::Insert(*m_pAddedNodes, child);
    else
        CLockedNodeList::Find(*m_pAddedNodes, child, true);
}

void C3DTemplate::OnChildNodeRemoved(CNode* child)
{
    CLockedNodeList::Remove(*m_pAddedNodes, child);
    CLockedNodeList::Remove(*m_pRemovedNodes, child);
    ScopedWriteLock guard(m_selectedNodes);
    if (!guard) {
        CLogger::Instance().Log(15, "Main", "3D template selection kept a removed node: its lock was refused");
        return;
    }
    m_selectedNodes.EraseNode(child);
}

bool C3DTemplate::SetupTextureState(bool enable)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!enable) {
        gl->Disable(GL_POLYGON_OFFSET_FILL, nullptr);
        return true;
    }
    if (GetPolygonOffset()) {
        gl->Enable(GL_POLYGON_OFFSET_FILL, nullptr);
        gl->PolygonOffset(1.0f, GetPushBack());
    }
    gl->Enable(GL_COLOR_MATERIAL, nullptr);
    return true;
}

bool C3DTemplate::GetScrollOffset(int32_t frame, int32_t field, double* x, double* y) const
{
    *x = *y = 0.0;
    const int32_t mode = m_editor.GetMode();
    const CNode* node = GetOwnerNode();
    if (!node || (mode != C3DTemplateEditor::kCrawl && mode != C3DTemplateEditor::kRoll))
        return false;
    const int32_t start = node->GetStartFrame();
    const int32_t length = node->GetEndFrame() - start;
    double t = std::clamp<double>(static_cast<double>(frame) - start, 0.0, static_cast<double>(length) + 1.0);
    // The second field of a frame stands half a frame further on, except at
    // the last frame, where the motion ends.
    if (t != length && field == 1)
        t += 0.5;
    double offset = t * m_editor.GetRate();
    if (m_editor.GetOption(C3DTemplateEditor::kReverseScroll))
        offset = -offset;
    // A crawl moves left: its X is the negated offset (0 stays 0, not -0).
    if (mode == C3DTemplateEditor::kRoll)
        *y = offset;
    else
        *x = offset == 0.0 ? 0.0 : -offset;
    return true;
}

void C3DTemplate::ApplyScrollOffset(int32_t frame, int32_t field)
{
    double x = 0.0, y = 0.0;
    const bool moving = GetScrollOffset(frame, field, &x, &y);
    if (m_nDisplayIndex != 0)
        KeepCaretInView(&x, &y);
    if (moving || m_nDisplayIndex != 0) {
        if (CGL* gl = GL(ContextTypeCurrent))
            gl->Translatef(static_cast<float>(x), static_cast<float>(y), 0.0f);
    }
    if (GetStoreMatrix())
        m_editor.SetLastScroll(x, y);
}
