#include "objects2d/2DObjectPrimitive.h"

#include "scene/primitive/TextureProperties.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/TexFilter.h"
#include "objects2d/DdsReader.h"
#include "objects2d/ImageWords.h"
#include "objects2d/ports/ImageHost.h"
#include "platform/dispatch/Variant.h"
#include "platform/codepages/CodePage.h"
#include "render/PixelBlock.h"
#include "render/TextureManager.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <QFileInfo>

#include <cmath>

namespace attr = orvia::attr;
using orvia::Variant;

namespace {

const QString kPathAndFile = QStringLiteral("_Path And File");
const QString kPixelAspect = QStringLiteral("Pixel Aspect");
const QString kAlphaTrim = QStringLiteral("Alpha Trim");
const QString kBorderWidth = QStringLiteral("Border Width");

// A COLORREF (0x00BBGGRR) of three 0..1 multipliers, fractions dropped.
double PackTint(const std::array<float, 3>& tint)
{
    const auto byte = [](float value) { return static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFF; };
    return static_cast<double>(byte(tint[0]) | (byte(tint[1]) << 8) | (byte(tint[2]) << 16));
}

// A stored number as a double (VT_R8 conversion in the C locale).
bool VariantToDouble(const Variant& value, double* out)
{
    switch (value.Type()) {
    case orvia::VT_EMPTY:
        return false;
    case orvia::VT_BSTR: {
        bool ok = false;
        const double number = value.String().trimmed().toDouble(&ok);
        if (ok)
            *out = number;
        return ok;
    }
    case orvia::VT_R4:
    case orvia::VT_R8:
        *out = value.Real();
        return true;
    default:
        *out = static_cast<double>(value.Int64());
        return true;
    }
}

// Texture-float slots of the numbered properties 16 to 20 and 45 to 47.
int TexFloatSlot(int32_t id)
{
    switch (id) {
    case C2DObjectPrimitive::kPropTexXScale: return 0;
    case C2DObjectPrimitive::kPropTexYScale: return 1;
    case C2DObjectPrimitive::kPropTex1XPos: return 2;
    case C2DObjectPrimitive::kPropTex1YPos: return 3;
    case C2DObjectPrimitive::kPropTexRot: return 4;
    case C2DObjectPrimitive::kPropTexFloat45: return 5;
    case C2DObjectPrimitive::kPropTexFloat46: return 6;
    case C2DObjectPrimitive::kPropTexFloat47: return 7;
    default: return -1;
    }
}

} // namespace

C2DObjectPrimitive::C2DObjectPrimitive() : CPrimitive(false), C2DTextImage(nullptr)
{
    SetTypeId(orvia::ptype::Image2D);
    SetFlagsWord(GetFlags() | 0x7);
    // A picture shows its own colours: no lighting, no material.
    SetLighting(false);

    // The starting pixel aspect: 1.0 on the first output channel; otherwise
    // the canvas's, where a canvas of square pixels gives 0.9.
    double aspect = 1.0;
    if (orvia::ImageHostChannel() != 1) {
        aspect = orvia::ImageHostPixelAspect();
        if (aspect == 1.0 && GetPixelAspect() == 1.0)
            aspect = 0.9;
    }
    SetPixelAspect(aspect);
    m_dQuadWidth = 0.0;
    m_dQuadHeight = 0.0;
    m_bRebuild = true;
}

C2DObjectPrimitive::~C2DObjectPrimitive()
{
    try {
        ReleaseImage(true, true);
    } catch (...) {
    }
    delete m_pClone;
}

// ---------------------------------------------------------------------------
// Named properties

bool C2DObjectPrimitive::GetNamedValue(const QString& name, Variant* value) const
{
    const auto it = m_namedProperties.find(name);
    if (it == m_namedProperties.end())
        return false;
    if (value)
        *value = it->second;
    return true;
}

