#include "ui/effectdialogs/FontEffectEdges.h"

#include "text/engine2d/effectparams/EFFPAR.h"

#include <cstring>

namespace {

// The record's edge types of the list's kinds border, drop shadow and offset.
int32_t StoredType(int32_t kind)
{
    switch (kind) {
    case CFontEffectEdges::kDropShadow: return EFFPAR::kEdgeDropShadow;
    case CFontEffectEdges::kOffset: return EFFPAR::kEdgeOffset;
    default: return EFFPAR::kEdgeBorder;
    }
}

int32_t KindOfStored(int32_t type)
{
    switch (type) {
    case EFFPAR::kEdgeDropShadow: return CFontEffectEdges::kDropShadow;
    case EFFPAR::kEdgeOffset: return CFontEffectEdges::kOffset;
    default: return CFontEffectEdges::kBorder; // borders and soft borders
    }
}

// Every field of edge `f` of one record into edge `t` of another.
void CopyEdgeAcross(const EffparRecord& from, int f, EffparRecord& to, int t)
{
    to.edgeHShear[t] = from.edgeHShear[f];
    to.edgeVShear[t] = from.edgeVShear[f];
    to.edgeHFlip[t] = from.edgeHFlip[f];
    to.edgeVFlip[t] = from.edgeVFlip[f];
    to.edgeSize[t] = from.edgeSize[f];
    to.edgeAngle[t] = from.edgeAngle[f];
    to.edgeBlur[t] = from.edgeBlur[f];
    to.edgeType[t] = from.edgeType[f];
    to.edgeColor[t] = from.edgeColor[f];
    to.edgeTransparency[t] = from.edgeTransparency[f];
    to.edgeTransparencyDO[t] = from.edgeTransparencyDO[f];
    to.edgeSoftness[t] = from.edgeSoftness[f];
    to.edgeDrawingCase[t] = from.edgeDrawingCase[f];
    std::memcpy(to.edgeTexture[t], from.edgeTexture[f], kTexturePathSize);
    to.edgeHasTexture[t] = from.edgeHasTexture[f];
    to.edgeTextureEmbedded[t] = from.edgeTextureEmbedded[f];
    std::memcpy(to.edgeRamp[t], from.edgeRamp[f], sizeof(from.edgeRamp[f]));
    to.edgeRampCount[t] = from.edgeRampCount[f];
    to.edgeHasRamp[t] = from.edgeHasRamp[f];
}

} // namespace

CFontEffectEdges::CFontEffectEdges() = default;
CFontEffectEdges::~CFontEffectEdges() = default;

void CFontEffectEdges::Load(EFFPAR* record)
{
    m_record = record;
    m_kinds.clear();
    if (!record) {
        return;
    }
    const int32_t count = record->edgeCount;
    if (count < 0 || count > kEdgeSlots) {
        return;
    }
    for (int32_t slot = 0; slot < count; ++slot) {
        m_kinds.push_back(KindOfStored(record->edgeType[slot]));
    }
}

QString CFontEffectEdges::LineText(int32_t line) const
{
    if (line == 0) {
        return QStringLiteral("Face");
    }
    switch (KindAt(line)) {
    case kBorder: return QStringLiteral("Edge, Border");
    case kDropShadow: return QStringLiteral("Edge, Drop Shadow");
    case kOffset: return QStringLiteral("Edge, Offset");
    default: return QStringLiteral("Edge, None");
    }
}

int32_t CFontEffectEdges::KindAt(int32_t line) const
{
    return IsEdgeLine(line) ? m_kinds[static_cast<size_t>(Slot(line))] : kNone;
}

void CFontEffectEdges::SetKind(int32_t line, int32_t kind)
{
    if (!m_record || !IsEdgeLine(line) || kind < kNone || kind > kOffset) {
        return;
    }
    m_kinds[static_cast<size_t>(Slot(line))] = kind;
    if (kind != kNone) {
        m_record->edgeType[Slot(line)] = StoredType(kind);
    }
    UpdateEdgeCount();
}

void CFontEffectEdges::UpdateEdgeCount()
{
    // The record draws its edges up to the last that is not none.
    int32_t count = 0;
    for (size_t slot = 0; slot < m_kinds.size(); ++slot) {
        if (m_kinds[slot] != kNone) {
            count = static_cast<int32_t>(slot) + 1;
        }
    }
    m_record->edgeCount = count;
}

void CFontEffectEdges::ResetSlot(int32_t slot)
{
    EFFPAR blank;
    CopyEdgeAcross(blank, 0, *m_record, slot);
    m_record->edgeAngle[slot] = kNewAngle;
    m_record->edgeSize[slot] = kNewSize;
    m_record->edgeColor[slot] = 0;
    m_record->edgeTransparency[slot] = 0;
    m_record->edgeBlur[slot] = 0;
    m_record->edgeHasTexture[slot] = 0;
    m_record->edgeTexture[slot][0] = '\0';
    m_record->edgeHasRamp[slot] = 0;
    m_record->edgeRampCount[slot] = 0;
}

int32_t CFontEffectEdges::AddEdge()
{
    if (!m_record || LineCount() >= kMaxLines) {
        return -1;
    }
    const int32_t slot = static_cast<int32_t>(m_kinds.size());
    ResetSlot(slot);
    m_record->edgeType[slot] = StoredType(kNewKind);
    m_kinds.push_back(kNewKind);
    UpdateEdgeCount();
    return slot + 1;
}

bool CFontEffectEdges::Copy(int32_t line)
{
    if (!m_record || KindAt(line) == kNone) {
        return false;
    }
    if (!m_clip) {
        m_clip = std::make_unique<EffparRecord>(static_cast<const EffparRecord&>(EFFPAR()));
    }
    CopyEdgeAcross(*m_record, Slot(line), *m_clip, 0);
    m_clipKind = KindAt(line);
    return true;
}

bool CFontEffectEdges::Cut(int32_t line)
{
    if (!Copy(line)) {
        return false;
    }
    if (LineCount() >= 3) {
        for (int32_t slot = Slot(line); slot + 1 < static_cast<int32_t>(m_kinds.size()); ++slot) {
            m_record->CopyEdge(slot + 1, slot);
        }
        m_kinds.erase(m_kinds.begin() + Slot(line));
        ResetSlot(static_cast<int32_t>(m_kinds.size()));
    } else {
        m_kinds[static_cast<size_t>(Slot(line))] = kNone;
    }
    UpdateEdgeCount();
    return true;
}

int32_t CFontEffectEdges::Paste(int32_t line)
{
    if (!m_record || !m_clip || !IsEdgeLine(line)) {
        return -1;
    }
    int32_t target = line;
    if (KindAt(line) != kNone) {
        if (LineCount() >= kMaxLines) {
            return -1;
        }
        // Inserted after the line: the later edges move down one place.
        m_kinds.insert(m_kinds.begin() + line, kNone);
        for (int32_t slot = static_cast<int32_t>(m_kinds.size()) - 1; slot > line; --slot) {
            m_record->CopyEdge(slot - 1, slot);
        }
        target = line + 1;
    }
    CopyEdgeAcross(*m_clip, 0, *m_record, Slot(target));
    m_kinds[static_cast<size_t>(Slot(target))] = m_clipKind;
    UpdateEdgeCount();
    return target;
}
