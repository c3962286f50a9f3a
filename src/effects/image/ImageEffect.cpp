#include "effects/image/ImageEffect.h"

#include "effects/image/ImageEffectProgress.h"

#include "effects/image/AssembleEffect.h"
#include "effects/image/BulgeEffect.h"
#include "effects/image/CrumbleEffect.h"
#include "effects/image/CurtainEffect.h"
#include "effects/image/DetonateEffect.h"
#include "effects/image/ExplosionEffect.h"
#include "effects/image/FlagEffect.h"
#include "effects/image/FlipboardEffect.h"
#include "effects/image/FocusEffect.h"
#include "effects/image/GlobeEffect.h"
#include "effects/image/LeafEffect.h"
#include "effects/image/MatrixEffect.h"
#include "effects/image/RippleEffect.h"
#include "effects/image/RollPageEffect.h"
#include "effects/image/SlideEffect.h"
#include "effects/image/StaticEffect.h"
#include "effects/image/TurnPageEffect.h"
#include "effects/image/VenetianEffect.h"
#include "effects/image/WipePageEffect.h"
#include "effects/image/ZoomEffect.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/archive/Archive.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Interpolation.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"

#include <array>
#include <exception>
#include <typeinfo>

namespace orvia {

namespace {

constexpr double kPercentScale = 0.01;
constexpr double kFull = 100.0;
// The flag word SetKeyFrame is given for the effect's keys.
constexpr uint32_t kEffectKeyFlags = 1;

struct KindRow
{
    int32_t kind;
    const char* name;
    int32_t identifier;
};

constexpr std::array<KindRow, 20> kKinds = {{
    {1, "Static", -1},       {2, "Explosion", 33453}, {3, "Leaf", 33457},      {4, "Matrix", 33452},
    {5, "Ripple", 33454},    {6, "Page Roll", 33459}, {7, "Page Turn", 33455}, {8, "Venetian", 33456},
    {9, "Zoom", 33462},      {10, "Focus", 33463},    {11, "Slide", 33464},    {12, "Curtain", 33468},
    {13, "Page Wipe", 33516}, {14, "Globe", 41023},   {15, "Crumble", 41028},  {16, "Flipboard", 41029},
    {17, "Assemble", 41030}, {18, "Detonate", 41031}, {19, "Flag", 41032},     {21, "Bulge", 41057},
}};

const KindRow* FindKind(int32_t kind)
{
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

// The key codes of the two keys from the ease type: an ease in (3) eases
// into the last key, an ease in and out (5) starts with code 6; any other
// type is the first key's code.
void KeyCodes(int32_t ease, int32_t* first, int32_t* last)
{
    if (ease == 3) {
        *first = 0;
        *last = 3;
    } else if (ease == 5) {
        *first = 6;
        *last = 0;
    } else {
        *first = ease;
        *last = 0;
    }
}

} // namespace

std::unique_ptr<CImageEffect> CImageEffect::CreateEffect(int32_t kind)
{
    switch (kind) {
    case CStaticEffect::kKind: return std::make_unique<CStaticEffect>();
    case CRollPageEffect::kKind: return std::make_unique<CRollPageEffect>();
    case CTurnPageEffect::kKind: return std::make_unique<CTurnPageEffect>();
    case CVenetianEffect::kKind: return std::make_unique<CVenetianEffect>();
    case CZoomEffect::kKind: return std::make_unique<CZoomEffect>();
    case CSlideEffect::kKind: return std::make_unique<CSlideEffect>();
    case CWipePageEffect::kKind: return std::make_unique<CWipePageEffect>();
    case CAssembleEffect::kKind: return std::make_unique<CAssembleEffect>();
    case CBulgeEffect::kKind: return std::make_unique<CBulgeEffect>();
    case CCrumbleEffect::kKind: return std::make_unique<CCrumbleEffect>();
    case CCurtainEffect::kKind: return std::make_unique<CCurtainEffect>();
    case CDetonateEffect::kKind: return std::make_unique<CDetonateEffect>();
    case CExplosionEffect::kKind: return std::make_unique<CExplosionEffect>();
    case CFlagEffect::kKind: return std::make_unique<CFlagEffect>();
    case CFlipboardEffect::kKind: return std::make_unique<CFlipboardEffect>();
    case CFocusEffect::kKind: return std::make_unique<CFocusEffect>();
    case CGlobeEffect::kKind: return std::make_unique<CGlobeEffect>();
    case CLeafEffect::kKind: return std::make_unique<CLeafEffect>();
    case CMatrixEffect::kKind: return std::make_unique<CMatrixEffect>();
    case CRippleEffect::kKind: return std::make_unique<CRippleEffect>();
    default: return nullptr;
    }
}

QString CImageEffect::GetKindName(int32_t kind)
{
    const KindRow* row = FindKind(kind);
    return row ? QString::fromLatin1(row->name) : QStringLiteral("None");
}

int32_t CImageEffect::GetKindIdentifier(int32_t kind)
{
    const KindRow* row = FindKind(kind);
    return row ? row->identifier : -1;
}

int32_t CImageEffect::FieldIndex(int32_t frame, int32_t field)
{
    const int32_t index = frame * 2 + field % 2;
    return index < 0 ? 0 : index;
}

CImageEffect::CImageEffect(int32_t kind, std::unique_ptr<CEffectParams2D> params, bool invertPercent)
    : m_kind(kind), m_params(std::move(params)), m_invertPercent(invertPercent)
{
}

CImageEffect::~CImageEffect()
{
    DeleteLists();
    if (m_owner) {
        CPrimitive* holder = m_owner->GetTextureOwner();
        if (holder && holder->GetAttachedImageEffect() == this)
            holder->ClearAttachedImageEffect();
    }
}

void CImageEffect::DeleteLists()
{
    if (!m_lists.empty() && EglContext::Current()) {
        for (const auto& [index, list] : m_lists)
            if (list != 0)
                glDeleteLists(list, 1);
    } else if (!m_lists.empty()) {
        CLogger::Instance().Log(3, "Effects", "%zu prepared fields of a %s effect left without a GL context",
                                m_lists.size(), qPrintable(GetKindName(m_kind)));
    }
    m_lists.clear();
}

uint32_t CImageEffect::ListAt(int32_t index) const
{
    const auto found = m_lists.find(index);
    return found == m_lists.end() ? 0u : found->second;
}

void CImageEffect::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_kind << m_reserved;
    } else {
        int32_t version = 0;
        ar >> version;
        if (version >= 2) {
            int32_t kind = 0;
            ar >> kind; // the image chose the class by the kind it stored before the record
            if (kind != m_kind)
                CLogger::Instance().Log(3, "Effects", "An effect record of kind %d read as a %s effect", kind,
                                        qPrintable(GetKindName(m_kind)));
        }
        if (version >= 3)
            ar >> m_reserved;
        m_dirty = true;
    }
    m_params->Serialize(ar);
}

