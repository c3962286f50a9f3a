#include "ui/clipdevices/GlobalGpiDlg.h"

#include "devices/zarn/GlobalGpiControl.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPI.h"
#include "events/gpi/GPIPin.h"
#include "platform/registry/RegistryStore.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace orvia::ui {

namespace {

// The widest row text the GPI column is made for.
const char* const kGpiColumnSample = "*GPI ## INPUT (DEVICE) ";
constexpr int32_t kGpiFileColumnMargin = 18;
constexpr int32_t kGlobalGpiDlgWidth = 520;
constexpr int32_t kGlobalGpiDlgHeight = 360;
constexpr int32_t kGpiTenthPin = 10;
const char* const kGpiFileFilter = "Orvia Files (*.orv);;All Files (*.*)";

bool GpiManagerHasDevices(const CDialogLEGpioMgr* manager)
{
    return manager && manager->GetGPICount() > 0;
}

} // namespace

CGlobalGPIDlg::CGlobalGPIDlg(CDialogLEGpioMgr* manager, devices::CGlobalGpiControl* boards, QWidget* parent)
    : QDialog(parent), m_manager(GpiManagerHasDevices(manager) ? manager : nullptr), m_boards(boards)
{
    setWindowTitle(tr("Configure Global GPIs"));
    resize(kGlobalGpiDlgWidth, kGlobalGpiDlgHeight);
    m_list = new QTreeWidget(this);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({tr("GPI"), tr("File")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The file column is edited by Enter or F2 only: a double click chooses a file.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->installEventFilter(this);
    m_enable = new QCheckBox(tr("&Enable Global GPIs"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_enable);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row, int) { ChooseRowFile(row); });

    if (m_manager) {
        m_enable->setChecked(m_manager->AreGlobalGpisEnabled());
        AddManagerRows();
    } else {
        m_enable->setChecked(m_boards && m_boards->AreOn() && m_boards->AreBoardsOpen());
        AddBoardRows();
    }
    const int gpiWidth = QFontMetrics(m_list->font()).horizontalAdvance(QString::fromLatin1(kGpiColumnSample));
    m_list->setColumnWidth(kGpiColumn, gpiWidth);
    m_list->setColumnWidth(kFileColumn, std::max(0, m_list->viewport()->width() - gpiWidth - kGpiFileColumnMargin));
}

int32_t CGlobalGPIDlg::RowGpi(const QTreeWidgetItem& row)
{
    return row.data(kGpiColumn, Qt::UserRole).toInt();
}

QString CGlobalGPIDlg::PinRowText(const CGPIPin& pin)
{
    const QString number = pin.number < kGpiTenthPin ? QString::asprintf("0%d: ", pin.number)
                                                  : QString::asprintf("%d: ", pin.number);
    return number + pin.description;
}

QTreeWidgetItem* CGlobalGPIDlg::AddRow(const QString& text, int32_t gpi, bool ticked, const QString& file)
{
    auto* row = new QTreeWidgetItem(m_list);
    row->setText(kGpiColumn, text);
    row->setData(kGpiColumn, Qt::UserRole, gpi);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
    row->setCheckState(kGpiColumn, ticked ? Qt::Checked : Qt::Unchecked);
    row->setText(kFileColumn, file);
    return row;
}

void CGlobalGPIDlg::AddManagerRows()
{
    for (int32_t device = 0; device < m_manager->GetGPICount(); ++device) {
        CGPI* gpi = m_manager->GetGPI(device);
        if (!gpi) {
            continue;
        }
        for (int32_t i = 0; i < gpi->GetPinCount(); ++i) {
            const CGPIPin* pin = gpi->GetPin(i);
            if (!pin || !pin->enabled || pin->IsOutput()) {
                continue;
            }
            const bool global = pin->operation == kGpiGlobal;
            AddRow(PinRowText(*pin), pin->number, global, global ? pin->file : QString());
        }
    }
}

void CGlobalGPIDlg::AddBoardRows()
{
    if (!m_boards || !m_boards->AreBoardsOpen()) {
        return;
    }
    for (int32_t gpi = devices::CGlobalGpiMap::kFirstGpi; gpi <= devices::CGlobalGpiMap::kLastGpi; ++gpi) {
        if (!m_boards->Map().IsConnectedInput(gpi)) {
            continue;
        }
        int32_t enabled = 0;
        QString file;
        const bool assigned = m_boards->Map().Get(gpi, enabled, file);
        AddRow(m_boards->ListText(gpi), gpi, assigned && enabled != 0, file);
    }
}

QString CGlobalGPIDlg::RunFileDialog(const QString& title, const QString& start)
{
    if (m_chooseFile) {
        return m_chooseFile(title, start);
    }
    QFileDialog dialog(this, title, start, QString::fromLatin1(kGpiFileFilter));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("orv"));
    if (!start.isEmpty()) {
        dialog.selectFile(start);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

void CGlobalGPIDlg::ChooseRowFile(QTreeWidgetItem* row)
{
    if (!row) {
        return;
    }
    const QString title = QString::asprintf("Select File To Assign To GPI %d", RowGpi(*row));
    const QString chosen = RunFileDialog(title, row->text(kFileColumn));
    if (!chosen.isEmpty()) {
        row->setText(kFileColumn, chosen);
    }
}

void CGlobalGPIDlg::EditSelectedFile()
{
    QTreeWidgetItem* row = m_list->currentItem();
    if (!row) {
        return;
    }
    m_list->scrollToItem(row);
    m_list->scrollToItem(row, QAbstractItemView::EnsureVisible);
    m_list->editItem(row, kFileColumn);
}

bool CGlobalGPIDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the list edits the row's file instead of closing the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
            EditSelectedFile();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CGlobalGPIDlg::accept()
{
    if (m_manager) {
        m_manager->GetGlobalGPIMap().clear();
    }
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem& row = *m_list->topLevelItem(i);
        const int32_t gpi = RowGpi(row);
        const QString file = row.text(kFileColumn);
        const bool ticked = row.checkState(kGpiColumn) == Qt::Checked;
        CGPIPin* pin = m_manager ? m_manager->FindPin(gpi) : nullptr;
        if (!pin) {
            if (m_boards) {
                m_boards->Map().Set(gpi, ticked ? 1 : 0, file);
            }
            continue;
        }
        if (!ticked) {
            pin->SetOperation(kGpiUnassigned);
            continue;
        }
        pin->SetOperation(kGpiGlobal);
        pin->file = file;
        m_manager->GetGlobalGPIMap()[gpi] = pin;
    }
    if (m_manager) {
        m_manager->SetGlobalGpisEnabled(m_enable->isChecked());
    } else if (m_boards) {
        m_boards->EnableGlobalGPIs(m_enable->isChecked());
        m_boards->LoadGlobalGPIs(orvia::ServiceOrDefault<CRegistryStore>(), devices::CGlobalGpiControl::kConfigKey, false);
    }
    QDialog::accept();
}

} // namespace orvia::ui
