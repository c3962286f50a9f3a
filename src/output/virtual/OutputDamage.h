#pragma once

// COutputDamage: what part of an output's frame changed since the frame
// before, so that the output clears, draws and reads back only that part.
//
// Per frame, before the draw (Plan), each playing element is compared with
// what it was when the last frame was drawn: its evaluated animation values
// (those that move it apart from those that only change its look: colour,
// transparency, a crawl's or roll's progress, texture offsets), whether it is
// visible, and its screen box recorded after that draw. The damage is the
// union of the boxes of the elements that changed their look, appeared in a
// box already known or disappeared; the whole frame when an element moved
// (its new box is only known once it is laid out and drawn), appeared, is of
// a kind whose box is not known (3D objects, masks, object textures, plug-in
// objects, text drawn with the scene camera or with text effects), when a
// node got another primitive or a picture another image, when a primitive
// has an update that the scene applies as it draws (a double buffer swapped
// in on air), when the play items, their states or a cut effect changed, and
// on the first frame.
// Clocks and timers, and text windows that show a flipbook or a movie in
// their text, count as changed on every frame (their text follows the time,
// their pictures move on by themselves). After each item's draw (Record) the boxes are taken again.
//
// The damage of each frame is kept for a while (FrameRows) so that a holder
// of an older frame (a pixel-pack buffer, a slot of the capture ring, a
// shared frame) learns which rows to refresh to hold a newer one.
//
// Plan and Record run on the rendering thread; RowsSince may be called from
// any thread.

#include "gl/ClippedScissor.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

class CNode;
class CSceneGraph;

namespace orvia {

class CFrameBuffer;
class CPlayItem;

class COutputDamage
{
public:
    // A band of rows (GL rows, from the bottom): rows 0 is nothing.
    struct RowSpan
    {
        int32_t y = 0;
        int32_t rows = 0;
    };

    COutputDamage();

    // Off: every frame is whole (the comparison with full redraws).
    void SetEnabled(bool on);
    bool IsEnabled() const { return m_enabled; }
    // A new play (or a new size): the next frame is whole and nothing
    // older is known.
    void Reset(int32_t width, int32_t height);

    // The box to clear and draw this frame (the whole frame when it cannot
    // be limited). The items' nodes must be enabled for their frame already.
    ScissorBox Plan(CFrameBuffer& buffer, const std::vector<CPlayItem*>& items);
    // After an item's draw: the boxes of its nodes as they were drawn.
    void Record(CPlayItem& item);
    // After the frame's draw: keeps `box` as the damage of `frame`.
    void FinishFrame(int32_t frame, const ScissorBox& box);

    // A band of columns: columns 0 is nothing.
    struct ColumnSpan
    {
        int32_t x = 0;
        int32_t columns = 0;
    };

    // The rows that changed after `heldFrame` up to and with `frame`; false
    // when they are not known (a held frame of -1, too old, or a frame
    // missing from the record): the holder takes the whole frame. With
    // `columns`, also the columns that changed in those rows (outside them
    // the rows are as the held frame has them).
    bool RowsSince(int32_t heldFrame, int32_t frame, RowSpan* span, ColumnSpan* columns = nullptr) const;
    // The whole frame's rows.
    RowSpan WholeRows() const { return {0, m_height}; }
    ScissorBox WholeBox() const { return {0, 0, m_width, m_height}; }
    static bool IsEmpty(const ScissorBox& box) { return box[2] <= 0 || box[3] <= 0; }

private:
    // How a node's box is known.
    enum class Kind : uint8_t { NoPicture, Scene, Boxed, Changing, Unknown };
    struct NodeRecord
    {
        const CNode* node = nullptr;
        uint64_t geometry = 0;
        uint64_t look = 0;
        ScissorBox box{0, 0, 0, 0};
        Kind kind = Kind::Unknown;
        bool boxed = false;
        bool visible = false;
    };
    struct ItemRecord
    {
        const CPlayItem* item = nullptr;
        const CSceneGraph* scene = nullptr;
        uint32_t state = 0;
    };
    struct FrameRows
    {
        int32_t frame = -1;
        RowSpan span;
        ColumnSpan columns;
        bool whole = true;
    };
    static constexpr size_t kHistory = 128;

    // The node's kind, its two hashes and visibility at `frame`; false when
    // it has no state there (not on air).
    bool Describe(CNode& node, int32_t frame, NodeRecord* record) const;
    bool MeasureBox(CNode& node, Kind kind, ScissorBox* box) const;
    const NodeRecord* FindPrevious(const CNode* node) const;
    bool ItemsChanged(CFrameBuffer& buffer, const std::vector<CPlayItem*>& items) const;
    // Adds a node's planned damage; false when the frame must be whole.
    bool AddNodeDamage(CNode& node, int32_t frame, ScissorBox* damage);
    void Unite(ScissorBox* damage, const ScissorBox& box) const;

    bool m_enabled = true;
    bool m_wholeNext = true;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<NodeRecord> m_previous; // sorted by node, the last frame's draw
    std::vector<NodeRecord> m_current;  // this frame's, as items are drawn
    std::vector<ItemRecord> m_items;    // the last frame's items
    std::vector<uint8_t> m_seen;        // per previous record: on air this frame
    mutable std::mutex m_historyLock;   // guards m_history
    std::array<FrameRows, kHistory> m_history{};
};

} // namespace orvia
