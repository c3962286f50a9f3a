// The grid's editing commands: the context menu "Play List Popup" and its
// enabling, insert, delete, swap, apply, cut and undo, and the resets
// automation asks for.

#include "document/commands/CommandIds.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/lines/PlayListClipboard.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace orvia::playlist {

namespace {

struct PopupItem
{
    uint32_t id;
    const char* text;
    bool separatorAfter;
};

// Menu 135, "Play List Popup".
constexpr PopupItem kPopupItems[] = {
    {cmd::ID_PLAYLIST_UNDO, "&Undo\tCtrl+Z", true},
    {cmd::ID_PLAYLIST_CUT, "Cu&t\tCtrl+X", false},
    {cmd::ID_PLAYLIST_COPY, "&Copy\tCtrl+C", false},
    {cmd::ID_PLAYLIST_PASTE, "&Paste\tCtrl+V", false},
    {cmd::ID_PLAYLIST_DELETE, "&Delete\tDel", false},
    {cmd::ID_PLAYLIST_INSERT, "&Insert\tIns", true},
    {cmd::ID_PLAYLIST_APPLY, "&Apply\tCtrl+A", false},
    {cmd::ID_PLAYLIST_ADD_OFFSET, "Add &Offset\tCtrl+0", false},
    {cmd::ID_PLAYLIST_SWAP, "&Swap\tCtrl+S", true},
    {cmd::ID_PLAYLIST_EFFECT_PROPERTIES, "&Effect Properties", false},
    {cmd::ID_PLAYLIST_SET_AS_DEFAULT, "Set As De&fault", false},
};

constexpr const char* kNoTransitionName = "None";

bool ClipboardOffersLines()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasText() || data->hasFormat(PlayListMimeType()));
}

} // namespace

std::optional<bool> CPlayListCtrl::CommandEnabled(uint32_t id) const
{
    // Lines count in whole-line mode, cells outside it.
    int32_t lines = 0;
    int32_t cells = 0;
    for (int32_t row = 0; row < m_body.LineCount(); ++row) {
        const CPlayListLine* line = m_body.Line(row);
        if (m_wholeLines) {
            lines += line->Field(field::kLine)->selected ? 1 : 0;
            continue;
        }
        for (int32_t index = 0; index < line->FieldCount(); ++index)
            cells += line->Field(index)->selected ? 1 : 0;
    }
    const CPlayListLine* anchor = m_body.Line(m_anchorRow);
    switch (id) {
    case cmd::ID_PLAYLIST_UNDO:
        return m_undo.HasSteps();
    case cmd::ID_PLAYLIST_CUT:
        return lines > 0;
    case cmd::ID_PLAYLIST_COPY:
        return lines > 0 || cells > 0;
    case cmd::ID_PLAYLIST_PASTE:
        return ClipboardOffersLines();
    case cmd::ID_PLAYLIST_DELETE:
        return m_wholeLines && m_body.LineCount() > 0;
    case cmd::ID_PLAYLIST_GROUP:
        return lines > 1;
    case cmd::ID_PLAYLIST_UNGROUP:
        return anchor && m_groups.IsGrouped(m_anchorRow);
    case cmd::ID_PLAYLIST_APPLY:
        return lines > 1 || cells > 1;
    case cmd::ID_PLAYLIST_SWAP:
        return m_wholeLines && m_body.LineCount() > 1;
    case cmd::ID_PLAYLIST_EFFECT_PROPERTIES:
        return true;
    case cmd::ID_PLAYLIST_SET_AS_DEFAULT:
        return lines == 1 || cells > 0;
    default:
        return std::nullopt;
    }
}

std::unique_ptr<QMenu> CPlayListCtrl::MakeContextMenu()
{
    auto menu = std::make_unique<QMenu>(QStringLiteral("Play List Popup"));
    for (const PopupItem& item : kPopupItems) {
        QAction* action = menu->addAction(QString::fromLatin1(item.text));
        action->setData(item.id);
        std::optional<bool> enabled = m_owner.commandEnabled ? m_owner.commandEnabled(item.id) : std::nullopt;
        if (!enabled)
            enabled = CommandEnabled(item.id);
        if (enabled)
            action->setEnabled(*enabled);
        QObject::connect(action, &QAction::triggered, this, [this, id = item.id] {
            if (!m_owner.command || !m_owner.command(id))
                OnCommand(id);
        });
        if (item.separatorAfter)
            menu->addSeparator();
    }
    return menu;
}

void CPlayListCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu = MakeContextMenu();
    menu->exec(event->globalPos());
}

bool CPlayListCtrl::OnCommand(uint32_t id)
{
    switch (id) {
    case cmd::ID_PLAYLIST_UNDO:
        Undo();
        return true;
    case cmd::ID_PLAYLIST_CUT:
        Cut();
        return true;
    case cmd::ID_PLAYLIST_COPY:
        Copy();
        return true;
    case cmd::ID_PLAYLIST_PASTE:
        Paste();
        return true;
    case cmd::ID_PLAYLIST_DELETE:
        DeleteCommand();
        return true;
    case cmd::ID_PLAYLIST_INSERT:
        Insert();
        return true;
    case cmd::ID_PLAYLIST_APPLY:
        Apply();
        return true;
    case cmd::ID_PLAYLIST_SWAP:
        Swap();
        return true;
    case cmd::ID_PLAYLIST_GROUP:
    case cmd::ID_PLAYLIST_UNGROUP:
        // Taken, and nothing more: lines are not grouped by hand.
        return true;
    default:
        return false;
    }
}

