#include "ui/effectdialogs/EffectDialog.h"

#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "effects/ObjectEffect.h"
#include "platform/services/ServiceSlot.h"
#include "ui/controls/SpinEditBase.h"

#include <QDoubleSpinBox>
#include <QKeyEvent>

namespace {

// The property that holds a spin edit's coarse step.
constexpr const char* kSpinCoarseStepProperty = "coarseStep";
// Qt's page keys step ten single steps at once.
constexpr int kSpinPageSteps = 10;

// The dialogs' spin edit: the controls' spin edit, whose page steps
// (the keys, and Qt's page steps of ten single steps) move by its coarse step.
class CoarseSpinEdit : public orvia::ui::CSpinEditBase
{
public:
    using orvia::ui::CSpinEditBase::CSpinEditBase;
    void stepBy(int steps) override
    {
        const double coarse = property(kSpinCoarseStepProperty).toDouble();
        if (coarse > 0.0 && (steps >= kSpinPageSteps || steps <= -kSpinPageSteps)) {
            setValue(value() + (steps > 0 ? coarse : -coarse));
            return;
        }
        orvia::ui::CSpinEditBase::stepBy(steps);
    }
};

} // namespace

CEffectDialog::CEffectDialog(QWidget* parent) : QDialog(parent)
{
    setModal(false);
}

void CEffectDialog::SetEffect(CObjectEffect* effect)
{
    m_effect = effect;
    if (!EditsAnEffect()) {
        return;
    }
    m_filling = true;
    FillFromEffect();
    m_filling = false;
}

bool CEffectDialog::EditsAnEffect() const
{
    return m_effect && m_effect->GetOwner();
}

void CEffectDialog::OnControlChanged()
{
    if (m_filling || !EditsAnEffect()) {
        return;
    }
    WriteToEffect();
    RedrawCanvas();
}

void CEffectDialog::RedrawCanvas()
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (!document) {
        return;
    }
    if (auto* view = dynamic_cast<QWidget*>(document->GetMfcglView())) {
        view->update();
    }
}

void CEffectDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // The dialog never closes itself.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

QDoubleSpinBox* CEffectDialog::MakeSpinEdit(int id, int decimals)
{
    auto* spin = new CoarseSpinEdit(this);
    spin->setObjectName(QString::number(id));
    spin->setDecimals(decimals);
    spin->setKeyboardTracking(false);
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this] { OnControlChanged(); });
    return spin;
}

void CEffectDialog::SetParameters(QDoubleSpinBox& spin, double minimum, double maximum, double value, double step,
                                  double coarseStep)
{
    const QSignalBlocker quiet(spin);
    spin.setProperty(kSpinCoarseStepProperty, coarseStep);
    if (auto* edit = dynamic_cast<orvia::ui::CSpinEditBase*>(&spin)) {
        edit->SetParameters(minimum, maximum, value, step, coarseStep);
        return;
    }
    spin.setRange(minimum, maximum);
    spin.setSingleStep(step);
    spin.setValue(value);
}
