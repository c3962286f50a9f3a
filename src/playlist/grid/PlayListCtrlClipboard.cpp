// The grid's clipboard, its file body and the preview of its current line.

#include "platform/archive/Archive.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/grid/PlayListPopupEdit.h"
#include "playlist/grid/PlayListPreview.h"
#include "playlist/lines/PlayListClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace orvia::playlist {

void CPlayListCtrl::Copy()
{
    m_copiedIn.reset();
    m_copiedOut.reset();
    for (int32_t row = 0; row < m_body.LineCount() && !m_copiedIn && !m_copiedOut; ++row) {
        const CPlayListLine* line = m_body.Line(row);
        if (!line->Field(field::kEffect)->selected)
            continue;
        m_copiedIn = line->InParams() ? line->InParams()->Clone() : nullptr;
        m_copiedOut = line->OutParams() ? line->OutParams()->Clone() : nullptr;
    }
    auto* data = new QMimeData;
    data->setData(PlayListMimeType(), FormatClipboardRecords(m_body));
    data->setText(QString::fromUtf8(FormatClipboardText(m_body)));
    QGuiApplication::clipboard()->setMimeData(data);
}

void CPlayListCtrl::Paste()
{
    const auto held = LockLines();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || m_anchorRow < 0)
        return;
    if (data->hasFormat(PlayListMimeType())) {
        m_undo.BeginUndoGroup();
        for (const PastedCell& cell : ParseClipboardRecords(data->data(PlayListMimeType()), m_body.ColumnCount())) {
            const int32_t row = m_anchorRow + cell.row;
            CPlayListLine* line = m_body.Line(row);
            if (!line)
                break;
            SetCell(row, cell.field, cell.text);
            if (cell.field != field::kEffect)
                continue;
            line->ParseTransitionPair(CPlayListLine::WithoutLineEffectMarks(cell.text));
            if (line->InParams() && m_copiedIn && m_copiedIn->GetKind() == line->InParams()->GetKind())
                line->SetInParams(m_copiedIn->Clone());
            if (line->OutParams() && m_copiedOut && m_copiedOut->GetKind() == line->OutParams()->GetKind())
                line->SetOutParams(m_copiedOut->Clone());
        }
        return;
    }
    const std::vector<std::string> pieces = SplitClipboardText(data->text().toUtf8());
    std::size_t next = 0;
    for (int32_t row = 0; row < m_body.LineCount() && next < pieces.size(); ++row) {
        CPlayListLine* line = m_body.Line(row);
        for (int32_t index = field::kLine + 1; index < line->FieldCount() && next < pieces.size(); ++index) {
            if (line->Field(index)->selected)
                SetCell(row, index, pieces[next++]);
        }
    }
}

void CPlayListCtrl::Serialize(CArchive& ar, bool oldFormat)
{
    const auto held = LockLines();
    if (ar.IsStoring()) {
        m_body.Serialize(ar, false);
        return;
    }
    if (m_editor)
        m_editor->hide();
    // The lines read before a fault stay, and show.
    struct AfterLoad
    {
        CPlayListCtrl* grid;
        ~AfterLoad()
        {
            grid->m_groups.Reset(grid->m_body.LineCount());
            // The steps recorded belong to the lines before the load.
            grid->m_undo.ClearUndo();
            grid->RefreshGroupMarks();
            grid->UpdateScrollRange();
            grid->m_currentLine = 0;
            grid->SetCursor(0, 0);
            grid->RedrawCursor();
            grid->viewport()->update();
        }
    } after{this};
    m_body.Serialize(ar, oldFormat);
}

bool CPlayListCtrl::PreviewCurrentLine()
{
    if (!m_owner.autoPreview || !m_owner.autoPreview())
        return false;
    const CPlayListLine* line = m_body.Line(m_currentLine);
    if (!line)
        return false;
    const QString name = QString::fromUtf8(line->Text(field::kFileName)).trimmed();
    if (name.isEmpty())
        return false;
    const bool read = SendPreviewRead(name.toUtf8().toStdString(), line->Text(field::kChannel));
    activateWindow();
    return read;
}

} // namespace orvia::playlist
