#include "ui/UndoDialog.h"

#include "document/undo/UndoList.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CUndoDialog::CUndoDialog(CUndoList& history, bool undoMode, QWidget* parent) : QDialog(parent), m_undoMode(undoMode)
{
    Build();
    Fill(NamesOf(history, undoMode));
}

CUndoDialog::CUndoDialog(const QStringList& oldestFirst, bool undoMode, QWidget* parent)
    : QDialog(parent), m_undoMode(undoMode)
{
    Build();
    Fill(oldestFirst);
}

void CUndoDialog::Build()
{
    const bool undoMode = m_undoMode;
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
}

// Each event's name is brought up to date before it is listed.
QStringList CUndoDialog::NamesOf(CUndoList& history, bool undoMode)
{
    QStringList names;
    const int undoable = history.UndoableCount();
    const int first = undoMode ? 0 : undoable;
    const int end = undoMode ? undoable : history.Count();
    for (int index = first; index < end; ++index) {
        CUndoEvent* event = history.EventAt(index);
        if (!event)
            continue;
        event->UpdateName();
        names.append(event->GetName());
    }
    return names;
}

void CUndoDialog::Fill(const QStringList& names)
{
    m_list->addItems(names);
    if (m_list->count() == 0) {
        m_count = 0;
        return;
    }
    m_list->setCurrentRow(m_undoMode ? m_list->count() - 1 : 0);
    m_count = 1;
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { OnSelectionChanged(row); });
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