void CPlayListCtrl::RefreshGroupMarks()
{
    for (int32_t row = 0; row < m_body.LineCount(); ++row) {
        CPlayListLine* line = m_body.Line(row);
        int32_t group = row;
        bool first = true;
        if (!m_groups.GroupIndexOf(row, &group, &first)) {
            group = row;
            first = true;
        }
        line->groupNumber = group;
        line->firstOfGroup = first;
    }
    viewport()->update();
}

void CPlayListCtrl::RecordLineCells(int32_t row)
{
    const CPlayListLine* line = m_body.Line(row);
    for (int32_t index = 0; line && index < line->FieldCount(); ++index)
        m_undo.PushFieldChange(line->Text(index), line->IsEnabled(index), row, index);
}

void CPlayListCtrl::ResetLineReporting(int32_t row)
{
    CPlayListLine* line = m_body.Line(row);
    if (!line)
        return;
    line->Reset();
    line->SetInParams(nullptr);
    line->SetOutParams(nullptr);
    for (int32_t index = 0; index < line->FieldCount(); ++index)
        ReportCell(row, index);
    RepaintRow(row);
}

void CPlayListCtrl::InsertEmptyLine(int32_t row, bool undoable)
{
    const int32_t last = m_body.LineCount() - 1;
    if (row < 0 || row > last)
        return;
    m_groups.RemoveLine(last);
    if (undoable)
        RecordLineCells(last);
    // The last line's object, emptied, becomes the new line at `row`.
    m_body.MoveLine(last, row);
    ResetLineReporting(row);
    viewport()->update();
    m_groups.InsertLine(row);
    if (undoable)
        m_undo.PushOperation(UndoKind::InsertLine, row, 0);
    RefreshGroupMarks();
}

void CPlayListCtrl::Insert()
{
    const auto held = LockLines();
    if (!m_body.Line(m_anchorRow))
        return;
    m_undo.BeginUndoGroup();
    // The reset line's cells are recorded at the last row, where Undo puts
    // the line back after taking the inserted one out.
    const int32_t last = m_body.LineCount() - 1;
    RecordLineCells(last);
    m_groups.RemoveLine(last);
    m_body.MoveLine(last, m_anchorRow);
    ResetLineReporting(m_anchorRow);
    viewport()->update();
    m_groups.InsertLine(m_anchorRow);
    m_undo.PushOperation(UndoKind::InsertLine, m_anchorRow, 0);
    RefreshGroupMarks();
}

void CPlayListCtrl::DeleteLine(int32_t row, bool undoable)
{
    const auto held = LockLines();
    if (!m_body.Line(row))
        return;
    if (undoable)
        RecordLineCells(row);
    m_groups.RemoveLine(row);
    const int32_t last = m_body.LineCount() - 1;
    m_body.MoveLine(row, last);
    ResetLineReporting(last);
    viewport()->update();
    m_groups.InsertLine(last);
    if (m_owner.lineRemoved)
        m_owner.lineRemoved(row);
    RedrawCursor();
    if (undoable)
        m_undo.PushOperation(UndoKind::DeleteLine, row, 0);
}

void CPlayListCtrl::DeleteCommand()
{
    const auto held = LockLines();
    setUpdatesEnabled(false);
    m_undo.BeginUndoGroup();
    auto groups = std::make_shared<CPlayListGroupManager::Block>();
    m_groups.CopyTo(*groups);
    m_undo.PushLineOperation(UndoKind::Groups, std::move(groups), m_anchorRow, m_anchorColumn);
    int32_t first = -1;
    if (m_wholeLines) {
        // A deleted line's place is taken by the next one: the same row is
        // looked at again, as many times as there were lines.
        int32_t row = 0;
        for (int32_t seen = 0; seen < m_body.LineCount() && row < m_body.LineCount(); ++seen) {
            if (m_body.Line(row)->Field(field::kLine)->selected) {
                if (first < 0)
                    first = row;
                DeleteLine(row, true);
            } else {
                ++row;
            }
        }
    }
    if (first < 0 && m_body.Line(m_anchorRow)) {
        first = m_anchorRow;
        DeleteLine(m_anchorRow, true);
    }
    if (first >= 0) {
        m_cursorRow = first;
        m_anchorRow = first;
    }
    RefreshGroupMarks();
    setUpdatesEnabled(true);
}

void CPlayListCtrl::DeleteLineForAutomation(int32_t row)
{
    const auto held = LockLines();
    if (!m_body.Line(row))
        return;
    DeleteLine(row, false);
    if (m_owner.isRunning && m_owner.isRunning() && row < m_currentLine) {
        --m_currentLine;
        NotifyCursor();
    }
    RefreshGroupMarks();
    RedrawCursor();
    viewport()->update();
}

