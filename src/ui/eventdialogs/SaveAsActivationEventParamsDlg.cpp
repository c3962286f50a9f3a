#include "ui/eventdialogs/SaveAsActivationEventParamsDlg.h"

#include "document/CurrentTime.h"
#include "events/kinds/PBESaveAsActivation.h"
#include "platform/services/ServiceSlot.h"
#include "ui/controls/TimeCode.h"

#include <QLabel>
#include <QLayout>
#include <QSignalBlocker>

CSaveAsActivationEventParamsDlg::CSaveAsActivationEventParamsDlg(QWidget* parent)
    : CActivateEventParamsDlg(parent)
    , m_hold(new orvia::ui::CTimeCode(this))
{
    layout()->addWidget(new QLabel(QStringLiteral("Hold"), this));
    layout()->addWidget(m_hold);
    connect(m_hold, &QSpinBox::valueChanged, this, [this] {
        if (CPBESaveAsActivation* event = SaveAsEvent())
            event->SetHold(static_cast<float>(m_hold->GetFrames()));
    });
}

CPBESaveAsActivation* CSaveAsActivationEventParamsDlg::SaveAsEvent() const
{
    return dynamic_cast<CPBESaveAsActivation*>(Event());
}

bool CSaveAsActivationEventParamsDlg::SetEvent(CPBESaveAsActivation* event, CSceneGraph* scene)
{
    ShowEvent(event, scene);
    const QSignalBlocker loading(m_hold);
    const CCurrentTime* time = orvia::Service<CCurrentTime>();
    m_hold->SetFrameRate(time ? time->GetFramesPerSecond() : CCurrentTime::kDefaultFramesPerSecond);
    m_hold->SetFrames(event ? static_cast<int32_t>(event->GetHold()) : 0);
    return event && scene;
}

QStringList CSaveAsActivationEventParamsDlg::Chosen() const
{
    const CPBESaveAsActivation* event = SaveAsEvent();
    return event ? event->GetTransitions() : QStringList();
}

void CSaveAsActivationEventParamsDlg::Add(const QString& name)
{
    if (CPBESaveAsActivation* event = SaveAsEvent())
        event->AddTransition(name);
}

void CSaveAsActivationEventParamsDlg::Remove(const QString& name)
{
    if (CPBESaveAsActivation* event = SaveAsEvent())
        event->RemoveTransition(name);
}