void C2DObjectPrimitive::SetNamedValue(const QString& name, const Variant& value)
{
    m_namedProperties[name] = value;
}

bool C2DObjectPrimitive::GetInternalProperty(const QString& name, Variant* value, int32_t index)
{
    if (CPrimitive::GetInternalProperty(name, value, index))
        return true;
    return GetNamedValue(name, value);
}

bool C2DObjectPrimitive::SetInternalProperty(const QString& name, const Variant& value, int32_t index)
{
    CPrimitive::SetInternalProperty(name, value, index);
    SetNamedValue(name, value);
    return true;
}

bool C2DObjectPrimitive::RemoveInternalProperty(const QString& name, int32_t index)
{
    CPrimitive::RemoveInternalProperty(name, index);
    return m_namedProperties.erase(name) != 0;
}

double C2DObjectPrimitive::GetPixelAspect() const
{
    Variant value;
    double aspect = 1.0;
    if (GetNamedValue(kPixelAspect, &value) && VariantToDouble(value, &aspect) && std::isfinite(aspect) &&
        aspect > 0.0)
        return aspect;
    return 1.0;
}

void C2DObjectPrimitive::SetPixelAspect(double aspect)
{
    const double old = GetPixelAspect();
    SetNamedValue(kPixelAspect, Variant::FromR8(aspect));
    if (aspect == old && m_dPixelAspect == old) {
        m_dPixelAspect = aspect;
        return;
    }
    m_dQuadWidth = 0.0;
    m_dQuadHeight = 0.0;
    SetRebuildFlag(true);
    m_dPixelAspect = aspect;
}

double C2DObjectPrimitive::GetAlphaTrim() const
{
    Variant value;
    double trim = 0.05;
    if (GetNamedValue(kAlphaTrim, &value) && VariantToDouble(value, &trim))
        return trim;
    return 0.05;
}

void C2DObjectPrimitive::SetAlphaTrim(double trim)
{
    const double old = GetAlphaTrim();
    SetNamedValue(kAlphaTrim, Variant::FromR8(trim));
    if (trim != old)
        SetRebuildFlag(true);
}

double C2DObjectPrimitive::GetBorderWidth() const
{
    Variant value;
    double width = 1.0;
    if (GetNamedValue(kBorderWidth, &value) && VariantToDouble(value, &width))
        return width;
    return 1.0;
}

bool C2DObjectPrimitive::GetTemplateValue(orvia::ITemplateValueRole::Value& out)
{
    out.value = GetPathAndFile();
    out.name = GetObjectName();
    out.isFileName = true;
    return true;
}

QString C2DObjectPrimitive::GetPathAndFile() const
{
    Variant value;
    if (GetNamedValue(kPathAndFile, &value) && value.Type() == orvia::VT_BSTR)
        return value.String();
    return m_strPath;
}

void C2DObjectPrimitive::SetPathAndFile(const QString& path)
{
    if (m_strFirstPath.isEmpty() && !path.isEmpty())
        m_strFirstPath = path;
    SetNamedValue(kPathAndFile, Variant::FromString(path));
}

void C2DObjectPrimitive::SetRebuildFlag(bool rebuild)
{
    m_bRebuild = rebuild;
}

void C2DObjectPrimitive::SetAlphaTrimObject(bool on)
{
    if (on != m_bAlphaTrimObject)
        m_bRebuild = true;
    m_bAlphaTrimObject = on;
}

void C2DObjectPrimitive::SetSoftMask(bool on)
{
    if (on != m_bSoftMask)
        m_bRebuild = true;
    m_bSoftMask = on;
}

// ---------------------------------------------------------------------------
// Option words

