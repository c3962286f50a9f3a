#include "ui/eventdialogs/EventTimerNotifyParamsDlg.h"

#include "events/kinds/PBETimerNotify.h"

#include <QHBoxLayout>
#include <QLabel>

CEventTimerNotifyParamsDlg::CEventTimerNotifyParamsDlg(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Toggle Timer"), this));
}

bool CEventTimerNotifyParamsDlg::SetEvent(CPBETimerNotify* event)
{
    m_event = event;
    return m_event != nullptr;
}
