#pragma once

// CPlayListUndoStack: the grid's undo steps. A step is the records of one
// command; Undo takes the last step's records back, last first. A record
// is a cell change (its old text and enabled flag), an inserted, deleted or
// swapped line, or the groups as they were before a delete.
//
// Every push and pop is told to the notify function (true for a push,
// false for a pop or a clear): the view counts them for the document's
// modified flag.

#include "playlist/lines/PlayListGroupManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvia::playlist {

enum class UndoKind : int32_t {
    CellChange = 0,
    InsertLine = 1,
    DeleteLine = 2,
    SwapLines = 5,
    Groups = 8,
};

struct PlaylistUndoItem
{
    std::string text;
    int32_t row = 0;
    // The field of a cell change, the second row of a swap, the anchor
    // column of a groups record.
    int32_t second = 0;
    UndoKind kind = UndoKind::CellChange;
    bool enabled = true;
    std::shared_ptr<const CPlayListGroupManager::Block> groups;
};

class CPlayListUndoStack
{
public:
    void SetNotify(std::function<void(bool pushed)> notify) { m_notify = std::move(notify); }
    void SetRecording(bool on) { m_recording = on; }
    bool IsRecording() const { return m_recording; }
    bool HasSteps() const;
    std::size_t StepCount() const { return m_steps.size(); }

    void BeginUndoGroup();
    void PushFieldChange(const std::string& oldText, bool enabled, int32_t row, int32_t field);
    void PushOperation(UndoKind kind, int32_t row, int32_t second);
    void PushLineOperation(UndoKind kind, std::shared_ptr<const CPlayListGroupManager::Block> groups, int32_t row,
                           int32_t second);
    // The last record of the last step, removed; false (and the empty step
    // removed) when that step has no more.
    bool PopUndo(PlaylistUndoItem* item);
    void ClearUndo();

private:
    void Push(PlaylistUndoItem item);

    std::vector<std::vector<PlaylistUndoItem>> m_steps;
    std::function<void(bool)> m_notify;
    bool m_recording = true;
};

} // namespace orvia::playlist