uint32_t C2DObjectPrimitive::GetOptionBits() const
{
    uint32_t bits = 0;
    if (CPrimitive::IsMaskObject())
        bits |= orvia::kImageOptionMask;
    if (m_bOptionBit1)
        bits |= orvia::kImageOptionBit1;
    if (m_bAlphaTrimObject)
        bits |= orvia::kImageOptionAlphaTrim;
    if (m_bSoftMask)
        bits |= orvia::kImageOptionSoftMask;
    if (m_bNonPow2)
        bits |= orvia::kImageOptionNonPow2;
    if (m_bAnimatedColour)
        bits |= orvia::kImageOptionAnimatedColour;
    if (m_bPixelAlign)
        bits |= orvia::kImageOptionPixelAlign;
    return bits;
}

void C2DObjectPrimitive::SetOptionBits(uint32_t bits)
{
    SetMaskObject((bits & orvia::kImageOptionMask) != 0);
    m_bOptionBit1 = (bits & orvia::kImageOptionBit1) != 0;
    m_bAlphaTrimObject = (bits & orvia::kImageOptionAlphaTrim) != 0;
    m_bSoftMask = (bits & orvia::kImageOptionSoftMask) != 0;
    m_bNonPow2 = (bits & orvia::kImageOptionNonPow2) != 0;
    m_bAnimatedColour = (bits & orvia::kImageOptionAnimatedColour) != 0;
    m_bPixelAlign = (bits & orvia::kImageOptionPixelAlign) != 0;
    m_bAlphaBorderAbsent = !m_bAlphaBorder;
}

uint32_t C2DObjectPrimitive::GetStorageBits() const
{
    uint32_t bits = 0;
    if (m_nEmbedded & 1)
        bits |= orvia::kImageStorageEmbedded;
    if (m_bCompressed)
        bits |= orvia::kImageStorageCompressed;
    if (m_bAlphaBorderOff)
        bits |= orvia::kImageStorageAlphaBorderOff;
    return bits;
}

void C2DObjectPrimitive::SetStorageBits(uint32_t bits)
{
    m_nEmbedded = (bits & orvia::kImageStorageEmbedded) ? 1 : 0;
    m_bCompressed = (bits & orvia::kImageStorageCompressed) != 0;
    m_bAlphaBorderOff = (bits & orvia::kImageStorageAlphaBorderOff) != 0;
}

bool C2DObjectPrimitive::NeedsRowFlip() const
{
    if (m_pEffect && GetSourceKind() == 3)
        return false;
    return m_bFlipRows;
}

uint64_t C2DObjectPrimitive::GetMemorySize() const
{
    const uint64_t pixels = uint64_t(std::max(m_nWidth, 0)) * uint64_t(std::max(m_nHeight, 0)) *
                            uint64_t(std::max(m_nBytesPerPixel, 0));
    uint64_t size = pixels + 1148;
    if (m_pSavedPixels)
        size += pixels + 12;
    size += m_strPathA.size() + 4;
    size += m_strName.size() + 12;
    return size;
}

double C2DObjectPrimitive::GetDisplayWidth() const
{
    if (GetTypeId() == orvia::ptype::MultiFXPage)
        return m_dQuadWidth;
    return m_dQuadWidth * GetPixelAspect();
}

int32_t C2DObjectPrimitive::GetPixelState()
{
    if (m_nPixelState == -1)
        m_nPixelState = 1;
    return m_nPixelState;
}

bool C2DObjectPrimitive::GetTextureExtent(double* u, double* v) const
{
    if (u)
        *u = m_dTexU;
    if (v)
        *v = m_dTexV;
    return true;
}

bool C2DObjectPrimitive::GetTextureLayout(double* pixelAspect, double* usedWidth, double* usedHeight) const
{
    if (!pixelAspect || !usedWidth || !usedHeight)
        return false;
    *pixelAspect = GetPixelAspect();
    return GetTextureExtent(usedWidth, usedHeight);
}

bool C2DObjectPrimitive::GetTextureId(uint32_t* texture)
{
    if (texture)
        *texture = TextureNameInUse();
    return true;
}

