// The grid's keys: column and row moves of the edit cursor, moves of the
// current line, typed choices.

#include "document/commands/CommandIds.h"
#include "playlist/grid/PlayListCtrl.h"

#include <QKeyEvent>

#include <cctype>

namespace orvia::playlist {

namespace {

constexpr const char* kEndControl = "End";

bool IsNavigationKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown
        || key == Qt::Key_Home || key == Qt::Key_End;
}

int32_t WrapRow(int32_t row, int32_t count)
{
    return ((row % count) + count) % count;
}

} // namespace

int32_t CPlayListCtrl::SectionBoundary(int32_t line) const
{
    const CPlayListLine* from = m_body.Line(line);
    if (!from)
        return std::max(m_body.LineCount() - 1, 0);
    const bool filled = from->IsFilled();
    for (int32_t row = line + 1; row < m_body.LineCount(); ++row) {
        const CPlayListLine* next = m_body.Line(row);
        if (next->Text(field::kControl) == kEndControl || next->IsFilled() != filled)
            return row;
    }
    return m_body.LineCount() - 1;
}

int32_t CPlayListCtrl::StepRow(int32_t row, int key) const
{
    const int32_t count = m_body.LineCount();
    switch (key) {
    case Qt::Key_Up:
        return WrapRow(row - 1, count);
    case Qt::Key_Down:
        return WrapRow(row + 1, count);
    case Qt::Key_PageUp:
        return WrapRow(row - kPageStep, count);
    case Qt::Key_PageDown:
        return WrapRow(row + kPageStep, count);
    case Qt::Key_Home:
        return 0;
    default:
        return SectionBoundary(row);
    }
}

void CPlayListCtrl::MoveCurrentLineByKey(int key)
{
    const int32_t count = m_body.LineCount();
    int32_t line = m_currentLine;
    if (key == Qt::Key_Up)
        line = std::max(line - 1, 0);
    else if (key == Qt::Key_Down)
        line = line + 1 >= count ? 0 : line + 1;
    else
        line = StepRow(line, key);
    const bool moved = line != m_currentLine;
    SetCurrentLine(line, true);
    if (moved)
        PreviewCurrentLine();
}

int32_t CPlayListCtrl::NextVisibleColumn(int32_t field, int step) const
{
    const int32_t last = m_body.ColumnCount() - 1;
    int32_t column = field + step;
    if (step > 0 && (column == field::kInTime || column == field::kOutTime))
        column = field::kChannel;
    if (step < 0 && (column == field::kInTime || column == field::kOutTime))
        column = field::kFileName;
    if (column > last)
        column = 0;
    if (column < 0)
        column = last;
    return column;
}

bool CPlayListCtrl::HandleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    const int32_t count = m_body.LineCount();
    if (count == 0 || m_cursorRow < 0)
        return false;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    char typed = 0;
    // Ctrl with anything but a move is a command (Ctrl+S, Ctrl+C ...), not typing.
    if (ctrl && !IsNavigationKey(key))
        return false;
    if ((key == Qt::Key_Tab && !shift) || key == Qt::Key_Right) {
        m_cursorColumn = NextVisibleColumn(m_cursorColumn, 1);
    } else if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift) || key == Qt::Key_Left) {
        m_cursorColumn = NextVisibleColumn(m_cursorColumn, -1);
    } else if (key == Qt::Key_Space) {
    } else if (IsNavigationKey(key)) {
        if (ctrl) {
            MoveCurrentLineByKey(key);
            return true;
        }
        const int32_t start = m_cursorRow;
        int32_t row = StepRow(start, key);
        const int stepKey = key == Qt::Key_Home || key == Qt::Key_End ? int(Qt::Key_Down) : key;
        int32_t steps = 1;
        while (!m_body.Line(row)->IsEnabled(m_cursorColumn) && steps < count) {
            row = StepRow(row, stepKey);
            ++steps;
        }
        m_cursorRow = m_body.Line(row)->IsEnabled(m_cursorColumn) ? row : start;
    } else {
        const QByteArray latin = text.toLatin1();
        if (latin.size() != 1 || !std::isalnum(static_cast<unsigned char>(latin[0])))
            return false;
        typed = latin[0];
    }
    const int32_t row = m_cursorRow;
    CPlayListLine* line = m_body.Line(row);
    const ColumnInfo* column = m_body.Column(m_cursorColumn);
    if (line && column && line->IsEnabled(m_cursorColumn)) {
        std::string choice;
        if (column->kind == ColumnKind::Choice && typed) {
            if (ChoiceByTypedCharacter(*column, typed, line->Text(m_cursorColumn), &choice))
                SetChoice(row, m_cursorColumn, choice);
        } else if (!typed) {
            ActivateCell(row, m_cursorColumn, Qt::NoModifier);
        }
    } else {
        ClearSelection();
    }
    ScrollToLine(m_cursorRow);
    RedrawCursor();
    return true;
}

bool CPlayListCtrl::KeyCommand(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    uint32_t id = 0;
    switch (event->key()) {
    case Qt::Key_Z:
        id = ctrl ? cmd::ID_PLAYLIST_UNDO : 0;
        break;
    case Qt::Key_X:
        // Ctrl+X cuts; "x" on the Effect column edits the line's own effects.
        if (!ctrl && CursorColumn() == field::kEffect && m_owner.editLineEffect) {
            m_owner.editLineEffect();
            return true;
        }
        id = ctrl ? cmd::ID_PLAYLIST_CUT : 0;
        break;
    case Qt::Key_C:
        id = ctrl ? cmd::ID_PLAYLIST_COPY : 0;
        break;
    case Qt::Key_V:
        id = ctrl ? cmd::ID_PLAYLIST_PASTE : 0;
        break;
    case Qt::Key_A:
        id = ctrl ? cmd::ID_PLAYLIST_APPLY : 0;
        break;
    case Qt::Key_0:
        id = ctrl ? cmd::ID_PLAYLIST_ADD_OFFSET : 0;
        break;
    case Qt::Key_S:
        id = ctrl ? cmd::ID_PLAYLIST_SWAP : 0;
        break;
    case Qt::Key_Delete:
        id = cmd::ID_PLAYLIST_DELETE;
        break;
    case Qt::Key_Insert:
        id = cmd::ID_PLAYLIST_INSERT;
        break;
    default:
        break;
    }
    if (id == 0)
        return false;
    // A key runs its command only while the menu item would be enabled.
    std::optional<bool> enabled = m_owner.commandEnabled ? m_owner.commandEnabled(id) : std::nullopt;
    if (!enabled)
        enabled = CommandEnabled(id);
    if (enabled && !*enabled)
        return true;
    if (!m_owner.command || !m_owner.command(id))
        OnCommand(id);
    return true;
}

void CPlayListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (KeyCommand(event))
        return;
    if (!HandleKey(event->key(), event->modifiers(), event->text()))
        QAbstractScrollArea::keyPressEvent(event);
}

} // namespace orvia::playlist
