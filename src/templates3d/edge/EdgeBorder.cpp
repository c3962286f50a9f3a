// C3DEdgeBorder: construction, the parameters, the attribute block and the
// effect hooks that are neither keys, record nor drawing.

#include "templates3d/edge/EdgeBorder.h"

#include "platform/egl/EglContext.h"
#include "render/TexInfo.h"
#include "render/TextureManager.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/edge/EdgeBorderGpu.h"
#include "templates3d/edge/EdgeBorderSupport.h"
#include "templates3d/template/Template3D.h"

#include <algorithm>

using namespace orvia::edge;

std::atomic<int32_t> C3DEdgeBorder::s_live{0};

namespace {

struct AttributeEntry
{
    const char* name;
    double defaultValue;
    uint32_t changeCode;
};

// The block's attributes by index; Enabled has no default.
constexpr AttributeEntry kAttributes[kAttributeCount] = {
    {"ThreeDEdgeAttribute_Color1R", 0.0, kChangeColour}, {"ThreeDEdgeAttribute_Color1G", 0.0, kChangeColour},
    {"ThreeDEdgeAttribute_Color1B", 0.0, kChangeColour}, {"ThreeDEdgeAttribute_Color1A", 1.0, kChangeColour},
    {"ThreeDEdgeAttribute_Color2R", 0.0, kChangeColour}, {"ThreeDEdgeAttribute_Color2G", 0.0, kChangeColour},
    {"ThreeDEdgeAttribute_Color2B", 0.0, kChangeColour}, {"ThreeDEdgeAttribute_Color2A", 1.0, kChangeColour},
    {"ThreeDEdgeAttribute_Color3R", 0.0, kChangeColour}, {"ThreeDEdgeAttribute_Color3G", 0.0, kChangeColour},
    {"ThreeDEdgeAttribute_Color3B", 0.0, kChangeColour}, {"ThreeDEdgeAttribute_Color3A", 1.0, kChangeColour},
    {"ThreeDEdgeAttribute_Color4R", 0.0, kChangeColour}, {"ThreeDEdgeAttribute_Color4G", 0.0, kChangeColour},
    {"ThreeDEdgeAttribute_Color4B", 0.0, kChangeColour}, {"ThreeDEdgeAttribute_Color4A", 1.0, kChangeColour},
    {"ThreeDEdgeAttribute_StdDev", 5.0, kChangeSoftness},  {"ThreeDEdgeAttribute_Strength", 1.0, kChangeStrength},
    {"ThreeDEdgeAttribute_OffsetX", 0.0, kChangeOffsetX},  {"ThreeDEdgeAttribute_OffsetY", 0.0, kChangeOffsetY},
    {"ThreeDEdgeAttribute_OffsetZ", 0.0, kChangeOffsetZ},  {"ThreeDEdgeAttribute_ScaleX", 1.0, kChangeScaleX},
    {"ThreeDEdgeAttribute_ScaleY", 1.0, kChangeScaleY},    {"ThreeDEdgeAttribute_ScaleZ", 1.0, kChangeScaleZ},
    {"ThreeDEdgeAttribute_Enabled", 0.0, kChangeEnabled},
};


} // namespace

C3DEdgeBorder::C3DEdgeBorder(CPrimitive* owner)
    : m_owner(owner), m_target(owner), m_gpu(std::make_unique<EdgeBorderGpu>())
{
    m_serial = s_live.fetch_add(1, std::memory_order_acq_rel);
}

C3DEdgeBorder::~C3DEdgeBorder()
{
    ReleaseImage();
    m_gpu->Release();
    s_live.fetch_sub(1, std::memory_order_acq_rel);
}

CNode* C3DEdgeBorder::GetOwnerNode() const
{
    return m_owner ? m_owner->GetOwnerNode() : nullptr;
}

// ---------------------------------------------------------------------------
// The attribute block

bool C3DEdgeBorder::OwnsAttribute(int32_t id) const
{
    return m_firstAttribute >= 0 && id >= m_firstAttribute && id < GetAttributeBlockEnd();
}

uint32_t C3DEdgeBorder::GetChangeCode(int32_t id) const
{
    return OwnsAttribute(id) ? kAttributes[id - m_firstAttribute].changeCode : kChangeOutside;
}

int32_t C3DEdgeBorder::GetAttributeForChange(uint32_t code) const
{
    if (m_firstAttribute < 0)
        return -1;
    for (int32_t index = 0; index < kAttributeCount; ++index) {
        if ((kAttributes[index].changeCode & code) != 0)
            return m_firstAttribute + index;
    }
    return -1;
}