uint32_t C2DObjectPrimitive::TextureNameInUse() const
{
    if (m_objectTexture != 0)
        return m_objectTexture;
    return m_pTexId ? *m_pTexId : m_nTexId;
}

// ---------------------------------------------------------------------------
// Object-texture source

void C2DObjectPrimitive::SetObjectTextureSource(const QString& node, int32_t width, int32_t height)
{
    m_objectTextureSource = node;
    m_objectTexture = 0;
    if (node.isEmpty() || width < 1 || height < 1) {
        m_objectTextureSource.clear();
        m_objectTextureSize = {0, 0};
        return;
    }
    m_objectTextureSize = {width, height};
    // The image is as large as the picture it shows.
    m_nOrigWidth = width;
    m_nOrigHeight = height;
    m_dQuadWidth = 0.0;
    m_dQuadHeight = 0.0;
    UpdateGeometry();
}

bool C2DObjectPrimitive::GetSurfaceInt(int32_t property, int32_t surface, int32_t channel, int32_t* value)
{
    if (property == orvia::texprop::kSourceKind && surface == 1 && channel == 0 && !m_objectTextureSource.isEmpty()) {
        *value = orvia::texprop::kNodeSnapshot;
        return true;
    }
    return CPrimitive::GetSurfaceInt(property, surface, channel, value);
}

int32_t C2DObjectPrimitive::GetSurfaceIntValue(int32_t property, int32_t surface, int32_t channel)
{
    // The scene finds the image that shows a node (a window drawn into it
    // places itself by that image) through this form of the question.
    if (property == orvia::texprop::kSourceKind && surface == 1 && channel == 0 && !m_objectTextureSource.isEmpty())
        return orvia::texprop::kNodeSnapshot;
    return CPrimitive::GetSurfaceIntValue(property, surface, channel);
}

bool C2DObjectPrimitive::GetSurfaceString(int32_t property, int32_t surface, int32_t channel, std::string* value)
{
    if (property == orvia::texprop::kSourceName && surface == 1 && channel == 0 && !m_objectTextureSource.isEmpty()) {
        *value = m_objectTextureSource.toStdString();
        return true;
    }
    return CPrimitive::GetSurfaceString(property, surface, channel, value);
}

bool C2DObjectPrimitive::GetObjectTextureSize(int32_t surface, int32_t layer, int32_t* width, int32_t* height) const
{
    if (surface != 1 || layer != 0 || m_objectTextureSource.isEmpty())
        return false;
    *width = m_objectTextureSize[0];
    *height = m_objectTextureSize[1];
    return true;
}

void C2DObjectPrimitive::ApplyObjectTexture(int32_t surface, int32_t layer, uint32_t texture)
{
    if (surface == 1 && layer == 0 && !m_objectTextureSource.isEmpty())
        m_objectTexture = texture;
}

uint32_t C2DObjectPrimitive::GetObjectTexture(int32_t surface, int32_t layer) const
{
    return surface == 1 && layer == 0 ? m_objectTexture : 0;
}

int32_t C2DObjectPrimitive::ResetViewport()
{
    if (m_nFitMode == -1 || m_nFitMode == 3)
        return m_nFitMode;
    m_rcViewport = {0, 0, 0, 0};
    return 0;
}

void C2DObjectPrimitive::SetImageEffect(std::unique_ptr<orvia::IImageEffect> effect)
{
    m_pEffect = std::move(effect);
    if (m_pEffect)
        m_pEffect->SetPrimitive(this);
}

void C2DObjectPrimitive::DrawInRect(CPrimitive* owner, CAnimationState* state, int32_t left, int32_t top,
                                    int32_t right, int32_t bottom, int32_t targetWidth, int32_t targetHeight)
{
    SetParentPrimitive(owner);
    if (!state) {
        RenderBackgroundRect(left, top, right, bottom, targetWidth, targetHeight);
        return;
    }
    RenderBackgroundFaded(state, static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                          static_cast<float>(bottom - top), targetWidth, targetHeight);
}

