#pragma once

// CUndoList: the canvas document's undo history, and the compound event of
// edits that change several objects at once (a list is itself an event, so
// compounds nest).
//
// The history keeps at most kCapacity events, oldest first, and a position
// between them: events before it can be undone, events from it on redone.
// Adding an event forgets every redoable one (each told OnDiscard with
// itself) and, at the cap, the oldest (told OnDiscard with null).
//
// A step refused because its event's scene is running leaves the position
// where it was, so that a later step in the other direction never re-applies
// an edit that was not taken back.
//
// User-interface thread only.

#include "document/undo/UndoEvent.h"

#include <cstddef>
#include <list>
#include <memory>

namespace orvia {
class IUndoHost;
}

class CUndoList : public CUndoEvent
{
public:
    static constexpr int kCapacity = 100;

    // `host` marks the document modified and lends the canvas context (null:
    // the IUndoHost service, when there is one).
    explicit CUndoList(orvia::IUndoHost* host = nullptr);
    ~CUndoList() override;

    // Takes ownership; null is ignored.
    void Add(CUndoEvent* event);
    // One step back / forward; false at the end, or when the event's scene
    // runs (the position then stays).
    bool UndoStep();
    bool RedoStep();
    // Deletes the events that match the clear mask (when deleteMatching),
    // keeping the others in order; the position goes to the end.
    void Clear(bool deleteMatching);

    bool CanUndo() const { return m_position != m_events.begin(); }
    bool CanRedo() const { return m_position != m_events.end(); }
    int Count() const { return static_cast<int>(m_events.size()); }
    // Events before the position.
    int UndoableCount() const;
    // The event at index (oldest 0), or null.
    CUndoEvent* EventAt(int index) const;

    int32_t GetClearMask() const { return m_clearMask; }
    void SetClearMask(int32_t mask) { m_clearMask = mask; }
    bool IsUndoing() const { return m_undoing; }
    bool IsRedoing() const { return m_redoing; }

    // ---- as a compound event ----
    // Members newest first; skips members of running scenes; the OR of the results.
    bool Undo() override;
    // Members oldest first, the same way.
    bool Redo() override;
    // Finishes each member, deleting those that answer false; then the
    // name; true when a member remains.
    bool Finish() override;
    // One member: its name; several: "Collection from \"first\" to \"last\"".
    void UpdateName() override;

private:
    using Events = std::list<std::unique_ptr<CUndoEvent>>;

    orvia::IUndoHost* Host() const;
    void MarkModified(CUndoEvent& event) const;
    // Deletes one event (told OnDiscard with `told`), lending the canvas
    // context first for a background event when not yet lent in this Add.
    Events::iterator Discard(Events::iterator it, bool toldItself, bool& contextLent);

    orvia::IUndoHost* m_host;
    Events m_events;
    Events::iterator m_position;
    int32_t m_clearMask = kCategoryAll;
    bool m_undoing = false;
    bool m_redoing = false;
};

// Whether the scene of the event's node is running (its steps are refused).
bool IsUndoEventOnRunningScene(const CUndoEvent& event);
