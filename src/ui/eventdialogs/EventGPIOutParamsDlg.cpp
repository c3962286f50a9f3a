#include "ui/eventdialogs/EventGPIOutParamsDlg.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPI.h"
#include "events/gpi/GPIPin.h"
#include "events/kinds/PBEGPIOut.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

const QString kAddPinText = QStringLiteral("&Add >>");
const QString kRemovePinText = QStringLiteral("<< &Remove");

QListWidget* MakePinList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void AddPinNumber(QListWidget* list, uint16_t number)
{
    auto* item = new QListWidgetItem(QStringLiteral("%1").arg(number, 2), list);
    item->setData(Qt::UserRole, number);
}

} // namespace

CEventGPIOutParamsDlg::CEventGPIOutParamsDlg(QWidget* parent)
    : QWidget(parent)
    , m_available(MakePinList(this))
    , m_chosen(MakePinList(this))
    , m_move(new QPushButton(kAddPinText, this))
    , m_operation(new QLabel(this))
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Available GPIs"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("GPIs to Activate"), this), 0, 2);
    layout->addWidget(m_available, 1, 0);
    layout->addWidget(m_move, 1, 1);
    layout->addWidget(m_chosen, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Type:"), this), 2, 0);
    layout->addWidget(m_operation, 2, 1);
    m_move->hide();
    connect(m_available, &QListWidget::itemSelectionChanged, this, [this] { ShowButtonFor(m_available, kAddPinText); });
    connect(m_chosen, &QListWidget::itemSelectionChanged, this, [this] { ShowButtonFor(m_chosen, kRemovePinText); });
    connect(m_move, &QPushButton::clicked, this, &CEventGPIOutParamsDlg::OnMove);
}

QString CEventGPIOutParamsDlg::OperationText(int32_t operation)
{
    switch (operation) {
    case CGPIPin::kPulse:
        return QStringLiteral("Pulse");
    case CGPIPin::kInactive:
        return QStringLiteral("Low");
    case CGPIPin::kActive:
        return QStringLiteral("High");
    default:
        return {};
    }
}

bool CEventGPIOutParamsDlg::SetEvent(CPBEGPIOut* event)
{
    m_event = event;
    Fill();
    if (m_available->count() > 0) {
        m_available->setCurrentRow(0);
        ShowButtonFor(m_available, kAddPinText);
    }
    return m_event != nullptr;
}

void CEventGPIOutParamsDlg::Fill()
{
    const QSignalBlocker a(m_available), b(m_chosen);
    m_available->clear();
    m_chosen->clear();
    m_move->hide();
    m_operation->setText(m_event ? OperationText(m_event->GetOperation()) : QString());
    if (!m_event)
        return;
    const std::vector<uint16_t>& chosen = m_event->GetPins();
    for (uint16_t number : chosen)
        AddPinNumber(m_chosen, number);
    const CDialogLEGpioMgr* manager = orvia::Service<CDialogLEGpioMgr>();
    for (int32_t device = 0; manager && device < manager->GetGPICount(); ++device) {
        const CGPI* gpi = manager->GetGPI(device);
        for (int32_t index = 0; gpi && index < gpi->GetPinCount(); ++index) {
            const CGPIPin* pin = gpi->GetPin(index);
            if (pin && pin->number != CGPIPin::kUnnumbered
                && std::find(chosen.begin(), chosen.end(), pin->number) == chosen.end())
                AddPinNumber(m_available, pin->number);
        }
    }
}

void CEventGPIOutParamsDlg::ShowButtonFor(QListWidget* list, const QString& text)
{
    if (list->count() == 0) {
        m_move->hide();
        return;
    }
    m_move->setText(text);
    m_move->show();
}

void CEventGPIOutParamsDlg::OnMove()
{
    if (!m_event)
        return;
    const bool adding = m_move->text() == kAddPinText;
    QListWidget* from = adding ? m_available : m_chosen;
    const int row = from->currentRow();
    QListWidgetItem* item = from->currentItem();
    if (!item || !item->isSelected())
        return;
    const auto number = static_cast<uint16_t>(item->data(Qt::UserRole).toUInt());
    const int32_t frame = std::max(m_event->GetKeyFrame(), 0);
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.ActiveTransition.GetEvent(%1, %2).SetParam \"%3\", %4\r\n")
                               .arg(m_event->GetKind())
                               .arg(frame)
                               .arg(adding ? QStringLiteral("Add.GPIOut") : QStringLiteral("Del.GPIOut"))
                               .arg(number));
    if (adding)
        m_event->AddPin(number);
    else
        m_event->RemovePin(number);
    Fill();
    if (from->count() == 0)
        return;
    const QSignalBlocker quiet(from);
    from->setCurrentRow(std::min(row, from->count() - 1));
    ShowButtonFor(from, adding ? kAddPinText : kRemovePinText);
}
