#include "playlist/grid/PlayListUndoStack.h"

namespace orvia::playlist {

bool CPlayListUndoStack::HasSteps() const
{
    return !m_steps.empty();
}

void CPlayListUndoStack::BeginUndoGroup()
{
    m_steps.emplace_back();
}

void CPlayListUndoStack::Push(PlaylistUndoItem item)
{
    if (!m_recording)
        return;
    if (m_steps.empty())
        BeginUndoGroup();
    m_steps.back().push_back(std::move(item));
    if (m_notify)
        m_notify(true);
}

void CPlayListUndoStack::PushFieldChange(const std::string& oldText, bool enabled, int32_t row, int32_t field)
{
    PlaylistUndoItem item;
    item.text = oldText;
    item.enabled = enabled;
    item.row = row;
    item.second = field;
    item.kind = UndoKind::CellChange;
    Push(std::move(item));
}

void CPlayListUndoStack::PushOperation(UndoKind kind, int32_t row, int32_t second)
{
    PlaylistUndoItem item;
    item.kind = kind;
    item.row = row;
    item.second = second;
    Push(std::move(item));
}

void CPlayListUndoStack::PushLineOperation(UndoKind kind, std::shared_ptr<const CPlayListGroupManager::Block> groups,
                                           int32_t row, int32_t second)
{
    PlaylistUndoItem item;
    item.kind = kind;
    item.groups = std::move(groups);
    item.row = row;
    item.second = second;
    Push(std::move(item));
}

bool CPlayListUndoStack::PopUndo(PlaylistUndoItem* item)
{
    if (m_steps.empty())
        return false;
    std::vector<PlaylistUndoItem>& step = m_steps.back();
    if (step.empty()) {
        m_steps.pop_back();
        return false;
    }
    *item = std::move(step.back());
    step.pop_back();
    if (m_notify)
        m_notify(false);
    return true;
}

void CPlayListUndoStack::ClearUndo()
{
    m_steps.clear();
    if (m_notify)
        m_notify(false);
}

} // namespace orvia::playlist