bool C3DEdgeBorder::GetAttributeName(int32_t id, QString& name) const
{
    if (!OwnsAttribute(id))
        return false;
    QString text = QString::fromLatin1(kAttributes[id - m_firstAttribute].name);
    text.replace(QStringLiteral("Attribute_"), QStringLiteral(":%1 ").arg(m_serial));
    name = text;
    return true;
}

bool C3DEdgeBorder::GetAttributeDefault(int32_t id, double* value) const
{
    if (!OwnsAttribute(id) || id - m_firstAttribute == kEnabledIndex || !value)
        return false;
    *value = kAttributes[id - m_firstAttribute].defaultValue;
    return true;
}

void C3DEdgeBorder::OnAttached()
{
    if (m_firstAttribute < 0 && m_owner)
        m_firstAttribute = m_owner->GetNextEffectAttributeId(this);
}

void C3DEdgeBorder::OnEffectRemoved(orvia::IObjectEffect* removed)
{
    CNode* node = GetOwnerNode();
    if (!removed || removed == this || !node || m_firstAttribute < 0)
        return;
    const int32_t end = removed->GetAttributeBlockEnd();
    if (end > m_firstAttribute)
        return;
    // The removed block, found from its end down.
    int32_t first = end;
    while (first > kFirstBlockId && removed->OwnsAttribute(first - 1))
        --first;
    const int32_t distance = end - first;
    if (distance <= 0)
        return;
    const int32_t oldFirst = m_firstAttribute;
    m_firstAttribute -= distance;
    for (CTransformation* transformation : TransformationsOf(*node)) {
        for (int32_t id = oldFirst; id < oldFirst + kAttributeCount; ++id) {
            if (transformation->HasKeyTrack(id))
                transformation->MoveKeyTrack(id, id - distance);
        }
        node->RefreshAnimationState(*transformation);
    }
}

void C3DEdgeBorder::DeleteAttributeKeys()
{
    CNode* node = GetOwnerNode();
    if (!node || m_firstAttribute < 0)
        return;
    for (CTransformation* transformation : TransformationsOf(*node)) {
        for (int32_t id = m_firstAttribute; id < GetAttributeBlockEnd(); ++id) {
            if (transformation->HasKeyTrack(id))
                node->RemoveAttributeKeys(id, transformation);
        }
    }
}

void C3DEdgeBorder::CollectTextures(std::vector<QString>& files) const
{
    if (!m_imageEnabled || m_imageName.isEmpty())
        return;
    const QString key = CTextureManager::MakeKey(m_imageName, m_textureFlags);
    if (std::find(files.begin(), files.end(), key) == files.end())
        files.push_back(key);
}

// ---------------------------------------------------------------------------
// Parameters

void C3DEdgeBorder::SetSteps(int32_t steps)
{
    const bool switches = (m_steps == 0 && steps > 0) || (m_steps > 0 && steps == 0);
    m_steps = steps;
    if (!switches)
        return;
    m_gpu->ResetForModeSwitch();
    if (orvia::EglContext::Current())
        CreateRenderTarget(true);
    else
        m_gpu->Release(); // remade for the new mode at the next draw
}

bool C3DEdgeBorder::SetSizeIndex(int32_t index)
{
    m_sizeIndex = index;
    m_textureWidth = TargetSizeOf(index);
    m_textureHeight = m_textureWidth;
    return orvia::EglContext::Current() ? CreateRenderTarget(false) : m_gpu->target != nullptr;
}

void C3DEdgeBorder::SetApplyTexture(bool apply)
{
    m_options = static_cast<uint16_t>(apply ? (m_options | kApplyTexture) : (m_options & ~kApplyTexture));
}

void C3DEdgeBorder::SetCornerColour(int32_t corner, const CornerColour& colour)
{
    SetCornerColour(corner, static_cast<float>((colour.packed & 0xFF) * kByteScale),
                    static_cast<float>(((colour.packed >> 8) & 0xFF) * kByteScale),
                    static_cast<float>(((colour.packed >> 16) & 0xFF) * kByteScale),
                    static_cast<float>(colour.alpha * kByteScale));
}

void C3DEdgeBorder::SetCornerColour(int32_t corner, float r, float g, float b, float a)
{
    if (corner < 0 || corner > 3)
        return;
    m_red[corner] = r;
    m_green[corner] = g;
    m_blue[corner] = b;
    m_alpha[corner] = a;
}

