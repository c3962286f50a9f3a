#include "ui/eventdialogs/ActivateNetworkEventParamsDlg.h"

#include "events/kinds/PBENetworkActivation.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr std::array<const char*, CActivateNetworkEventParamsDlg::kTargets> kTargetLabels = {"All", "FB1", "FB2"};

} // namespace

CActivateNetworkEventParamsDlg::CActivateNetworkEventParamsDlg(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* targets = new QGroupBox(QStringLiteral("Target FB"), this);
    auto* targetLayout = new QHBoxLayout(targets);
    for (int index = 0; index < kTargets; ++index) {
        m_targets[index] = new QRadioButton(QString::fromLatin1(kTargetLabels[index]), targets);
        targetLayout->addWidget(m_targets[index]);
        connect(m_targets[index], &QRadioButton::clicked, this, [this, index] {
            if (!m_event)
                return;
            m_event->targetIndex = index;
            ShowEvent();
        });
    }
    layout->addWidget(targets);
    m_host = AddNameField(QStringLiteral("Host Name"), &CPBENetworkActivation::host);
    m_message = AddNameField(QStringLiteral("Message Name"), &CPBENetworkActivation::message);
    m_transition = AddNameField(QStringLiteral("Transition Name"), &CPBENetworkActivation::transition);
    m_address = new QLineEdit(this);
    m_address->setReadOnly(true);
    layout->addWidget(m_address);
    ShowEvent();
}

QLineEdit* CActivateNetworkEventParamsDlg::AddNameField(const QString& label, QString CPBENetworkActivation::*value)
{
    layout()->addWidget(new QLabel(label, this));
    auto* field = new QLineEdit(this);
    layout()->addWidget(field);
    const auto store = [this, field, value] {
        if (!m_event)
            return;
        m_event->*value = field->text();
        ShowEvent();
    };
    connect(field, &QLineEdit::textEdited, this, store);
    connect(field, &QLineEdit::editingFinished, this, store);
    return field;
}

bool CActivateNetworkEventParamsDlg::SetEvent(CPBENetworkActivation* event)
{
    m_event = event;
    ShowEvent();
    return m_event != nullptr;
}

void CActivateNetworkEventParamsDlg::ShowEvent()
{
    const QSignalBlocker a(m_host), b(m_message), c(m_transition);
    // Setting a field's text moves its cursor to the end: only a text that
    // differs is set, so typing in the middle of a name keeps its place.
    const auto show = [](QLineEdit* field, const QString& text) {
        if (field->text() != text)
            field->setText(text);
    };
    show(m_host, m_event ? m_event->host : QString());
    show(m_message, m_event ? m_event->message : QString());
    show(m_transition, m_event ? m_event->transition : QString());
    const int32_t target = m_event ? m_event->targetIndex : 0;
    if (target >= 0 && target < kTargets)
        m_targets[target]->setChecked(true);
    QString address;
    if (m_event)
        m_event->GetAddress(address);
    m_address->setText(address);
}