// ---------------------------------------------------------------------------
// Data link

int32_t C2DObjectPrimitive::GetDataSourceNames(QStringList& names)
{
    const int32_t count = CPrimitive::GetDataSourceNames(names);
    const QString source = orvia::Cp1252ToUtf16(m_DBLink.strDataSource);
    if (!source.isEmpty() && !names.contains(source))
        names.prepend(source);
    return count;
}

bool C2DObjectPrimitive::GetDataLink(void* record)
{
    if (!record)
        return false;
    m_DBLink.CopyTo(static_cast<DBLinkInfo*>(record));
    return true;
}

bool C2DObjectPrimitive::SetDataLink(int32_t index, const void* record)
{
    if (index != 0 || !record)
        return false;
    m_DBLink.CopyFrom(*static_cast<const DBLinkInfo*>(record));
    return true;
}

// ---------------------------------------------------------------------------
// Numbered properties

int32_t C2DObjectPrimitive::GetSourceKind() const
{
    CPrimitive* parent = GetParentPrimitive();
    if (parent && parent->GetTypeId() == orvia::ptype::Media)
        return 2;
    if (m_strName.empty())
        return 0;
    return m_strName.rfind(kEffectPrefix, 0) == 0 ? 3 : 1;
}

bool C2DObjectPrimitive::GetFileNameProperty(std::string* name) const
{
    if (m_strName.empty() && m_strPathA.empty()) {
        name->clear();
        return false;
    }
    if (m_strName.rfind(kEffectPrefix, 0) == 0) {
        *name = m_strName.substr(std::char_traits<char>::length(kEffectPrefix));
        return true;
    }
    *name = m_strPathA;
    return true;
}

double C2DObjectPrimitive::GetAttributeValue(CAnimationState* state, int32_t id, double fallback) const
{
    return state ? state->GetAttribute(id, true) : fallback;
}

bool C2DObjectPrimitive::GetIntValue(int32_t property, int32_t index, int32_t* value)
{
    switch (property) {
    case kPropEnvMode:
        *value = 0x2100; // GL_MODULATE
        return true;
    case kPropSourceKind: {
        const int32_t kind = GetSourceKind();
        if (kind == 0)
            return false;
        *value = kind;
        return true;
    }
    case kPropWrap:
        *value = static_cast<int32_t>(m_nWrap);
        return true;
    case kPropTexGen:
        *value = static_cast<int32_t>(GetTexGenMode());
        return true;
    default:
        return CPrimitive::GetIntValue(property, index, value);
    }
}

bool C2DObjectPrimitive::GetDoubleValue(int32_t property, int32_t index, double* value)
{
    CNode* node = GetOwnerNode();
    CAnimationState* state = node ? node->GetAnimationState(GetCurrentFrame(), GetCurrentField()) : nullptr;
    switch (property) {
    case kPropTransparency:
        *value = GetAttributeValue(state, attr::Transparency, 0.0);
        return true;
    case kPropColour:
        if (m_bAnimatedColour && state)
            *value = std::floor(state->GetAttribute(attr::RGBADiffuse, true));
        else
            *value = PackTint(m_fTint);
        return true;
    case kPropTexXScale:
        *value = GetAttributeValue(state, attr::TexXScale, 1.0);
        return true;
    case kPropTexYScale:
        *value = GetAttributeValue(state, attr::TexYScale, 1.0);
        return true;
    case kPropTex1XPos:
        *value = GetAttributeValue(state, attr::Tex1XPos, 0.0);
        return true;
    case kPropTex1YPos:
        *value = GetAttributeValue(state, attr::Tex1YPos, 0.0);
        return true;
    case kPropTexRot:
        *value = GetAttributeValue(state, attr::TexRot, 0.0);
        return true;
    case kPropLODBias:
        *value = GetAttributeValue(state, attr::LODBias, 0.0);
        return true;
    default:
        return CPrimitive::GetDoubleValue(property, index, value);
    }
}

