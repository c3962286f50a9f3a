#pragma once

// CUndoEvent: one undoable edit of a canvas. It knows the node the edit
// concerns (holding a counted reference on it), takes the edit back (Undo),
// applies it again (Redo), completes itself after the edit (Finish), and
// carries a display name for the operator.
//
// Events live on the heap and are owned by the one list they were added to
// (CUndoList), or by their creator until then.

#include <QString>

#include <cstdint>

class CNode;

class CUndoEvent
{
public:
    // Kind codes of the history (the kinds that have one).
    static constexpr int32_t kKindAddNode = 0;
    static constexpr int32_t kKindDelNode = 2;
    static constexpr int32_t kKindAddKF = 3;
    static constexpr int32_t kKindModKF = 4;
    static constexpr int32_t kKindDelKF = 5;
    static constexpr int32_t kKindReverseKF = 6;
    static constexpr int32_t kKindMoveKF = 7;
    static constexpr int32_t kKindGroup = 8;
    static constexpr int32_t kKindUngroup = 9;
    static constexpr int32_t kKindEditText = 10;
    static constexpr int32_t kKindEraseTextInWindow = 11;
    static constexpr int32_t kKindEraseAllText = 12;
    static constexpr int32_t kKindSetBkg = 13;
    static constexpr int32_t kKindAdjustTL = 15;
    // Events without a kind code (compounds, attribute and alignment edits).
    static constexpr int32_t kKindNone = -1;

    // Clear categories (bit mask of Matches and CUndoList::Clear).
    static constexpr int32_t kCategoryOrdinary = 0x4;
    static constexpr int32_t kCategoryFlagged = 0x8;
    static constexpr int32_t kCategoryBackground = 0x10;
    static constexpr int32_t kCategoryAll = 0x1C;
    // The primitive flag-word bit that puts a node's edits in kCategoryFlagged.
    static constexpr uint32_t kFlaggedPrimitiveBit = 0x10;

    explicit CUndoEvent(CNode* node = nullptr, int32_t kind = kKindNone);
    virtual ~CUndoEvent();
    CUndoEvent(const CUndoEvent&) = delete;
    CUndoEvent& operator=(const CUndoEvent&) = delete;

    virtual CNode* GetNode() const { return m_node; }
    // True when the edit was taken back / applied again.
    virtual bool Undo() = 0;
    virtual bool Redo() = 0;
    // Completes the event after the edit; false: nothing changed, the caller
    // deletes the event instead of adding it. By default the event performs
    // its own Redo.
    virtual bool Finish() { return Redo(); }
    // Rebuilds the display name from the event's contents.
    virtual void UpdateName() {}
    virtual const QString& GetName() const { return m_name; }
    // Told just before a history deletes the event: with the event itself
    // when it leaves the redo end, with null when the cap drops it.
    virtual void OnDiscard(CUndoEvent* dropped) { (void)dropped; }
    // Whether the event belongs to one of the clear categories in the mask.
    virtual bool Matches(int32_t categories) const { (void)categories; return true; }

    int32_t GetKind() const { return m_kind; }

protected:
    // Replaces the node, moving the counted reference.
    void SetNode(CNode* node);
    void SetName(const QString& name) { m_name = name; }
    // The rule of kinds bound to a node: no node, true; a node without
    // primitive, the ordinary category; otherwise the flagged category when
    // the primitive carries the flag bit, else the ordinary one.
    bool MatchesNodeCategories(int32_t categories) const;

    // ---- the shared steps of the node structure events
    // (UndoEventNodes.cpp); both need the current canvas document and its
    // current scene, and answer false without them ----
    // Takes the node (of the current scene only) out of the scene with its
    // children: a running clock or timer stops, the views hear hint 5 first.
    // The node's parent is kept (counted) so that RestoreNode puts the node
    // back under it: leaving the scene unhooks the node from its parent.
    bool RemoveNode(CNode* node);
    // Links the same node back under its parent with its id, brings its
    // animation state and clock up to date, restores the children that show
    // in the timeline with it, and announces it (hint 4) unless its parent
    // keeps its children out of the timeline.
    bool RestoreNode(CNode* node);

    // ---- the shared step of the key events (UndoEventKeys.cpp) ----
    // After keys of the node changed: its scene's auto-follow list is built
    // again and applied when it has entries.
    static void FollowKeyChanges(CNode* node);
    // The views hear of the node's attribute (hint (attribute << 16) | 11),
    // through the current canvas document; false without one.
    static bool AnnounceAttribute(CNode* node, int32_t attribute);
    // The views hear the hint with the node.
    static bool Announce(CNode* node, uint32_t hint);

private:
    void KeepFormerParent(CNode* parent);

    CNode* m_node = nullptr;
    // The parent the event's node had when RemoveNode took it out (counted).
    CNode* m_formerParent = nullptr;
    int32_t m_kind;
    QString m_name;
};
