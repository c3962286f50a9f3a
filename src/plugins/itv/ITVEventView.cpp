#include "plugins/itv/ITVEventView.h"

#include "plugins/itv/ITVEventSettings.h"
#include "plugins/itv/ITVTimelineAdd.h"
#include "plugins/itv/ITVTransADlg.h"
#include "plugins/itv/ITVTransBDlg.h"
#include "views/MfcglViewFwd.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orvia::plugins {

namespace {

// The transport radios' stored index ("TransportA").
constexpr int kTransportAIndex = 0;
constexpr int kTransportBIndex = 1;

QLineEdit* ViewLine(const QString& name, QWidget* parent)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(name);
    return line;
}

QCheckBox* ViewCheck(const QString& text, const QString& name, QWidget* parent)
{
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(name);
    return check;
}

} // namespace

CITVEventView::CITVEventView(QWidget* parent)
    : QWidget(parent), m_targetIP(ViewLine(itv::kTargetIP, this)), m_targetPort(ViewLine(itv::kTargetPort, this)),
      m_transportA(new QRadioButton(QStringLiteral("Transport A"), this)),
      m_transportB(new QRadioButton(QStringLiteral("Transport B"), this)),
      m_pause(ViewCheck(QStringLiteral("Pause"), itv::kTimelinePause, this)),
      m_lock(ViewCheck(QStringLiteral("Lock"), itv::kTimelineLock, this)),
      m_onlyRenderITV(ViewCheck(QStringLiteral("Only Render ITV"), itv::kOnlyRenderITV, this)),
      m_timelineAdd(new QPushButton(QStringLiteral("Timeline Add"), this)), m_placeholder(new QWidget(this)),
      m_pageA(new CITVTransADlg(m_placeholder)), m_pageB(new CITVTransBDlg(m_placeholder))
{
    m_transportA->setObjectName(QStringLiteral("TransportARadio"));
    m_transportB->setObjectName(QStringLiteral("TransportBRadio"));
    m_timelineAdd->setObjectName(QStringLiteral("TimelineAdd"));
    // An IP address control: four decimal parts.
    m_targetIP->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^(\\d{1,3}(\\.\\d{1,3}){0,3})?$")), m_targetIP));
    m_targetPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,5}$")), m_targetPort));
    auto* transport = new QButtonGroup(this);
    transport->addButton(m_transportA, kTransportAIndex);
    transport->addButton(m_transportB, kTransportBIndex);
    // Both pages sit at the placeholder's top-left corner; one shows.
    auto* pages = new QStackedLayout(m_placeholder);
    pages->addWidget(m_pageA);
    pages->addWidget(m_pageB);
    auto* target = new QFormLayout;
    target->addRow(QStringLiteral("Target IP:"), m_targetIP);
    target->addRow(QStringLiteral("Target Port:"), m_targetPort);
    auto* switches = new QHBoxLayout;
    for (QWidget* control : std::initializer_list<QWidget*>{m_transportA, m_transportB, m_pause, m_lock,
                                                            m_onlyRenderITV, m_timelineAdd})
        switches->addWidget(control);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(target);
    layout->addLayout(switches);
    layout->addWidget(m_placeholder);
    ReadSettings();
    ShowTransportPage();
    QObject::connect(transport, &QButtonGroup::idClicked, this, [this] { ShowTransportPage(); });
    QObject::connect(m_onlyRenderITV, &QCheckBox::clicked, this, [this] { CollectEvent(); });
    QObject::connect(m_timelineAdd, &QPushButton::clicked, this, [this] { OnTimelineAdd(); });
}

CITVEventView::~CITVEventView()
{
    WriteSettings();
}

bool CITVEventView::IsLocked() const
{
    return m_lock->isChecked();
}

void CITVEventView::ShowEvent(const CITVEvent& event)
{
    if (IsLocked())
        return;
    if (event.transport == CITVEvent::kTransportPackage) {
        m_pageB->ShowEvent(event);
        m_transportB->setChecked(true);
    } else {
        m_pageA->ShowEvent(event);
        m_transportA->setChecked(true);
    }
    ShowTransportPage();
    m_targetIP->setText(itv::FromEventText(event.targetAddress));
    m_targetPort->setText(itv::FromEventText(event.targetPort));
    m_pause->setChecked(event.pause != 0);
}

const CITVEvent& CITVEventView::CollectEvent()
{
    m_pageA->StoreEvent(m_event);
    m_pageB->StoreEvent(m_event);
    m_event.targetAddress = itv::ToEventText(m_targetIP->text());
    m_event.targetPort = itv::ToEventText(m_targetPort->text());
    m_event.transport = m_transportB->isChecked() ? CITVEvent::kTransportPackage : CITVEvent::kTransportTrigger;
    m_event.pause = m_pause->isChecked() ? 1 : 0;
    return m_event;
}

void CITVEventView::OnTimelineAdd()
{
    CMfcglView* canvas = GetActiveMfcglView();
    if (!canvas)
        return;
    AddITVEventToTimeline(canvas, CollectEvent());
}

void CITVEventView::ShowTransportPage()
{
    auto* pages = static_cast<QStackedLayout*>(m_placeholder->layout());
    pages->setCurrentWidget(m_transportB->isChecked() ? static_cast<QWidget*>(m_pageB) : m_pageA);
}

void CITVEventView::ReadSettings()
{
    m_targetIP->setText(itv::ReadText(itv::kTargetIP, itv::kDefaultTargetIP));
    m_targetPort->setText(itv::ReadText(itv::kTargetPort, itv::kDefaultTargetPort));
    (itv::ReadInt(itv::kTransportA) == kTransportBIndex ? m_transportB : m_transportA)->setChecked(true);
    m_pause->setChecked(itv::ReadInt(itv::kTimelinePause) != 0);
    m_lock->setChecked(itv::ReadInt(itv::kTimelineLock) != 0);
    m_onlyRenderITV->setChecked(itv::ReadInt(itv::kOnlyRenderITV) != 0);
}

void CITVEventView::WriteSettings() const
{
    itv::WriteText(itv::kTargetIP, m_targetIP->text());
    itv::WriteText(itv::kTargetPort, m_targetPort->text());
    itv::WriteInt(itv::kTransportA, m_transportB->isChecked() ? kTransportBIndex : kTransportAIndex);
    itv::WriteInt(itv::kTimelinePause, m_pause->isChecked() ? 1 : 0);
    itv::WriteInt(itv::kTimelineLock, m_lock->isChecked() ? 1 : 0);
    itv::WriteInt(itv::kOnlyRenderITV, m_onlyRenderITV->isChecked() ? 1 : 0);
}

} // namespace orvia::plugins
