#include "ui/properties/DlgControls.h"

#include "ui/controls/CircularSlider.h"
#include "ui/controls/SpinEditBase.h"

#include <QVariant>
#include <QWidget>

namespace orvia::ui {

namespace {

constexpr int32_t kDlgControlsDialNorth = 90;
constexpr int32_t kDlgControlsFullTurn = 360;

} // namespace

namespace {

// The object name that carries a dialog id, so that a lookup compares
// names rather than reading every child's properties.
QString DlgControlsName(int id)
{
    return QStringLiteral("dlgControl%1").arg(id);
}

} // namespace

void SetDlgControlId(QWidget* control, int id)
{
    if (!control)
        return;
    control->setProperty(kControlIdProperty, id);
    control->setObjectName(DlgControlsName(id));
}

QWidget* FindDlgControl(const QWidget* dialog, int id)
{
    return dialog ? dialog->findChild<QWidget*>(DlgControlsName(id)) : nullptr;
}

bool ShowDlgControl(QWidget* dialog, int id, bool show)
{
    QWidget* control = FindDlgControl(dialog, id);
    if (!control)
        return false;
    if (auto* spin = dynamic_cast<CSpinEditBase*>(control))
        spin->Enable(show);
    else if (auto* dial = dynamic_cast<CCircularSlider*>(control))
        dial->Enable(show);
    else
        control->setEnabled(show);
    control->setVisible(show);
    return true;
}

bool ShowDlgControls(QWidget* dialog, const unsigned* ids, bool show)
{
    if (!ids)
        return false;
    bool all = true;
    for (const unsigned* id = ids; *id != 0; ++id) {
        if (!ShowDlgControl(dialog, static_cast<int>(*id), show))
            all = false;
    }
    return all;
}

int32_t AngleToDialValue(double angle, int32_t minimum, int32_t maximum, CSpinEditBase* dial)
{
    int32_t value = static_cast<int32_t>(kDlgControlsDialNorth - angle);
    if (value < minimum)
        value += ((minimum - value - 1) / kDlgControlsFullTurn) * kDlgControlsFullTurn + kDlgControlsFullTurn;
    else if (value > maximum)
        value %= maximum + 1;
    if (dial)
        dial->SetValue(value);
    return value;
}

} // namespace orvia::ui
