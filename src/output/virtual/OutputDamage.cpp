#include "output/virtual/OutputDamage.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ports/ImageEffectAttachment.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveLockGuard.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyBitmapDWord.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include <algorithm>
#include <cstring>

namespace orvia {

namespace {

// Pixels added around a measured box: smoothed edges and rounding.
constexpr int32_t kMargin = 1;

constexpr uint64_t kHashStart = 1469598103934665603ull;

uint64_t Mix(uint64_t hash, uint64_t value)
{
    for (int shift = 0; shift < 64; shift += 8) {
        hash ^= (value >> shift) & 0xFF;
        hash *= 1099511628211ull;
    }
    return hash;
}

uint64_t Bits(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The frame a node is drawn at for the output's frame: a node whose play
// was held (a pause on air) stands at its own frame, behind the output's
// by the frames it was held, as the scene's render pass draws it. Compared
// at the output's frame instead, a node moving again after a pause that
// outlasted its length would be seen standing at its last frame, and its
// box never redrawn.
int32_t DrawnFrame(const CNode& node, int32_t frame)
{
    const CTransformation* active = node.GetActiveTransformation();
    return active && active->GetPlayState().GetTimeBase() != 0 ? active->GetStart() + active->ResolveFrame(frame)
                                                               : frame;
}

// Values that change how an element looks inside its box, never where the
// box is: colour, shine, transparency, a crawl's or roll's progress, the
// timeline controls' words and the texture placement.
bool OnlyChangesLook(int32_t id)
{
    return id == attr::RGBADiffuse || id == attr::Shine || id == attr::Transparency || id == attr::EffectPct ||
           (id >= attr::LoopEnabled && id <= attr::AoE && id != attr::Focus) ||
           (id >= attr::Tex1XPos && id <= attr::LODBias);
}

// The values that a transformation may import (position, rotation, scale
// and focus) are read through it; the others as the state holds them.
bool IsImportable(int32_t id)
{
    return (id >= attr::XPosition && id <= attr::ZScale) || id == attr::Focus;
}

bool IsClockKind(int32_t kind)
{
    return kind == CWindow2D::kClock || kind == CWindow2D::kTimerUp || kind == CWindow2D::kTimerDown;
}

// A flipbook or a movie shown inside the window's text moves on by itself
// (under the window's lock, which changes of its content take).
bool HoldsMovingPictures(CWindow2D& window)
{
    bool moving = false;
    const CPrimitiveLockGuard content(window);
    window.LegacyWindow().DisplayData().EmbeddedMap().ForEach([&moving](uint16_t, const auto& entry) {
        const int32_t kind = entry.m_pData ? entry.m_pData->Kind() : 0;
        moving = moving || kind == engine2d::kElementFlipbook || kind == engine2d::kElementMovie;
    });
    return moving;
}

} // namespace

COutputDamage::COutputDamage()
{
    m_previous.reserve(64);
    m_current.reserve(64);
    m_items.reserve(8);
    m_seen.reserve(64);
}

void COutputDamage::SetEnabled(bool on)
{
    if (on != m_enabled)
        m_wholeNext = true;
    m_enabled = on;
}

void COutputDamage::Reset(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
    m_wholeNext = true;
    m_previous.clear();
    m_current.clear();
    m_items.clear();
    std::lock_guard lock(m_historyLock);
    m_history.fill(FrameRows{});
}

bool COutputDamage::Describe(CNode& node, int32_t frame, NodeRecord* record) const
{
    CPrimitive* primitive = node.GetPrimitive();
    CAnimationState* state = primitive ? node.GetAnimationState(DrawnFrame(node, frame), 0, false) : nullptr;
    if (!state)
        return false;
    record->node = &node;
    const int32_t pass = primitive->GetRenderPassMask();
    const int32_t type = primitive->GetTypeId();
    if (pass == ptype::kMaskTimelineControl) {
        record->kind = Kind::NoPicture;
    } else if (pass == ptype::kMaskCamera || pass == ptype::kMaskLight || node.GetChildCount() > 0) {
        // Cameras, lights and parents move or light what others draw.
        record->kind = Kind::Scene;
    } else if (primitive->IsMaskObject() || primitive->GetObjectTextureCount() > 0) {
        record->kind = Kind::Unknown;
    } else if (type == ptype::TextWindow || type == ptype::ClockTimer) {
        auto* window = dynamic_cast<CWindow2D*>(primitive);
        // Drawn flat inside its scissor box; with the scene camera or text
        // effects it draws outside any box known here.
        if (window && !window->GetUseSceneCamera() && !window->GetAdvancedTextFX())
            record->kind = IsClockKind(window->GetKind()) || HoldsMovingPictures(*window) ? Kind::Changing : Kind::Boxed;
        else
            record->kind = Kind::Unknown;
    } else if (type == ptype::Image2D) {
        // An image effect draws the picture its own way, frame by frame.
        const auto* image = dynamic_cast<const C2DObjectPrimitive*>(primitive);
        const bool effect = image && image->GetImageEffect() && image->GetImageEffect()->IsActive();
        record->kind = effect ? Kind::Unknown : Kind::Boxed;
    } else {
        record->kind = Kind::Unknown;
    }
    // Another primitive on the node (a double buffer swapped in) or another
    // picture (a file loaded anew, a bitmap) may have another size: the frame
    // is whole.
    uint64_t geometry = Mix(kHashStart, reinterpret_cast<uintptr_t>(primitive));
    if (const auto* image = dynamic_cast<const C2DObjectPrimitive*>(primitive))
        geometry = Mix(geometry, image->GetPictureRevision());
    uint64_t look = kHashStart;
    for (int32_t id = 0; id <= attr::ZScale; ++id)
        geometry = Mix(geometry, Bits(state->GetAttribute(id, true)));
    geometry = Mix(geometry, Bits(state->GetAttribute(attr::Focus, true)));
    for (int32_t id = state->GetNextAttribute(-1); id >= 0; id = state->GetNextAttribute(id)) {
        if (IsImportable(id))
            continue;
        const uint64_t value = Mix(static_cast<uint64_t>(id), Bits(state->GetAttribute(id, false)));
        if (OnlyChangesLook(id))
            look = Mix(look, value);
        else
            geometry = Mix(geometry, value);
    }
    // A text window's text replaced on air (an update, a template's data,
    // a field of a template placed in it) counts as a change of its look.
    // The content's version is read under the primitive's lock, which its
    // updates take.
    if (const auto* window = dynamic_cast<const CWindow2D*>(primitive)) {
        look = Mix(look, window->GetChangeCount());
        const CPrimitiveLockGuard content(*primitive);
        look = Mix(look, window->LegacyWindow().DisplayData().ContentVersion());
    }
    record->geometry = geometry;
    record->look = look;
    record->visible = primitive->IsVisible();
    return true;
}

bool COutputDamage::MeasureBox(CNode& node, Kind kind, ScissorBox* box) const
{
    if (kind != Kind::Boxed && kind != Kind::Changing)
        return false;
    CPrimitive* primitive = node.GetPrimitive();
    const ScissorBox frame = WholeBox();
    if (const auto* window = dynamic_cast<const CWindow2D*>(primitive)) {
        const std::array<int32_t, 4>& scissor = window->GetScissor();
        if (scissor[2] <= 0 || scissor[3] <= 0)
            return false;
        *box = IntersectScissor({scissor[0] - kMargin, scissor[1] - kMargin, scissor[2] + 2 * kMargin,
                                 scissor[3] + 2 * kMargin},
                                frame);
        return true;
    }
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    const int32_t viewport[4] = {0, 0, m_width, m_height};
    if (!primitive->GetScreenRect(&left, &right, &bottom, &top, viewport, nullptr, nullptr))
        return false;
    // Far outside the frame the box is the frame's (no overflow below).
    left = std::clamp(left, -1.0, static_cast<double>(m_width) + 1.0);
    right = std::clamp(right, -1.0, static_cast<double>(m_width) + 1.0);
    bottom = std::clamp(bottom, -1.0, static_cast<double>(m_height) + 1.0);
    top = std::clamp(top, -1.0, static_cast<double>(m_height) + 1.0);
    const auto x = static_cast<int32_t>(left) - kMargin;
    const auto y = static_cast<int32_t>(bottom) - kMargin;
    *box = IntersectScissor({x, y, static_cast<int32_t>(right) + kMargin - x, static_cast<int32_t>(top) + kMargin - y},
                            frame);
    return true;
}

const COutputDamage::NodeRecord* COutputDamage::FindPrevious(const CNode* node) const
{
    const auto found = std::lower_bound(m_previous.begin(), m_previous.end(), node,
                                        [](const NodeRecord& record, const CNode* key) { return record.node < key; });
    return found != m_previous.end() && found->node == node ? &*found : nullptr;
}

bool COutputDamage::ItemsChanged(CFrameBuffer& buffer, const std::vector<CPlayItem*>& items) const
{
    if (items.size() != m_items.size())
        return true;
    for (size_t i = 0; i < items.size(); ++i) {
        const CPlayItem* item = items[i];
        const ItemRecord& last = m_items[i];
        if (item != last.item || item->GetScene() != last.scene || item->GetPlayState() != last.state)
            return true;
        // A cut effect draws over the whole frame.
        if (buffer.GetEffectOutFor(items[i]))
            return true;
    }
    return false;
}

void COutputDamage::Unite(ScissorBox* damage, const ScissorBox& box) const
{
    const ScissorBox clipped = IntersectScissor(box, WholeBox());
    if (IsEmpty(clipped))
        return;
    if (IsEmpty(*damage)) {
        *damage = clipped;
        return;
    }
    const int32_t left = std::min((*damage)[0], clipped[0]);
    const int32_t bottom = std::min((*damage)[1], clipped[1]);
    const int32_t right = std::max((*damage)[0] + (*damage)[2], clipped[0] + clipped[2]);
    const int32_t top = std::max((*damage)[1] + (*damage)[3], clipped[1] + clipped[3]);
    *damage = {left, bottom, right - left, top - bottom};
}

bool COutputDamage::AddNodeDamage(CNode& node, int32_t frame, ScissorBox* damage)
{
    NodeRecord now;
    if (!Describe(node, frame, &now))
        return true; // not on air now; if it was, the unseen pass adds its box
    const NodeRecord* previous = FindPrevious(&node);
    if (previous)
        m_seen[static_cast<size_t>(previous - m_previous.data())] = 1;
    if (now.kind == Kind::NoPicture)
        return true;
    // Appeared, of a kind without a known box, moved or shown or hidden.
    if (!previous || now.kind == Kind::Unknown || previous->kind != now.kind || previous->geometry != now.geometry ||
        previous->visible != now.visible)
        return false;
    // A window or picture hidden in both frames draws nothing in either (a
    // clock waiting for its show action has no box at all).
    if (!now.visible && (now.kind == Kind::Boxed || now.kind == Kind::Changing))
        return true;
    if (now.kind == Kind::Scene)
        return previous->look == now.look;
    if (now.kind == Kind::Changing || previous->look != now.look) {
        if (!previous->boxed)
            return false;
        if (now.visible)
            Unite(damage, previous->box);
    }
    return true;
}

ScissorBox COutputDamage::Plan(CFrameBuffer& buffer, const std::vector<CPlayItem*>& items)
{
    m_current.clear();
    const ScissorBox whole = WholeBox();
    bool limited = m_enabled && !m_wholeNext && !buffer.IsInterlaced() && !buffer.GetCutEffectIn() &&
                   !ItemsChanged(buffer, items);
    m_items.clear();
    for (const CPlayItem* item : items)
        m_items.push_back({item, item->GetScene(), item->GetPlayState()});
    m_wholeNext = false;
    if (!limited)
        return whole;
    ScissorBox damage{0, 0, 0, 0};
    m_seen.assign(m_previous.size(), 0);
    for (CPlayItem* item : items) {
        CSceneGraph* scene = item->GetScene();
        if (!scene)
            return whole;
        const int32_t frame = item->GetOutputFrame();
        // A scene that does not hold its updates applies them as it draws
        // (a double buffer swapped in, a text manager's batch): what they
        // change is only known after the draw.
        const bool appliesUpdates = !scene->IsHoldingUpdates();
        for (CNode* node = scene->GetNextNodeInSet(nullptr, nullptr); node;
             node = scene->GetNextNodeInSet(node, nullptr)) {
            CPrimitive* primitive = node->GetPrimitive();
            if (appliesUpdates && primitive && primitive->HasPendingUpdate())
                return whole;
            if (!AddNodeDamage(*node, frame, &damage))
                return whole;
        }
    }
    // What was on air and is gone leaves its box.
    for (size_t i = 0; i < m_previous.size(); ++i) {
        const NodeRecord& gone = m_previous[i];
        if (m_seen[i] || gone.kind == Kind::NoPicture || !gone.visible)
            continue;
        if (gone.kind == Kind::Scene || !gone.boxed)
            return whole;
        Unite(&damage, gone.box);
    }
    return damage;
}

void COutputDamage::Record(CPlayItem& item)
{
    if (!m_enabled)
        return;
    CSceneGraph* scene = item.GetScene();
    if (!scene)
        return;
    const int32_t frame = item.GetOutputFrame();
    for (CNode* node = scene->GetNextNodeInSet(nullptr, nullptr); node; node = scene->GetNextNodeInSet(node, nullptr)) {
        NodeRecord record;
        if (!Describe(*node, frame, &record))
            continue;
        record.boxed = MeasureBox(*node, record.kind, &record.box);
        m_current.push_back(record);
    }
}

void COutputDamage::FinishFrame(int32_t frame, const ScissorBox& box)
{
    std::sort(m_current.begin(), m_current.end(),
              [](const NodeRecord& a, const NodeRecord& b) { return a.node < b.node; });
    m_previous.swap(m_current);
    m_current.clear();
    if (frame < 0)
        return;
    FrameRows rows;
    rows.frame = frame;
    rows.whole = box == WholeBox();
    rows.span = IsEmpty(box) ? RowSpan{} : RowSpan{box[1], box[3]};
    rows.columns = IsEmpty(box) ? ColumnSpan{} : ColumnSpan{box[0], box[2]};
    std::lock_guard lock(m_historyLock);
    m_history[static_cast<size_t>(frame) % kHistory] = rows;
}

bool COutputDamage::RowsSince(int32_t heldFrame, int32_t frame, RowSpan* span, ColumnSpan* columns) const
{
    if (heldFrame < 0 || frame < heldFrame || frame - heldFrame >= static_cast<int32_t>(kHistory))
        return false;
    int32_t bottom = 0;
    int32_t top = 0;
    int32_t left = 0;
    int32_t right = 0;
    std::lock_guard lock(m_historyLock);
    for (int32_t f = heldFrame + 1; f <= frame; ++f) {
        const FrameRows& rows = m_history[static_cast<size_t>(f) % kHistory];
        if (rows.frame != f || rows.whole)
            return false;
        if (rows.span.rows <= 0 || rows.columns.columns <= 0)
            continue;
        if (top <= bottom) {
            bottom = rows.span.y;
            top = rows.span.y + rows.span.rows;
            left = rows.columns.x;
            right = rows.columns.x + rows.columns.columns;
        } else {
            bottom = std::min(bottom, rows.span.y);
            top = std::max(top, rows.span.y + rows.span.rows);
            left = std::min(left, rows.columns.x);
            right = std::max(right, rows.columns.x + rows.columns.columns);
        }
    }
    *span = top > bottom ? RowSpan{bottom, top - bottom} : RowSpan{};
    if (columns)
        *columns = top > bottom ? ColumnSpan{left, right - left} : ColumnSpan{};
    return true;
}

} // namespace orvia
