#pragma once

// CSaveAsActivationEventParamsDlg: the parameter panel of a Save As
// Activation event (10136): the Activation panel's two lists and button
// over the event's transitions, and the hold in frames as a time code at
// the canvas's frame rate, stored into the event at every change the
// operator makes. User-interface thread only.

#include "ui/eventdialogs/ActivateEventParamsDlg.h"

class CPBESaveAsActivation;

namespace orvia::ui {
class CTimeCode;
}

class CSaveAsActivationEventParamsDlg : public CActivateEventParamsDlg
{
public:
    explicit CSaveAsActivationEventParamsDlg(QWidget* parent = nullptr);

    // As the Activation panel's; the hold shown at the canvas's frame rate.
    bool SetEvent(CPBESaveAsActivation* event, CSceneGraph* scene);

    orvia::ui::CTimeCode* HoldField() const { return m_hold; }

protected:
    QStringList Chosen() const override;
    void Add(const QString& name) override;
    void Remove(const QString& name) override;

private:
    CPBESaveAsActivation* SaveAsEvent() const;

    orvia::ui::CTimeCode* m_hold = nullptr;
};
