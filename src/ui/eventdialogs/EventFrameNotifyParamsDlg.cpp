#include "ui/eventdialogs/EventFrameNotifyParamsDlg.h"

#include "events/kinds/PBEFrameNotify.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include <limits>

CEventFrameNotifyParamsDlg::CEventFrameNotifyParamsDlg(QWidget* parent)
    : QWidget(parent)
    , m_id(new QSpinBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Notification ID:"), this));
    m_id->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    layout->addWidget(m_id);
    connect(m_id, &QSpinBox::valueChanged, this, [this](int id) {
        if (m_event)
            m_event->SetNotifyId(id);
    });
}

bool CEventFrameNotifyParamsDlg::SetEvent(CPBEFrameNotify* event)
{
    m_event = event;
    const QSignalBlocker quiet(m_id);
    m_id->setValue(event ? event->GetNotifyId() : 0);
    return m_event != nullptr;
}