void CImageEffect::ReplaceParams(const CEffectParams2D& params)
{
    const CEffectParams2D& own = *m_params;
    if (typeid(params) != typeid(own))
        return;
    m_params = params.Clone();
    Reset();
}

void CImageEffect::SetPrimitive(CPrimitive* primitive)
{
    SetOwner(primitive);
}

void CImageEffect::SetOwner(CPrimitive* owner)
{
    if (m_owner && m_owner != owner) {
        CPrimitive* holder = m_owner->GetTextureOwner();
        if (holder && holder->GetAttachedImageEffect() == this)
            holder->ClearAttachedImageEffect();
    }
    m_owner = owner;
    if (owner) {
        CPrimitive* holder = owner->GetTextureOwner();
        if (holder && holder->GetAttachedImageEffect() != this)
            owner->SetAttachedImageEffect(this);
    }
    Reset();
}

void CImageEffect::Reset()
{
    DeleteLists();
    m_dirty = true;
}

C2DObjectPrimitive* CImageEffect::GetImage() const
{
    return dynamic_cast<C2DObjectPrimitive*>(m_owner);
}

bool CImageEffect::GetImageInfo(ImageInfo* info) const
{
    *info = ImageInfo{};
    C2DObjectPrimitive* image = GetImage();
    if (!image || !image->GetOwnerNode())
        return false;
    uint32_t texture = 0;
    image->GetTextureId(&texture);
    info->texture = texture;
    info->width = image->GetDisplayWidth();
    info->height = image->GetQuadHeight();
    if (!image->GetTextureExtent(&info->texS, &info->texT)) {
        info->texS = 1.0;
        info->texT = 1.0;
    }
    return texture != 0;
}

