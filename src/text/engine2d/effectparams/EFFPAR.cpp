#include "text/engine2d/effectparams/EFFPAR.h"

#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"

#include "platform/services/ServiceSlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

template <class T>
bool Clamp(T& value, T low, T high)
{
    const T clamped = std::clamp(value, low, high);
    const bool changed = clamped != value;
    value = clamped;
    return changed;
}

// Puts a NUL at the end of a fixed text field that has none; true when it had none.
bool Terminate(char* text, size_t size)
{
    if (memchr(text, 0, size))
        return false;
    text[size - 1] = 0;
    return true;
}

bool Flag(uint8_t& value)
{
    const bool changed = value > 1;
    value = value ? 1 : 0;
    return changed;
}

bool Flag(int32_t& value)
{
    const bool changed = value != 0 && value != 1;
    value = value ? 1 : 0;
    return changed;
}

uint8_t AlphaFromTransparency(int32_t transparency)
{
    return static_cast<uint8_t>(255 - std::clamp(transparency, 0, 100) * 255 / 100);
}

int32_t TransparencyFromAlpha(uint8_t alpha)
{
    return (255 - alpha) * 100 / 255;
}

std::string TextOf(const char* field)
{
    return std::string(field, strnlen(field, kTexturePathSize));
}

void SetText(char* field, const std::string& text)
{
    std::memset(field, 0, kTexturePathSize);
    std::memcpy(field, text.data(), std::min(text.size(), size_t{kTexturePathSize - 1}));
}

bool ValidEdge(int32_t edge)
{
    return edge >= 0 && edge < kEdgeSlots;
}

// The bytes that IsBasicallyTheSame leaves out: identity and bookkeeping.
void ClearBookkeeping(EffparRecord& r)
{
    r.changedMark = 0;
    r.reserved6 = 0;
    r.applyMode = 0;
    r.updateFlag = 0;
    std::memset(r.guid, 0, sizeof(r.guid));
}

} // namespace

EFFPAR::EFFPAR() : EffparRecord()   // value-initialised: every byte zero
{
    faceColor = 0xFFFFFF;
    aspect = 1.0;
    sampleRatio = 4;
    antiAlias = 1;
    edgeSetting = -1;
    for (int e = 0; e < kEdgeSlots; ++e) {
        edgeSize[e] = 5;
        edgeAngle[e] = 135;
    }
}

EFFPAR::EFFPAR(const EFFPAR& other) : EffparRecord(other), m_pBitmapFont(other.m_pBitmapFont)
{
    if (m_pBitmapFont)
        m_pBitmapFont->IncrementShareCount();
}

EFFPAR& EFFPAR::operator=(const EFFPAR& other)
{
    if (this == &other)
        return *this;
    static_cast<EffparRecord&>(*this) = other;
    SetBitmapFontPointer(other.m_pBitmapFont);
    return *this;
}

EFFPAR::~EFFPAR()
{
    if (m_pBitmapFont)
        m_pBitmapFont->DecrementShareCount();
}

bool EFFPAR::operator==(const EFFPAR& other) const
{
    return std::memcmp(&Record(), &other.Record(), sizeof(EffparRecord)) == 0 && m_pBitmapFont == other.m_pBitmapFont;
}

bool EFFPAR::IsBasicallyTheSame(const EFFPAR& a, const EFFPAR& b)
{
    EffparRecord ra = a;
    EffparRecord rb = b;
    ClearBookkeeping(ra);
    ClearBookkeeping(rb);
    return std::memcmp(&ra, &rb, sizeof(EffparRecord)) == 0 && a.m_pBitmapFont == b.m_pBitmapFont;
}

void EFFPAR::SetBitmapFontPointer(std::shared_ptr<BitmapFontRecord> font)
{
    if (font == m_pBitmapFont)
        return;
    if (font)
        font->IncrementShareCount();
    if (m_pBitmapFont)
        m_pBitmapFont->DecrementShareCount();
    m_pBitmapFont = std::move(font);
    bitmapFontId = m_pBitmapFont ? m_pBitmapFont->ID() : 0;
    hasBitmapFont = m_pBitmapFont ? 1 : 0;
}

bool EFFPAR::Validate()
{
    bool changed = false;
    changed |= Clamp(edgeCount, 0, kEdgeSlots);
    changed |= Clamp(transparency, 0, 100);
    changed |= Clamp(faceRampCount, 0, kAnchorCount);
    changed |= Clamp(faceDrawingCase, 0, static_cast<int32_t>(kDrawTwoRowsTwoColumns));
    if (!(aspect > 0.0) || !std::isfinite(aspect)) {
        aspect = 1.0;
        changed = true;
    }
    if (sampleRatio < 1) {
        sampleRatio = 1;
        changed = true;
    }
    changed |= Terminate(faceTexture, kTexturePathSize);
    changed |= Flag(faceHasTexture);
    changed |= Flag(faceHasRamp);
    changed |= Flag(faceTextureEmbedded);
    for (int e = 0; e < kEdgeSlots; ++e) {
        changed |= Clamp(edgeTransparency[e], 0, 100);
        changed |= Clamp(edgeType[e], static_cast<int32_t>(kEdgeBorder), static_cast<int32_t>(kEdgeGlow));
        changed |= Clamp(edgeRampCount[e], 0, kAnchorCount);
        changed |= Clamp(edgeDrawingCase[e], 0, static_cast<int32_t>(kDrawTwoRowsTwoColumns));
        changed |= Clamp(edgeSize[e], 0, 1000);
        changed |= Terminate(edgeTexture[e], kTexturePathSize);
        changed |= Flag(edgeHasTexture[e]);
        changed |= Flag(edgeHasRamp[e]);
        changed |= Flag(edgeTextureEmbedded[e]);
    }
    return !changed;
}