void CPlayListCtrl::Swap()
{
    const auto held = LockLines();
    const int32_t row = m_anchorRow;
    if (!m_body.Line(row) || !m_body.Line(row + 1))
        return;
    m_body.SwapLines(row, row + 1);
    m_undo.BeginUndoGroup();
    m_undo.PushOperation(UndoKind::SwapLines, row, row + 1);
    RepaintRow(row);
    RepaintRow(row + 1);
    SetCursor(row + 1, m_anchorColumn);
    ScrollToLine(row + 1);
    RedrawCursor();
    RefreshGroupMarks();
}

void CPlayListCtrl::Apply()
{
    const auto held = LockLines();
    const int32_t column = m_anchorColumn;
    CPlayListLine* source = m_body.Line(m_anchorRow);
    if (!source || !source->Field(column))
        return;
    const std::string text = source->Text(column);
    const bool effectColumn = column == field::kEffect || column == field::kChannel;
    const std::string effect = source->Text(field::kEffect);
    const CPlayListField::EffectBlock block = source->Field(field::kEffect)->effectBlock;
    std::unique_ptr<CCutEffectParams> inCopy;
    std::unique_ptr<CCutEffectParams> outCopy;
    if (effectColumn) {
        std::string in;
        std::string out;
        CPlayListLine::SplitPair(CPlayListLine::WithoutLineEffectMarks(effect), &in, &out);
        if (source->InParams() && !in.empty() && in != kNoTransitionName)
            inCopy = source->InParams()->Clone();
        if (source->OutParams() && !out.empty() && out != kNoTransitionName)
            outCopy = source->OutParams()->Clone();
    }
    setUpdatesEnabled(false);
    m_undo.BeginUndoGroup();
    for (int32_t row = 0; row < m_body.LineCount(); ++row) {
        CPlayListLine* line = m_body.Line(row);
        const CPlayListField* cell = line->Field(column);
        if (line->IsBlank() || !cell || !cell->selected)
            continue;
        SetCell(row, column, text);
        if (column == field::kChannel)
            SetCell(row, field::kEffect, effect);
        if (effectColumn && line != source) {
            line->ParseTransitionPair(CPlayListLine::WithoutLineEffectMarks(effect));
            line->SetInParams(inCopy && line->InParams() ? inCopy->Clone() : nullptr);
            line->SetOutParams(outCopy && line->OutParams() ? outCopy->Clone() : nullptr);
            line->Field(field::kEffect)->effectBlock = block;
        }
        RepaintCell(row, column);
    }
    setUpdatesEnabled(true);
    viewport()->update();
}

void CPlayListCtrl::Cut()
{
    Copy();
    DeleteCommand();
}

void CPlayListCtrl::UndoItem(const PlaylistUndoItem& item)
{
    switch (item.kind) {
    case UndoKind::CellChange: {
        CPlayListLine* line = m_body.Line(item.row);
        if (!line || !line->Field(item.second))
            return;
        line->SetFieldText(item.second, item.text);
        line->SetEnabled(item.second, item.enabled);
        ReportCell(item.row, item.second);
        RepaintRow(item.row);
        SetCursor(item.row, item.second);
        return;
    }
    case UndoKind::InsertLine:
        DeleteLine(item.row, false);
        return;
    case UndoKind::DeleteLine:
        InsertEmptyLine(item.row, false);
        return;
    case UndoKind::SwapLines:
        m_body.SwapLines(item.row, item.second);
        RepaintRow(item.row);
        RepaintRow(item.second);
        return;
    case UndoKind::Groups:
        if (item.groups)
            m_groups.Attach(*item.groups);
        return;
    }
}

void CPlayListCtrl::Undo()
{
    const auto held = LockLines();
    m_undo.SetRecording(false);
    setUpdatesEnabled(false);
    m_undoing = true;
    PlaylistUndoItem item;
    while (m_undo.PopUndo(&item)) {
        ClearSelection();
        UndoItem(item);
    }
    RefreshGroupMarks();
    RedrawCursor();
    ScrollToLine(m_anchorRow);
    setUpdatesEnabled(true);
    viewport()->update();
    m_undo.SetRecording(true);
    m_undoing = false;
}

void CPlayListCtrl::ResetAllLines()
{
    const auto held = LockLines();
    for (int32_t row = 0; row < m_body.LineCount(); ++row)
        ResetLineReporting(row);
    RefreshGroupMarks();
    RedrawCursor();
    viewport()->update();
}

void CPlayListCtrl::ClearAllLines()
{
    const auto held = LockLines();
    m_flasher.StopAll();
    for (int32_t row = 0; row < m_body.LineCount(); ++row)
        m_body.Line(row)->Clear();
    viewport()->update();
}

void CPlayListCtrl::Flash(int32_t line, int32_t onMs, int32_t offMs, uint32_t colour, int32_t durationMs)
{
    m_flasher.Flash(line, onMs, offMs, colour, durationMs);
    viewport()->update();
}

} // namespace orvia::playlist
