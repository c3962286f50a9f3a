#include "ui/UndoDialog.h"

#include "document/undo/UndoList.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CUndoDialog::CUndoDialog(CUndoList& history, bool undoMode, QWidget* parent) : QDialog(parent), m_undoMode(undoMode)
{
    setWindowTitle(undoMode ? QStringLiteral("Undo List") : QStringLiteral("Redo List"));
    // 250 x 199 dialog units of an 8-point dialog font.
    resize(375, 323);
    m_title = new QLabel(undoMode ? QStringLiteral("Undoable States") : QStringLiteral("Redoable States"), this);
    m_title->setProperty("controlId", kTitleId);
    m_list = new QListWidget(this);
    m_list->setProperty("controlId", kListId);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(undoMode ? QStringLiteral("Undo To") : QStringLiteral("Redo To"),
                              QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    Fill(history);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { OnSelectionChanged(row); });
}

void CUndoDialog::Fill(CUndoList& history)
{
    const int undoable = history.UndoableCount();
    const int first = m_undoMode ? 0 : undoable;
    const int end = m_undoMode ? undoable : history.Count();
    for (int index = first; index < end; ++index) {
        CUndoEvent* event = history.EventAt(index);
        if (!event)
            continue;
        event->UpdateName();
        m_list->addItem(event->GetName());
    }
    if (m_list->count() == 0) {
        m_count = 0;
        return;
    }
    m_list->setCurrentRow(m_undoMode ? m_list->count() - 1 : 0);
    m_count = 1;
}

void CUndoDialog::OnSelectionChanged(int row)
{
    if (row < 0)
        return;
    m_count = m_undoMode ? m_list->count() - row : row + 1;
}

int CUndoDialog::RunSteps(CUndoList& history, bool undoMode, int count)
{
    int taken = 0;
    while (taken < count && (undoMode ? history.UndoStep() : history.RedoStep()))
        ++taken;
    return taken;
}
