#include "text/engine2d/effectparams/ROVUColorGradient.h"

#include "platform/archive/Archive.h"

#include <cstring>


namespace {

constexpr uint32_t kRecordVersion = 1;

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r | (g << 8) | (b << 16);
}

// Face colours: the eight broadcast colours with their darker edge colours,
// then white, greys and warm colours.
struct SolidPreset
{
    uint32_t color;
    uint32_t second;
};
constexpr SolidPreset kSolidPresets[ROVUColorGradient::kPresetColumns] = {
    {Rgb(0x00, 0x00, 0xBF), Rgb(0x00, 0x00, 0x80)}, {Rgb(0xBF, 0x00, 0xBF), Rgb(0x80, 0x00, 0x80)},
    {Rgb(0xBF, 0x00, 0x00), Rgb(0x80, 0x00, 0x00)}, {Rgb(0xBF, 0xBF, 0x00), Rgb(0x80, 0x80, 0x00)},
    {Rgb(0x00, 0xBF, 0xBF), Rgb(0x00, 0x80, 0x80)}, {Rgb(0x00, 0xBF, 0x00), Rgb(0x00, 0x80, 0x00)},
    {Rgb(0xD9, 0xD9, 0xD9), Rgb(0x80, 0x80, 0x80)}, {Rgb(0x00, 0x00, 0x00), Rgb(0x80, 0x80, 0x80)},
    {Rgb(0xFF, 0xFF, 0xFF), Rgb(0x00, 0x00, 0x00)}, {Rgb(0xC0, 0xC0, 0xC0), Rgb(0x40, 0x40, 0x40)},
    {Rgb(0x80, 0x80, 0x80), Rgb(0x20, 0x20, 0x20)}, {Rgb(0x40, 0x40, 0x40), Rgb(0x00, 0x00, 0x00)},
    {Rgb(0xFF, 0x80, 0x00), Rgb(0x80, 0x40, 0x00)}, {Rgb(0xFF, 0xD7, 0x00), Rgb(0x80, 0x6B, 0x00)},
    {Rgb(0x00, 0x80, 0xFF), Rgb(0x00, 0x40, 0x80)}, {Rgb(0x80, 0x00, 0x40), Rgb(0x40, 0x00, 0x20)},
};

// The two colours of each gradient column (the first at the origin edge).
constexpr SolidPreset kGradientPairs[ROVUColorGradient::kPresetColumns] = {
    {Rgb(0x00, 0x00, 0x60), Rgb(0x00, 0x40, 0xFF)}, {Rgb(0x60, 0x00, 0x00), Rgb(0xFF, 0x30, 0x00)},
    {Rgb(0x00, 0x50, 0x00), Rgb(0x30, 0xFF, 0x30)}, {Rgb(0x40, 0x00, 0x60), Rgb(0xD0, 0x60, 0xFF)},
    {Rgb(0x00, 0x40, 0x60), Rgb(0x00, 0xE0, 0xFF)}, {Rgb(0x80, 0x50, 0x00), Rgb(0xFF, 0xE0, 0x40)},
    {Rgb(0x00, 0x00, 0x00), Rgb(0xFF, 0xFF, 0xFF)}, {Rgb(0x20, 0x20, 0x20), Rgb(0xA0, 0xA0, 0xA0)},
    {Rgb(0xFF, 0xFF, 0xFF), Rgb(0x80, 0x80, 0xFF)}, {Rgb(0x00, 0x20, 0x40), Rgb(0x80, 0xC0, 0xFF)},
    {Rgb(0x40, 0x00, 0x00), Rgb(0xFF, 0xC0, 0x00)}, {Rgb(0x00, 0x30, 0x30), Rgb(0x00, 0xFF, 0x80)},
    {Rgb(0x30, 0x00, 0x30), Rgb(0xFF, 0x00, 0x80)}, {Rgb(0x10, 0x10, 0x40), Rgb(0xC0, 0xC0, 0x20)},
    {Rgb(0x60, 0x30, 0x00), Rgb(0xFF, 0xA0, 0x60)}, {Rgb(0x00, 0x00, 0x00), Rgb(0x00, 0x80, 0xFF)},
};