bool C2DObjectPrimitive::GetBoolProperty(int32_t property, int32_t index, bool* value)
{
    if (property == kPropRGBOrder) {
        *value = m_bRGBOrder;
        return true;
    }
    return CPrimitive::GetBoolProperty(property, index, value);
}

bool C2DObjectPrimitive::SetBoolProperty(int32_t property, int32_t index, bool value)
{
    return CPrimitive::SetBoolProperty(property, index, value);
}

bool C2DObjectPrimitive::GetStringValue(int32_t property, int32_t index, std::string* value)
{
    if (property == kPropFileName) {
        CPrimitive* parent = GetParentPrimitive();
        if (parent && parent->GetTypeId() == orvia::ptype::Media) {
            std::string name;
            if (parent->GetStringValue(property, index, &name)) {
                *value = name;
                return true;
            }
        }
        return GetFileNameProperty(value);
    }
    return CPrimitive::GetStringValue(property, index, value);
}

bool C2DObjectPrimitive::SetColourProperty(double value)
{
    const uint32_t colour = static_cast<uint32_t>(static_cast<int64_t>(value)) & 0xFFFFFF;
    CNode* node = GetOwnerNode();
    CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
    if (node && transformation) {
        const int32_t start = node->GetStartFrame();
        const int32_t current = GetCurrentFrame();
        if (!transformation->FindKey(attr::RGBADiffuse, 0) && current != start)
            node->SetKeyFrame(attr::RGBADiffuse, start, PackTint(m_fTint), -1, 1, nullptr, false);
        if (node->SetKeyFrame(attr::RGBADiffuse, current, static_cast<double>(colour), -1, 1, nullptr, false))
            m_bAnimatedColour = true;
    }
    m_fTint = {static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
               static_cast<float>((colour >> 16) & 0xFF) / 255.0f};
    return true;
}

bool C2DObjectPrimitive::SetDoubleValue(int32_t property, int32_t index, double value)
{
    if (property == kPropColour)
        return SetColourProperty(value);
    const int slot = TexFloatSlot(property);
    if (slot >= 0) {
        m_texFloats[static_cast<size_t>(slot)] = static_cast<float>(value);
        return true;
    }
    if (property == kPropReapplyEffect && index == 1) {
        orvia::IImageEffect* effect = m_pEffect.get();
        const bool enabled = effect && effect->IsEnabled();
        if (effect)
            effect->SetEnabled(false);
        ReleaseImage(true, true);
        if (effect) {
            effect->SetPrimitive(this);
            effect->SetEnabled(enabled);
        }
        return true;
    }
    return false;
}