double CImageEffect::GetPercent(int32_t startFieldIndex, int32_t fieldIndex) const
{
    return GetFieldAttribute(startFieldIndex, fieldIndex, attr::EffectPct) * kPercentScale;
}

double CImageEffect::GetFieldAttribute(int32_t startFieldIndex, int32_t fieldIndex, int32_t attribute) const
{
    CNode* node = m_owner ? m_owner->GetOwnerNode() : nullptr;
    if (!node)
        return 0.0;
    const int32_t relative = (fieldIndex - startFieldIndex) / 2;
    const int32_t fieldCode = 2 - fieldIndex % 2;
    CAnimationState state(node);
    node->EvaluateAnimationState(relative, fieldCode, &state, nullptr, false);
    return state.GetAttribute(attribute, true);
}

bool CImageEffect::Build()
{
    ImageInfo info;
    CNode* node = m_owner ? m_owner->GetOwnerNode() : nullptr;
    if (!node || !GetImageInfo(&info) || !EglContext::Current())
        return false;
    DeleteLists();
    const int32_t first = 2 * node->GetStartFrame();
    const int32_t last = 2 * node->GetEndFrame() + 1;
    if (!PrepareLayout(info, first, last))
        return false;
    BeginBuild(first, last);
    CImageEffectProgress progress(last - first, QString::fromStdString(node->GetName()));
    const bool down = BuildsDownwards();
    for (int32_t n = 0; n <= last - first; ++n) {
        progress.Step(n);
        const int32_t index = down ? last - n : first + n;
        const GLuint list = glGenLists(1);
        if (list == 0)
            break;
        glNewList(list, GL_COMPILE);
        BuildField(index, GetPercent(first, index), info);
        glEndList();
        m_lists[index] = list;
    }
    EndBuild();
    m_dirty = false;
    return true;
}

void CImageEffect::Enable(CAnimationState* state, bool rebuild)
{
    (void)state;
    (void)rebuild; // the effect keeps its own dirty flag
    Refresh();
}

bool CImageEffect::Refresh()
{
    // Never while the image's output plays the scene: an output on air does
    // not stall on a rebuild; the fields are prepared when it stops.
    // Nor while a settings dialog configures the effect: its draws prepare
    // the fields the dialog's changes left stale.
    CNode* node = m_owner ? m_owner->GetOwnerNode() : nullptr;
    if (!m_dirty || !node || m_configuring)
        return true;
    const ISceneOutput* output = m_owner->GetFrameBuffer();
    const CSceneGraph* scene = m_owner->GetSceneGraph();
    if (output && scene && output->IsAnimating(*scene))
        return true;
    Build();
    return true;
}

int32_t CImageEffect::ListIndexFor(int32_t frame, int32_t field) const
{
    CNode* node = m_owner ? m_owner->GetOwnerNode() : nullptr;
    if (!node)
        return -1;
    const int32_t start = node->GetStartFrame();
    const int32_t end = node->GetEndFrame();
    const int32_t index = FieldIndex(frame, field);
    if (m_params->m_bReversed && CanReverseByFrames() && m_params->m_nStartFrame <= frame &&
        frame <= m_params->m_nEndFrame)
        return 2 * (start + end) + 1 - index;
    return index;
}