uint32_t EFFPAR::FaceColorWithAlpha() const
{
    const uint8_t exact = static_cast<uint8_t>(255 - faceAlphaComplement);
    const uint8_t alpha = TransparencyFromAlpha(exact) == transparency ? exact : AlphaFromTransparency(transparency);
    return orvia::engine2d::ColorWithAlpha(faceColor, alpha);
}

void EFFPAR::SetFaceColorWithAlpha(uint32_t color)
{
    faceColor = orvia::engine2d::RgbOf(color);
    transparency = TransparencyFromAlpha(orvia::engine2d::AlphaOf(color));
    faceAlphaComplement = static_cast<uint8_t>(255 - orvia::engine2d::AlphaOf(color));
    faceHasTexture = 0;
    faceHasRamp = 0;
}

uint32_t EFFPAR::EdgeColorWithAlpha(int32_t edge) const
{
    if (!ValidEdge(edge))
        return 0;
    return orvia::engine2d::ColorWithAlpha(edgeColor[edge], AlphaFromTransparency(edgeTransparency[edge]));
}

void EFFPAR::SetEdgeColorWithAlpha(int32_t edge, uint32_t color)
{
    if (!ValidEdge(edge))
        return;
    edgeColor[edge] = orvia::engine2d::RgbOf(color);
    edgeTransparency[edge] = TransparencyFromAlpha(orvia::engine2d::AlphaOf(color));
    edgeHasTexture[edge] = 0;
    edgeHasRamp[edge] = 0;
}

bool EFFPAR::CopyEdge(int32_t from, int32_t to)
{
    if (!ValidEdge(from) || !ValidEdge(to))
        return false;
    if (from == to)
        return true;
    edgeHShear[to] = edgeHShear[from];
    edgeVShear[to] = edgeVShear[from];
    edgeHFlip[to] = edgeHFlip[from];
    edgeVFlip[to] = edgeVFlip[from];
    edgeSize[to] = edgeSize[from];
    edgeAngle[to] = edgeAngle[from];
    edgeBlur[to] = edgeBlur[from];
    edgeType[to] = edgeType[from];
    edgeColor[to] = edgeColor[from];
    edgeTransparency[to] = edgeTransparency[from];
    edgeTransparencyDO[to] = edgeTransparencyDO[from];
    edgeSoftness[to] = edgeSoftness[from];
    edgeDrawingCase[to] = edgeDrawingCase[from];
    std::memcpy(edgeTexture[to], edgeTexture[from], kTexturePathSize);
    edgeHasTexture[to] = edgeHasTexture[from];
    edgeTextureEmbedded[to] = edgeTextureEmbedded[from];
    std::memcpy(edgeRamp[to], edgeRamp[from], sizeof(AnchorRamp));
    edgeRampCount[to] = edgeRampCount[from];
    edgeHasRamp[to] = edgeHasRamp[from];
    return true;
}

void EFFPAR::Config3DTemplateEdge(uint32_t color, int32_t edgeTransparencyValue, bool on)
{
    const int e = kEdgeSlots - 1;
    edgeColor[e] = orvia::engine2d::RgbOf(color);
    edgeTransparency[e] = std::clamp(edgeTransparencyValue, 0, 100);
    edgeHasTexture[e] = 0;
    edgeHasRamp[e] = 0;
    for (int corner : {0, 3, 6, 9}) {
        AnchorInformation& a = edgeRamp[e][corner];
        a.SetColor(edgeColor[e]);
        a.alpha = AlphaFromTransparency(edgeTransparency[e]);
        a.position = 0.0f;
        a.inUse = 1;
    }
    edgeDrawingCase[e] = ROVUColorGradient::DrawingCase(edgeRamp[e]);
    threeDEdge = on ? 1 : 0;
}

bool EFFPAR::IsAnyEdgeToTheLeft() const
{
    for (int e = 0; e < std::clamp(edgeCount, 0, kEdgeSlots); ++e) {
        if (edgeType[e] == kEdgeBorder || edgeType[e] == kEdgeGlow) {
            if (edgeSize[e] > 0)
                return true;   // a border reaches every side
            continue;
        }
        const int32_t angle = ((edgeAngle[e] % 360) + 360) % 360;
        if (angle > 180 && edgeSize[e] > 0)
            return true;
    }
    return false;
}