bool C2DObjectPrimitive::SetIntValue(int32_t property, int32_t index, int32_t value)
{
    if (property != kPropWrap && property != kPropTexGen)
        return false;
    const uint32_t newValue = static_cast<uint32_t>(value);
    const uint32_t oldValue = property == kPropWrap ? m_nWrap : GetTexGenMode();
    if (oldValue == newValue)
        return true;
    const TexParams oldParams = MakeTexParams();
    if (property == kPropWrap)
        m_nWrap = newValue;
    else
        SetTexGenMode(newValue);
    const TexParams newParams = MakeTexParams();
    TexData* entry = orvia::ServiceOrDefault<CTextureManager>().Rekey(m_TexData.strWideName.isEmpty() ? m_strPath
                                                                                      : m_TexData.strWideName,
                                                       oldParams, newParams, true);
    if (entry && entry->pTexId) {
        m_TexData = *entry;
        m_pTexId = entry->pTexId;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Texture properties of surface 1

bool C2DObjectPrimitive::GetTextureIntProperty(int id, int surface, int texture, int defaultValue, int* value) const
{
    if (surface != 1 || texture != 0)
        return false;
    switch (id) {
    case TexParams::kEnvModeProperty:
        *value = 1; // GL_MODULATE
        return true;
    case TexParams::kWrapProperty:
        *value = static_cast<int>(m_nWrap);
        return true;
    case TexParams::kTexGenProperty:
        *value = static_cast<int>(GetTexGenMode());
        return true;
    default:
        return false;
    }
}

bool C2DObjectPrimitive::GetTextureBoolProperty(int id, int surface, int texture, bool, bool* value) const
{
    if (surface != 1 || texture != 0 || id != TexParams::kRGBOrderProperty)
        return false;
    *value = m_bRGBOrder;
    return true;
}

bool C2DObjectPrimitive::GetTextureFilterProperty(int id, int surface, int texture, unsigned,
                                                  unsigned* value) const
{
    if (surface != 1 || texture != 0)
        return false;
    const CTexFilter filter(static_cast<unsigned>(const_cast<C2DObjectPrimitive*>(this)->GetIntProperty(false)));
    if (filter.GetPacked() == 0)
        return false;
    if (id == TexParams::kMinFilterProperty) {
        *value = filter.GetFilter(0);
        return *value != 0;
    }
    if (id == TexParams::kMagFilterProperty) {
        *value = filter.GetMagFilter(0);
        return *value != 0;
    }
    return false;
}

bool C2DObjectPrimitive::GetTextureDoubleProperty(int id, int surface, int texture, double,
                                                  double* value) const
{
    if (surface != 1 || texture != 0 || id != TexParams::kAnisotropyProperty)
        return false;
    const CTexFilter filter(static_cast<unsigned>(const_cast<C2DObjectPrimitive*>(this)->GetIntProperty(false)));
    if (filter.GetPacked() == 0)
        return false;
    *value = filter.GetAnisotropy(0);
    return true;
}

TexParams C2DObjectPrimitive::MakeTexParams() const
{
    TexParams params;
    params.Reset();
    CPrimitive* parent = GetParentPrimitive();
    const auto* source = (parent && parent->GetTypeId() == orvia::ptype::Media)
                             ? dynamic_cast<const orvia::ITexturePropertySource*>(parent)
                             : nullptr;
    params.LoadFromPrimitive(source ? source : this, 0, 0);
    return params;
}

// ---------------------------------------------------------------------------
// Double buffer

bool C2DObjectPrimitive::IsUpdatePending() const
{
    if (m_bUpdatePending)
        return true;
    CSceneGraph* scene = GetSceneGraph();
    return scene && (scene->IsRunning() || scene->IsHoldingUpdates());
}

int32_t C2DObjectPrimitive::DeferUpdate(int32_t, int32_t, int32_t, void*)
{
    CSceneGraph* scene = GetSceneGraph();
    m_bUpdatePending = scene && scene->IsRunning();
    return orvia::S_OK;
}

bool C2DObjectPrimitive::HasPendingUpdate()
{
    if (m_bUpdatePending || m_bSwapPending)
        return true;
    CSceneGraph* scene = GetSceneGraph();
    return scene && scene->IsHoldingUpdates();
}

int32_t C2DObjectPrimitive::ApplyPendingUpdate()
{
    // Under the primitive's lock: the loading thread hands the double buffer
    // over under it too.
    Lock();
    m_bUpdatePending = false;
    C2DObjectPrimitive* clone = m_bSwapPending ? m_pClone : nullptr;
    if (!clone) {
        Unlock();
        return 0;
    }
    m_bSwapPending = false;
    m_pClone = nullptr;
    const QString myName = GetObjectName();
    SetObjectName(clone->GetObjectName());
    clone->SetObjectName(myName);
    CNode* node = GetOwnerNode();
    if (node) {
        // The node now owns the clone and hands this object back; the clone
        // keeps it as its own double buffer.
        CPrimitive* previous = node->SetPrimitive(clone);
        clone->m_pClone = previous == this ? this : nullptr;
        if (previous != this)
            delete previous;
    } else {
        delete clone;
    }
    Unlock();
    return 0;
}

void C2DObjectPrimitive::ResetPendingState()
{
    m_bSwapPending = false;
    m_bUpdatePending = false;
}

// ---------------------------------------------------------------------------
// Copies and effects

bool C2DObjectPrimitive::CopyTo(CPrimitive* target)
{
    auto* image = dynamic_cast<C2DObjectPrimitive*>(target);
    if (!image)
        return false;
    image->CopySettingsFrom(*this);
    return true;
}

CPrimitive* C2DObjectPrimitive::Clone()
{
    auto* clone = new C2DObjectPrimitive();
    clone->SetTypeId(GetTypeId());
    clone->CopySettingsFrom(*this);
    return clone;
}

void C2DObjectPrimitive::ResetEffects()
{
    CPrimitive::ResetEffects();
    if (m_bHasXmp || !GetSceneGraph())
        return;
    if (!GetRawXmpData().isEmpty())
        m_bHasXmp = true;
}

void C2DObjectPrimitive::Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale,
                                   bool rotation, bool translation)
{
    CPrimitive::Transform(state, frame, field, parent, scale, rotation, translation);
    if (scale && (m_dScaleX != 1.0 || m_dScaleY != 1.0)) {
        if (CGL* gl = GL(ContextTypeCurrent))
            gl->Scalef(static_cast<float>(m_dScaleX), static_cast<float>(m_dScaleY), 1.0f);
    }
}

void C2DObjectPrimitive::SetIntProperty(int32_t word, bool writeThrough, int32_t ignored)
{
    CPrimitive* parent = GetParentPrimitive();
    const CTexFilter filter(static_cast<unsigned>(word));
    if (parent && parent->GetTypeId() == orvia::ptype::Media && filter.IsMipmap(0)) {
        CPrimitive::SetIntProperty(0, writeThrough, ignored);
        return;
    }
    const TexParams oldParams = MakeTexParams();
    CPrimitive::SetIntProperty(word, writeThrough, ignored);
    const TexParams newParams = MakeTexParams();
    if (!m_strPath.isEmpty() && !(oldParams == newParams)) {
        TexData* entry = orvia::ServiceOrDefault<CTextureManager>().Rekey(m_strPath, oldParams, newParams, true);
        if (entry) {
            m_TexData = *entry;
            if (entry->pTexId)
                m_pTexId = entry->pTexId;
        }
    }
    if (m_bNonPow2 && filter.IsMipmap(0) && !m_strPath.isEmpty()) {
        const TexParams params = MakeTexParams();
        orvia::ServiceOrDefault<CTextureManager>().ReloadTexture(m_strPath, m_bRGBOrder, &params);
        m_bNonPow2 = false;
        m_bNoLoadFlag80 = true;
    }
}

void C2DObjectPrimitive::GetFileNames(std::list<std::string>& names)
{
    if (!IsEmbedded() || m_strPathA.empty())
        return;
    std::string name = m_strPathA;
    if (!m_bRGBOrder)
        name += "<BGRA>";
    for (const std::string& known : names) {
        if (known == name)
            return;
    }
    names.push_back(name);
}

bool C2DObjectPrimitive::HasPicture() const
{
    if (HasImage() || !m_TexData.IsEmpty())
        return true;
    if (IsEmbedded())
        return false;
    const QString path = m_strPath.isEmpty() ? orvia::Cp1252ToUtf16(m_strPathA) : m_strPath;
    return !path.isEmpty() && QFileInfo::exists(path);
}

void C2DObjectPrimitive::CollectTextureNames(QStringList* names) const
{
    if (names && !m_strPath.isEmpty() && !names->contains(m_strPath))
        names->append(m_strPath);
}