void C3DEdgeBorder::SetAllColours(uint32_t packed)
{
    for (int32_t corner = 0; corner < 4; ++corner) {
        m_red[corner] = static_cast<float>((packed & 0xFF) * kByteScale);
        m_green[corner] = static_cast<float>(((packed >> 8) & 0xFF) * kByteScale);
        m_blue[corner] = static_cast<float>(((packed >> 16) & 0xFF) * kByteScale);
    }
}

std::array<float, 4> C3DEdgeBorder::GetCornerColour(int32_t corner) const
{
    const int32_t k = std::clamp(corner, 0, 3);
    return {m_red[k], m_green[k], m_blue[k], m_alpha[k]};
}

CornerColour C3DEdgeBorder::GetPackedCorner(int32_t corner) const
{
    const std::array<float, 4> colour = GetCornerColour(corner);
    auto byte = [](float value) { return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f) & 0xFF; };
    return {byte(colour[0]) | (byte(colour[1]) << 8) | (byte(colour[2]) << 16), static_cast<int32_t>(byte(colour[3]))};
}

std::array<float, 16> C3DEdgeBorder::GetColourValues() const
{
    std::array<float, 16> values{};
    for (int32_t k = 0; k < 4; ++k) {
        values[k] = m_red[k];
        values[4 + k] = m_green[k];
        values[8 + k] = m_blue[k];
        values[12 + k] = m_alpha[k];
    }
    return values;
}

void C3DEdgeBorder::CopyFrom(const C3DEdgeBorder& other, bool writeKeys)
{
    SetSteps(other.m_steps);
    m_red = other.m_red;
    m_green = other.m_green;
    m_blue = other.m_blue;
    m_alpha = other.m_alpha;
    m_strength = other.m_strength;
    if (writeKeys)
        SetKeys(kAllGroups, -1);
}

// ---------------------------------------------------------------------------
// The image

void C3DEdgeBorder::ReleaseImage()
{
    if (m_imageTexture != 0 && !m_imageName.isEmpty())
        orvia::ServiceOrDefault<CTextureManager>().Release(m_imageName, 0);
    m_imageTexture = 0;
    m_imageEnabled = false;
    m_imageName.clear();
}

void C3DEdgeBorder::TakeImageTexture()
{
    TexData record;
    if (m_imageName.isEmpty() || !orvia::ServiceOrDefault<CTextureManager>().RetrieveTexture(&record, m_imageName, 0)) {
        m_imageEnabled = false;
        return;
    }
    m_imageTexture = record.TextureName();
    m_imageEnabled = true;
}

bool C3DEdgeBorder::SetImage(const QString& name)
{
    if (m_imageTexture != 0 && !m_imageName.isEmpty()) {
        if (name.compare(m_imageName, Qt::CaseInsensitive) == 0) {
            m_imageEnabled = true;
            return true;
        }
        ReleaseImage();
    }
    if (name.isEmpty())
        return m_imageEnabled;
    m_imageName = name;
    TakeImageTexture();
    const uint32_t oldFlags = m_textureFlags;
    TexInfo info;
    if (m_imageEnabled && orvia::ServiceOrDefault<CTextureManager>().GetTexInfoDefault(&info, m_imageName, 0))
        m_textureFlags = info.nFlags;
    if (m_steps == 0 && ((oldFlags ^ m_textureFlags) & kFlipImage) != 0)
        m_gpu->builtStrength = -1.0f; // the buffer walk rebuilds
    return m_imageEnabled;
}

// ---------------------------------------------------------------------------
// Hooks

void C3DEdgeBorder::ReleaseResources()
{
    m_gpu->Release();
}

void C3DEdgeBorder::InitializeAfterLoad()
{
    m_initializePending = orvia::EglContext::Current() == nullptr;
    if (!m_initializePending)
        InitShaders();
    else if (m_imageEnabled)
        TakeImageTexture();
}

bool C3DEdgeBorder::InitializeForUse()
{
    if (orvia::EglContext::Current())
        return InitShaders();
    InitializeAfterLoad();
    return true;
}

void C3DEdgeBorder::EnsureInitialized()
{
    if (m_initializePending && orvia::EglContext::Current()) {
        m_initializePending = false;
        InitShaders();
    }
}

void C3DEdgeBorder::UpdateFromAnimation()
{
    const int32_t frame = m_target ? m_target->GetCurrentFrame() : 0;
    LoadParameters(frame);
}