EFFPAR::EdgeExtents EFFPAR::GetEdgeExtents() const
{
    EdgeExtents out;
    auto widen = [](int32_t& side, int32_t amount) { side = std::max(side, amount); };
    for (int e = 0; e < std::clamp(edgeCount, 0, kEdgeSlots); ++e) {
        const int32_t size = std::max(edgeSize[e], 0) + std::max(edgeBlur[e], 0);
        if (edgeType[e] == kEdgeBorder || edgeType[e] == kEdgeGlow) {
            widen(out.left, size);
            widen(out.top, size);
            widen(out.right, size);
            widen(out.bottom, size);
            continue;
        }
        // Shadows and offsets move a copy along the angle (clockwise from up, y down).
        const double radians = edgeAngle[e] * 3.14159265358979323846 / 180.0;
        const int32_t dx = static_cast<int32_t>(std::lround(std::sin(radians) * edgeSize[e]));
        const int32_t dy = static_cast<int32_t>(std::lround(-std::cos(radians) * edgeSize[e]));
        const int32_t blur = std::max(edgeBlur[e], 0);
        widen(out.left, -dx + blur);
        widen(out.right, dx + blur);
        widen(out.top, -dy + blur);
        widen(out.bottom, dy + blur);
    }
    return out;
}

bool EFFPAR::SetToPaletteEntry(EFFPAR* effects, int32_t index, const ROVUColorGradient* palettes)
{
    if (!palettes)
        palettes = orvia::Service<ROVUColorGradient>();
    if (!effects || !palettes)
        return false;
    const ROVUColorGradient::Entry* entry = palettes->GetEntry(0, index);
    if (!entry)
        return false;
    if (entry->solid) {
        effects->SetFaceColorWithAlpha(orvia::engine2d::ColorWithAlpha(entry->color, static_cast<uint8_t>(entry->alpha)));
    } else {
        std::memcpy(effects->faceRamp, entry->anchors.data(), sizeof(AnchorRamp));
        effects->faceRampCount = static_cast<int32_t>(std::count_if(
            entry->anchors.begin(), entry->anchors.end(), [](const AnchorInformation& a) { return a.inUse != 0; }));
        effects->faceDrawingCase = entry->drawingCase;
        effects->faceHasRamp = 1;
        effects->faceColor = entry->color;
    }
    effects->paletteFlag = 1;
    return true;
}

void EFFPAR::NewGuid()
{
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    const uint64_t a = generator();
    const uint64_t b = generator();
    std::memcpy(guid, &a, 8);
    std::memcpy(guid + 8, &b, 8);
    guid[7] = static_cast<uint8_t>((guid[7] & 0x0F) | 0x40);   // version 4
    guid[8] = static_cast<uint8_t>((guid[8] & 0x3F) | 0x80);   // variant
}

bool EFFPAR::SameGuid(const EFFPAR& other) const
{
    return std::memcmp(guid, other.guid, sizeof(guid)) == 0;
}

std::string EFFPAR::GuidText() const
{
    // Windows order: the first three fields little-endian, the rest as bytes.
    char text[40];
    std::snprintf(text, sizeof(text), "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  guid[3], guid[2], guid[1], guid[0], guid[5], guid[4], guid[7], guid[6], guid[8], guid[9], guid[10],
                  guid[11], guid[12], guid[13], guid[14], guid[15]);
    return text;
}

std::string EFFPAR::FaceTextureName() const
{
    return TextOf(faceTexture);
}

void EFFPAR::SetFaceTextureName(const std::string& name)
{
    SetText(faceTexture, name);
}

std::string EFFPAR::EdgeTextureName(int32_t edge) const
{
    return ValidEdge(edge) ? TextOf(edgeTexture[edge]) : std::string();
}

void EFFPAR::SetEdgeTextureName(int32_t edge, const std::string& name)
{
    if (ValidEdge(edge))
        SetText(edgeTexture[edge], name);
}

bool EFFPAR::EdgeTextureInUse(int32_t edge) const
{
    return ValidEdge(edge) && edgeHasTexture[edge] != 0 && edgeHasRamp[edge] == 0;
}

void EFFPAR::WriteRecord(uint8_t* out) const
{
    EffparRecord r = *this;
    r.bitmapFontId = m_pBitmapFont ? m_pBitmapFont->ID() : 0;
    r.hasBitmapFont = m_pBitmapFont ? 1 : 0;
    std::memcpy(out, &r, sizeof(EffparRecord));
}

void EFFPAR::ReadRecord(const uint8_t* in)
{
    SetBitmapFontPointer(nullptr);
    EffparRecord& r = *this;
    std::memcpy(&r, in, sizeof(EffparRecord));
}

bool FontStylesDifferent(const LOGFONTA& font1, const EFFPAR& effects1, const LOGFONTA& font2, const EFFPAR& effects2)
{
    return !orvia::engine2d::SameLogFont(font1, font2) || !EFFPAR::IsBasicallyTheSame(effects1, effects2);
}