AnchorInformation Anchor(uint32_t rgb, int32_t alpha, float position)
{
    AnchorInformation a;
    a.SetColor(rgb);
    a.alpha = alpha;
    a.position = position;
    a.inUse = 1;
    return a;
}

// Corners 0 and 9 lie on the origin edge, 3 and 6 on the far edge; 0 and 3
// on the left side, 6 and 9 on the right.
AnchorRamp CornerRamp(uint32_t c0, uint32_t c3, uint32_t c6, uint32_t c9, int32_t alphaOrigin = 255,
                      int32_t alphaFar = 255)
{
    AnchorRamp ramp{};
    ramp[0] = Anchor(c0, alphaOrigin, 0.0f);
    ramp[3] = Anchor(c3, alphaFar, 0.0f);
    ramp[6] = Anchor(c6, alphaFar, 0.0f);
    ramp[9] = Anchor(c9, alphaOrigin, 0.0f);
    return ramp;
}

// The gradient preset of a row (2-6) and column.
AnchorRamp GradientPreset(int32_t row, int32_t column)
{
    const uint32_t a = kGradientPairs[column].color;
    const uint32_t b = kGradientPairs[column].second;
    switch (row) {
    case 2:   // from the origin edge to the far edge
        return CornerRamp(a, b, b, a);
    case 3:   // from the left side to the right side
        return CornerRamp(a, a, b, b);
    case 4: { // a band: the second colour through the middle of the sides
        AnchorRamp ramp = CornerRamp(a, a, a, a);
        ramp[1] = Anchor(b, 255, 0.5f);
        ramp[8] = Anchor(b, 255, 0.5f);
        return ramp;
    }
    case 5:   // diagonal: the origin corner in the first colour
        return CornerRamp(a, b, b, b);
    default:  // fade: the second colour fading out towards the far edge
        return CornerRamp(b, b, b, b, 255, 0);
    }
}

} // namespace

ROVUColorGradient::ROVUColorGradient()
{
    ResetToPresets();
}

DrawingCasesDef ROVUColorGradient::DrawingCase(const AnchorInformation* anchors)
{
    if (!anchors)
        return kDrawCorners;
    const int sides = (anchors[1].inUse ? 1 : 0) + (anchors[2].inUse ? 1 : 0);
    const int far = (anchors[4].inUse ? 1 : 0) + (anchors[5].inUse ? 1 : 0);
    static constexpr DrawingCasesDef kCases[3][3] = {
        {kDrawCorners, kDrawOneColumnSplit, kDrawTwoColumnSplits},
        {kDrawOneRowSplit, kDrawOneRowOneColumn, kDrawOneRowTwoColumns},
        {kDrawTwoRowSplits, kDrawTwoRowsOneColumn, kDrawTwoRowsTwoColumns},
    };
    return kCases[sides][far];
}

const ROVUColorGradient::Entry* ROVUColorGradient::GetEntry(int32_t palette, int32_t entry) const
{
    if (palette < 0 || palette >= kPalettes || entry < 0 || entry >= kEntries)
        return nullptr;
    return &m_palettes[static_cast<size_t>(palette)][static_cast<size_t>(entry)];
}

ROVUColorGradient::Entry* ROVUColorGradient::MutableEntry(int32_t palette, int32_t entry)
{
    return const_cast<Entry*>(GetEntry(palette, entry));
}

int32_t ROVUColorGradient::FindColorIndex(int32_t palette, uint32_t color) const
{
    for (int32_t i = 0; i < kEntries; ++i) {
        const Entry* e = GetEntry(palette, i);
        if (e && e->solid && (e->color & 0xFFFFFFu) == (color & 0xFFFFFFu))
            return i;
    }
    return -1;
}

int32_t ROVUColorGradient::FindIdenticalAnchors(int32_t palette, const AnchorInformation* anchors) const
{
    if (!anchors)
        return -1;
    for (int32_t i = 0; i < kEntries; ++i) {
        const Entry* e = GetEntry(palette, i);
        if (e && !e->solid && SameRamp(e->anchors.data(), anchors))
            return i;
    }
    return -1;
}