bool CImageEffect::Render(CAnimationState* state, const int32_t* frame, int32_t field)
{
    C2DObjectPrimitive* image = GetImage();
    CNode* node = image ? image->GetOwnerNode() : nullptr;
    if (!node)
        return false;
    const int32_t start = node->GetStartFrame();
    const int32_t end = node->GetEndFrame();
    int32_t at = frame ? *frame : start;
    if (const CTransformation* transformation = node->GetActiveTransformation()) {
        if (at < start && transformation->GetHoldFirst())
            at = start;
        if (at > end && transformation->GetHoldLast())
            at = end;
    }
    image->SetGLRenderState(4, state);
    image->Transform(state, at - start, field, true, true, true, true);
    if (image->GetDisplayWidth() <= 0.0 || image->GetQuadHeight() <= 0.0)
        return true;
    // The first draw that finds the effect stale prepares its fields.
    if (m_dirty)
        Build();
    const uint32_t list = ListAt(ListIndexFor(at, field));
    if (list == 0)
        return true;
    try {
        image->BindTexture();
        glCallList(list);
    } catch (const std::exception& e) {
        // Drawing runs on playout threads: the failure is logged once,
        // never shown in a window from here.
        if (!m_drawFailureLogged)
            CLogger::Instance().Log(7, "Effects", "A %s effect could not draw: %s", qPrintable(GetKindName(m_kind)),
                                    e.what());
        m_drawFailureLogged = true;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    return true;
}

bool CImageEffect::ApplyKeys(int32_t atFrame)
{
    CNode* node = m_owner ? m_owner->GetOwnerNode() : nullptr;
    if (!node)
        return false;
    const int32_t nodeStart = node->GetStartFrame();
    const int32_t shift = m_lastNodeStart < 0 ? 0 : nodeStart - m_lastNodeStart;
    const bool descending = m_invertPercent ? !m_params->m_bReversed : m_params->m_bReversed;
    const int32_t length = GetLength();
    if (atFrame >= 0)
        m_params->m_nStartFrame = atFrame;
    // The effect moves with its node, its start as well as its end, so that
    // its length stays.
    m_params->m_nStartFrame += shift;
    m_params->m_nEndFrame = m_params->m_nStartFrame + length;
    const int32_t start = m_params->m_nStartFrame;
    const int32_t end = m_params->m_nEndFrame;
    if (end > node->GetEndFrame())
        node->SetEndFrame(end, true, true);
    int32_t firstCode = 0;
    int32_t lastCode = 0;
    KeyCodes(m_params->m_nEaseType, &firstCode, &lastCode);
    const double first = descending ? kFull : 0.0;
    const double last = descending ? 0.0 : kFull;
    const int32_t easeTime = m_params->m_nEaseTime;
    auto key = [&](int32_t attribute, int32_t frame, double value, int32_t code) {
        node->SetKeyFrame(attribute, frame, value, code, kEffectKeyFlags, nullptr, true);
        if (IsTangentInterpolation(code))
            node->SetKeyParams(frame, attribute, easeTime, -1, false, nullptr);
    };
    node->RemoveAttributeKeys(attr::EffectPct, nullptr);
    node->SetKeyFrame(attr::EffectPct, nodeStart, first, firstCode, kEffectKeyFlags, nullptr, true);
    key(attr::EffectPct, start, first, firstCode);
    key(attr::EffectPct, end, last, lastCode);
    node->DeleteKey(attr::Transparency, start, nullptr);
    node->DeleteKey(attr::Transparency, end, nullptr);
    if (m_params->m_bFade) {
        key(attr::Transparency, start, first, firstCode);
        key(attr::Transparency, end, last, lastCode);
    }
    node->UpdateStaticFlag();
    m_lastNodeStart = nodeStart;
    m_dirty = true;
    return true;
}

} // namespace orvia
