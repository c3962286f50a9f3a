#include "playlist/grid/PlayListCtrl.h"

#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/grid/PlayListButton.h"
#include "playlist/grid/PlayListPopupEdit.h"
#include "playlist/grid/PlayListPopupLoop.h"
#include "playlist/grid/PlayListPopupNumeric.h"
#include "playlist/grid/TimeCodeEdit.h"
#include "playlist/grid/PlayListPreview.h"
#include "scene/ports/PauseGpi.h"

#include <QScrollBar>

#include <algorithm>

namespace orvia::playlist {

namespace {

constexpr const char* kDefaultChannel = "1";

void ShowGpiConflict(int32_t gpi, int32_t line)
{
    PromptRequest request = PromptRequest::FromType(
        QStringLiteral("Use of GPI %1 on line %2 of this playlist may yield unexpected results").arg(gpi).arg(line),
        MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
    request.caption = QStringLiteral("Global GPI Conflict!");
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

} // namespace

CPlayListCtrl::CPlayListCtrl(std::vector<ColumnInfo> columns, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_body(std::move(columns)),
      m_flasher([this] { viewport()->update(); }, [this](int32_t line) { return m_body.Line(line) != nullptr; })
{
    m_buttons.assign(static_cast<std::size_t>(m_body.ColumnCount()), nullptr);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    m_body.isGlobalGpi = [](int32_t gpi) {
        const IPauseGpi* gpis = Service<IPauseGpi>();
        return gpis && gpis->IsAssignedToGlobalAction(gpi);
    };
    m_body.onGpiConflict = ShowGpiConflict;
}

void CPlayListCtrl::SetOwner(Owner owner)
{
    m_owner = std::move(owner);
    m_undo.SetNotify([this](bool pushed) {
        if (m_owner.undoStep)
            m_owner.undoStep(pushed);
    });
}

CPlayListCtrl::~CPlayListCtrl()
{
    // The editor goes first: it hands its text to the grid when it loses the focus.
    delete m_editor.data();
}

void CPlayListCtrl::SetColumnButton(int32_t field, CPlayListButton* button)
{
    if (field < 0 || field >= m_body.ColumnCount())
        return;
    m_buttons[static_cast<std::size_t>(field)] = button;
    if (button)
        button->Attach(this, field);
}

CPlayListButton* CPlayListCtrl::ColumnButton(int32_t field) const
{
    return field >= 0 && field < m_body.ColumnCount() ? m_buttons[static_cast<std::size_t>(field)] : nullptr;
}

CPlayListPopupEdit* CPlayListCtrl::Editor() const
{
    return m_editor.data();
}

void CPlayListCtrl::Initialise(bool defaultLines)
{
    if (defaultLines && m_body.LineCount() == 0)
        m_body.InsertDefaultLines(CPlayListBody::kDefaultLineCount);
    m_groups.Reset(m_body.LineCount());
    RefreshGroupMarks();
    UpdateScrollRange();
    SetCursor(0, 0);
    RedrawCursor();
}

void CPlayListCtrl::UpdateScrollRange()
{
    verticalScrollBar()->setRange(0, std::max(0, m_body.LineCount() - ItemsPerPage()));
    verticalScrollBar()->setPageStep(std::max(1, ItemsPerPage()));
}

int32_t CPlayListCtrl::TopIndex() const
{
    return verticalScrollBar()->value();
}

int32_t CPlayListCtrl::ItemsPerPage() const
{
    return std::max(1, viewport()->height() / m_itemHeight);
}

void CPlayListCtrl::SetCursor(int32_t row, int32_t column)
{
    m_cursorRow = row;
    m_cursorColumn = column;
}

void CPlayListCtrl::RedrawCursor()
{
    RepaintCell(m_anchorRow, m_anchorColumn);
    m_anchorRow = m_cursorRow;
    m_anchorColumn = m_cursorColumn;
    RepaintCell(m_anchorRow, m_anchorColumn);
    NotifyCursor();
}

void CPlayListCtrl::NotifyCursor()
{
    if (m_owner.cursorMoved)
        m_owner.cursorMoved(m_currentLine, (m_currentLine - TopIndex()) * m_itemHeight);
}

void CPlayListCtrl::SetCurrentLine(int32_t line, bool scroll)
{
    if (m_body.LineCount() == 0)
        return;
    m_currentLine = std::clamp(line, 0, m_body.LineCount() - 1);
    if (scroll)
        ScrollToLine(m_currentLine);
    RedrawCursor();
}

void CPlayListCtrl::ScrollToLine(int32_t line)
{
    const int32_t offset = m_owner.scrollRows ? m_owner.scrollRows(ItemsPerPage()) : ItemsPerPage() / 2;
    verticalScrollBar()->setValue(std::max(line - offset, 0));
    viewport()->update();
}

void CPlayListCtrl::RepaintRow(int32_t row)
{
    if (row >= 0)
        viewport()->update(QRect(0, (row - TopIndex()) * m_itemHeight, viewport()->width(), m_itemHeight));
}

void CPlayListCtrl::RepaintCell(int32_t row, int32_t field)
{
    // The cursor's frame reaches past the cell; the row is cheap to paint.
    (void)field;
    RepaintRow(row);
}

// ---- selection ----

void CPlayListCtrl::SetSelected(int32_t row, int32_t field, bool selected)
{
    CPlayListLine* line = m_body.Line(row);
    CPlayListField* cell = line ? line->Field(field) : nullptr;
    if (cell && cell->selected != selected) {
        cell->selected = selected;
        RepaintRow(row);
    }
}

void CPlayListCtrl::ClearSelection()
{
    for (int32_t row = 0; row < m_body.LineCount(); ++row) {
        for (int32_t field = 0; field < m_body.ColumnCount(); ++field)
            SetSelected(row, field, false);
    }
}

int32_t CPlayListCtrl::CountSelected() const
{
    int32_t count = 0;
    for (int32_t row = 0; row < m_body.LineCount(); ++row) {
        const CPlayListLine* line = m_body.Line(row);
        for (int32_t field = 0; field < line->FieldCount(); ++field)
            count += line->Field(field)->selected ? 1 : 0;
    }
    return count;
}

void CPlayListCtrl::SelectColumn(int32_t field)
{
    ClearSelection();
    m_wholeLines = field == field::kLine;
    for (int32_t row = 0; row < m_body.LineCount(); ++row) {
        if (m_wholeLines)
            m_body.Line(row)->SelectAll(true);
        else
            SetSelected(row, field, true);
    }
    viewport()->update();
    SetCursor(TopIndex(), field);
    RedrawCursor();
    for (CPlayListButton* button : m_buttons) {
        if (button)
            button->update();
    }
}

bool CPlayListCtrl::IsColumnSelected(int32_t field) const
{
    if (m_body.LineCount() == 0)
        return false;
    for (int32_t row = 0; row < m_body.LineCount(); ++row) {
        const CPlayListField* cell = m_body.Line(row)->Field(field);
        if (!cell || !cell->selected)
            return false;
    }
    return true;
}

void CPlayListCtrl::ExtendSelection()
{
    const int32_t first = std::min(m_anchorRow, m_cursorRow);
    const int32_t last = std::max(m_anchorRow, m_cursorRow);
    if (m_anchorColumn == field::kLine && m_anchorColumn != m_cursorColumn) {
        m_cursorColumn = m_anchorColumn;
        m_wholeLines = true;
    }
    const int32_t left = std::min(m_anchorColumn, m_cursorColumn);
    const int32_t right = std::max(m_anchorColumn, m_cursorColumn);
    for (int32_t row = 0; row < m_body.LineCount(); ++row) {
        for (int32_t field = 0; field < m_body.ColumnCount(); ++field) {
            const bool inRows = row >= first && row <= last;
            SetSelected(row, field, inRows && (m_wholeLines || (field >= left && field <= right)));
        }
    }
}

void CPlayListCtrl::LineColumnClick(int32_t row, Qt::KeyboardModifiers modifiers)
{
    if (!m_wholeLines)
        ClearSelection();
    m_wholeLines = true;
    CPlayListLine* line = m_body.Line(row);
    if (!line)
        return;
    if (modifiers & Qt::ShiftModifier) {
        m_cursorRow = row;
        ExtendSelection();
    } else if (modifiers & Qt::ControlModifier) {
        const bool selected = line->Field(field::kLine)->selected;
        line->SelectAll(!selected);
    } else {
        ClearSelection();
        line->SelectAll(true);
    }
    RepaintRow(row);
    FocusFrame();
}

void CPlayListCtrl::FocusFrame()
{
    if (m_owner.focusFrame)
        m_owner.focusFrame();
}

// ---- cells ----

std::unique_lock<std::recursive_mutex> CPlayListCtrl::LockLines() const
{
    return m_lineLock ? std::unique_lock<std::recursive_mutex>(*m_lineLock) : std::unique_lock<std::recursive_mutex>();
}

void CPlayListCtrl::SetCell(int32_t row, int32_t field, const std::string& text)
{
    const auto held = LockLines();
    CPlayListLine* line = m_body.Line(row);
    if (!line || !line->Field(field) || line->Text(field) == text)
        return;
    SetCellQuiet(row, field, text);
    ReportCell(row, field);
}

void CPlayListCtrl::SetCellQuiet(int32_t row, int32_t field, const std::string& text)
{
    const auto held = LockLines();
    CPlayListLine* line = m_body.Line(row);
    if (!line || !line->Field(field) || line->Text(field) == text)
        return;
    m_undo.PushFieldChange(line->Text(field), line->IsEnabled(field), row, field);
    line->SetFieldText(field, text);
    RepaintRow(row);
}

void CPlayListCtrl::ReportCell(int32_t row, int32_t field)
{
    const ColumnInfo* column = m_body.Column(field);
    if (column && column->changeReported && m_owner.cellChanged)
        m_owner.cellChanged(row, field);
}

void CPlayListCtrl::SetChoice(int32_t row, int32_t field, const std::string& value)
{
    const auto held = LockLines();
    CPlayListLine* line = m_body.Line(row);
    if (!line)
        return;
    m_undo.BeginUndoGroup();
    SetCell(row, field, value);
    if (field == field::kEffect)
        ApplyEffectRule(row);
    if (field == field::kChannel) {
        line->ApplyChannelRule(value);
        const std::string effect = CPlayListLine::WithoutLineEffectMarks(line->Text(field::kEffect));
        line->ParseTransitionPair(effect);
        RepaintRow(row);
    }
}

void CPlayListCtrl::ApplyEffectRule(int32_t row)
{
    CPlayListLine* line = m_body.Line(row);
    const std::string effect = line->Text(field::kEffect);
    line->ParseTransitionPair(CPlayListLine::WithoutLineEffectMarks(effect));
    const std::string channel = line->Text(field::kChannel);
    SetCell(row, field::kChannel, !effect.empty() && !channel.empty() ? channel : kDefaultChannel);
    const bool squeeze = IsSqueezeEffect(CPlayListLine::WithoutLineEffectMarks(effect)) && AnyOutputExists();
    line->SetEnabled(field::kSpeed, squeeze);
    if (!squeeze)
        line->SetFieldText(field::kSpeed, std::string());
    viewport()->update();
}

void CPlayListCtrl::ActivateCell(int32_t row, int32_t field, Qt::KeyboardModifiers modifiers)
{
    const ColumnInfo* column = m_body.Column(field);
    CPlayListLine* line = m_body.Line(row);
    if (!column || !line)
        return;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    CPlayListField* cell = line->Field(field);
    switch (column->kind) {
    case ColumnKind::Text:
        m_wholeLines = false;
        if (shift) {
            FocusFrame();
            SetCursor(row, field);
            ExtendSelection();
            return;
        }
        if (!ctrl)
            ClearSelection();
        SetSelected(row, field, true);
        FocusFrame();
        if (ctrl) {
            // A Ctrl-click takes the cell out of the selection and opens no editor.
            SetSelected(row, field, false);
            return;
        }
        ClearSelection();
        OpenEditor(row, field);
        SetSelected(row, field, true);
        return;
    case ColumnKind::Choice: {
        m_wholeLines = false;
        if (shift) {
            SetCursor(row, field);
            ExtendSelection();
            return;
        }
        if (!cell->selected) {
            if (!ctrl)
                ClearSelection();
            SetSelected(row, field, true);
            return;
        }
        if (ctrl) {
            SetSelected(row, field, false);
            return;
        }
        const bool sole = CountSelected() == 1;
        ClearSelection();
        if (sole)
            SetChoice(row, field, field == field::kEffect ? cell->text : NextChoice(*column, cell->text));
        SetSelected(row, field, true);
        return;
    }
    case ColumnKind::LineNumber:
        LineColumnClick(row, modifiers);
        return;
    case ColumnKind::Custom:
        return;
    }
}

void CPlayListCtrl::OpenEditor(int32_t row, int32_t field)
{
    if (m_editor)
        m_editor->Commit(0);
    CPlayListLine* line = m_body.Line(row);
    const ColumnInfo* column = m_body.Column(field);
    const QRect cell = CellRect(row, field);
    if (!line || !column || cell.isEmpty())
        return;
    // The cell's own editor (the Control rule sets the Parameter's), else the column's.
    CellEditor kind = line->Field(field)->editor;
    if (kind == CellEditor::Column && field == field::kParameter)
        kind = ParameterEditorFor(line->Text(field::kControl));
    if (kind == CellEditor::Column)
        kind = column->editor;
    CPlayListPopupEdit* editor = nullptr;
    int maxLength = column->defaultText.empty() ? 0 : static_cast<int>(column->defaultText.size());
    switch (kind) {
    case CellEditor::TimeCode: {
        auto* timeCode = new CTimeCodeEdit(this, row, field, viewport());
        timeCode->SetLeaveCheck(m_owner.leaveTimeCode);
        editor = timeCode;
        maxLength = CTimeCodeEdit::kLength;
        break;
    }
    case CellEditor::Loop:
        editor = new CPlayListPopupLoop(this, row, field, viewport());
        maxLength = CPlayListPopupLoop::kLength;
        break;
    case CellEditor::Numeric:
        editor = new CPlayListPopupNumeric(this, row, field, viewport());
        break;
    default:
        editor = new CPlayListPopupEdit(this, row, field, viewport());
        break;
    }
    m_editor = editor;
    editor->setGeometry(cell.adjusted(4, 2, -4, -5));
    if (maxLength > 0)
        editor->setMaxLength(maxLength);
    editor->SetCellText(QString::fromUtf8(line->Text(field)));
    if (kind == CellEditor::TimeCode || kind == CellEditor::Loop)
        editor->setCursorPosition(0);
    else
        editor->selectAll();
    editor->show();
    editor->setFocus();
}

void CPlayListCtrl::EditorDone(int32_t row, int32_t field, const QString& text, int next)
{
    if (m_editor) {
        m_editor->hide();
        m_editor->deleteLater();
        m_editor = nullptr;
    }
    if (CPlayListLine* line = m_body.Line(row); line && line->Text(field) != text.toUtf8().toStdString())
        m_undo.BeginUndoGroup();
    SetCell(row, field, text.toUtf8().toStdString());
    switch (next) {
    case CPlayListPopupEdit::kNextRow:
        if (row + 1 < m_body.LineCount()) {
            SetCursor(row + 1, field);
            ActivateCell(row + 1, field, Qt::NoModifier);
            ScrollToLine(row + 1);
            RedrawCursor();
        }
        break;
    case CPlayListPopupEdit::kPreviousColumn:
        HandleKey(Qt::Key_Left, Qt::NoModifier, QString());
        break;
    case CPlayListPopupEdit::kNextColumn:
        HandleKey(Qt::Key_Right, Qt::NoModifier, QString());
        break;
    default:
        setFocus();
        break;
    }
}

void CPlayListCtrl::SetPlaylistFont(const QString& face, int32_t points, int32_t lineHeight)
{
    m_hasCellFont = !face.isEmpty() && points > 0;
    m_cellFont = m_hasCellFont ? QFont(face, points) : QFont();
    m_itemHeight = m_hasCellFont && lineHeight > 0 ? lineHeight : kItemHeight;
    viewport()->update();
}

} // namespace orvia::playlist