bool ROVUColorGradient::SetPaletteEntryColor(int32_t palette, int32_t entry, uint32_t color, int32_t alpha)
{
    Entry* e = MutableEntry(palette, entry);
    if (!e)
        return false;
    e->solid = 1;
    e->color = color & 0xFFFFFFu;
    e->alpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    e->bitmap.reset();
    return true;
}

bool ROVUColorGradient::SetPaletteEntryAnchors(int32_t palette, int32_t entry, const AnchorInformation* anchors)
{
    Entry* e = MutableEntry(palette, entry);
    if (!e || !anchors)
        return false;
    e->solid = 0;
    std::memcpy(e->anchors.data(), anchors, sizeof(AnchorRamp));
    e->drawingCase = DrawingCase(anchors);
    e->bitmap.reset();
    return true;
}

bool ROVUColorGradient::CopyAnchor(int32_t palette, int32_t entry, AnchorInformation* out) const
{
    const Entry* e = GetEntry(palette, entry);
    if (!e || !out)
        return false;
    std::memcpy(out, e->anchors.data(), sizeof(AnchorRamp));
    return true;
}

int32_t ROVUColorGradient::SearchAndResetDib(int32_t palette, const AnchorInformation* anchors)
{
    int32_t dropped = 0;
    for (int32_t i = 0; i < kEntries; ++i) {
        Entry* e = MutableEntry(palette, i);
        if (e && !e->solid && anchors && SameRamp(e->anchors.data(), anchors) && e->bitmap) {
            e->bitmap.reset();
            ++dropped;
        }
    }
    return dropped;
}

void ROVUColorGradient::ResetAllDibs()
{
    for (auto& palette : m_palettes) {
        for (Entry& e : palette)
            e.bitmap.reset();
    }
}

bool ROVUColorGradient::SetEntryBitmap(int32_t palette, int32_t entry, std::shared_ptr<const void> bitmap)
{
    Entry* e = MutableEntry(palette, entry);
    if (!e)
        return false;
    e->bitmap = std::move(bitmap);
    return true;
}

bool ROVUColorGradient::SetCurrentGroup(int32_t palette)
{
    if (palette < 0 || palette >= kPalettes)
        return false;
    m_currentGroup = palette;
    return true;
}

void ROVUColorGradient::ResetToPresets()
{
    for (int32_t p = 0; p < kPalettes; ++p) {
        for (int32_t i = 0; i < kEntries; ++i) {
            Entry e;
            const int32_t column = i % kPresetColumns;
            if (p < 2 || i == kSpareEntry) {
                e.solid = 1;
                e.color = p == 1 ? kSolidPresets[column].second : kSolidPresets[column].color;
                e.secondColor = p == 1 ? kSolidPresets[column].color : kSolidPresets[column].second;
                e.anchors = CornerRamp(e.color, e.color, e.color, e.color);
            } else {
                e.solid = 0;
                e.color = kGradientPairs[column].color;
                e.secondColor = kGradientPairs[column].second;
                e.anchors = GradientPreset(p, column);
            }
            e.drawingCase = DrawingCase(e.anchors.data());
            m_palettes[static_cast<size_t>(p)][static_cast<size_t>(i)] = e;
        }
    }
}

void ROVUColorGradient::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        for (const auto& palette : m_palettes) {
            for (const Entry& e : palette) {
                ar << e.solid << e.color << e.secondColor << e.alpha << e.drawingCase;
                ar.Write(e.anchors.data(), sizeof(AnchorRamp));
            }
        }
        return;
    }
    uint32_t version = 0;
    ar >> version;
    if (version != kRecordVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    // Read everything first, so that a damaged record leaves the set as it was.
    auto read = std::make_unique<decltype(m_palettes)>();
    for (auto& palette : *read) {
        for (Entry& e : palette) {
            ar >> e.solid >> e.color >> e.secondColor >> e.alpha >> e.drawingCase;
            if (ar.Read(e.anchors.data(), sizeof(AnchorRamp)) != sizeof(AnchorRamp))
                throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
            if (e.drawingCase < kDrawCorners || e.drawingCase > kDrawTwoRowsTwoColumns || e.alpha < 0 || e.alpha > 255)
                throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
        }
    }
    m_palettes = *read;
}
