#include "ui/controls/SpinEditBase.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>

namespace orvia::ui {

namespace {

enum SpinDispid : DISPID {
    kSpinStyle = 1,
    kSpinAccelerated = 2,
    kSpinStep = 3,
    kSpinLargeStep = 4,
    kSpinReadOnly = 5,
    kSpinFramed = 6,
    kSpinWraps = 7,
    kSpinEnable = 8,
    kSpinSetValue = 9,
    kSpinSetWholeValue = 10,
    kSpinSetMinimum = 11,
    kSpinSetMaximum = 12,
    kSpinGetValue = 13,
    kSpinSetParameters = 14,
};

constexpr int16_t kSpinWholeNumbers = 1;
constexpr int kSpinParameterCount = 5;

} // namespace

CSpinEditBase::CSpinEditBase(QWidget* parent) : QDoubleSpinBox(parent)
{
    setDecimals(0);
    setSingleStep(1.0);
}

Variant CSpinEditBase::GetControlProperty(DISPID id) const
{
    switch (id) {
    case kSpinStyle: return Variant::FromI2(static_cast<int16_t>(decimals() == 0 ? kSpinWholeNumbers : decimals()));
    case kSpinAccelerated: return Variant::FromI2(isAccelerated() ? 1 : 0);
    case kSpinStep: return Variant::FromR8(singleStep());
    case kSpinLargeStep: return Variant::FromR8(m_largeStep);
    case kSpinReadOnly: return Variant::FromBool(isReadOnly());
    case kSpinFramed: return Variant::FromI4(hasFrame() ? 1 : 0);
    case kSpinWraps: return Variant::FromBool(wrapping());
    case kDispidEnabled: return Variant::FromBool(isEnabled());
    default: return Variant();
    }
}

bool CSpinEditBase::SetControlProperty(DISPID id, const Variant& value)
{
    const double number = ControlNumber(value);
    switch (id) {
    case kSpinStyle: setDecimals(static_cast<int16_t>(number) <= kSpinWholeNumbers ? 0 : static_cast<int>(number)); return true;
    case kSpinAccelerated: setAccelerated(number != 0); return true;
    case kSpinStep: setSingleStep(number); return true;
    case kSpinLargeStep: m_largeStep = number; return true;
    case kSpinReadOnly: setReadOnly(number != 0); return true;
    case kSpinFramed: setFrame(number != 0); return true;
    case kSpinWraps: setWrapping(number != 0); return true;
    case kDispidEnabled: setEnabled(number != 0); return true;
    default: return false;
    }
}

Variant CSpinEditBase::InvokeControlMethod(DISPID id, const std::vector<Variant>& arguments)
{
    const double first = ControlNumber(ControlArgument(arguments, 0));
    switch (id) {
    case kSpinEnable:
        // The control's own switch, then the standard Enabled property.
        setEnabled(first != 0);
        SetControlProperty(kDispidEnabled, Variant::FromBool(first != 0));
        return Variant();
    case kSpinSetValue: setValue(first); return Variant();
    case kSpinSetWholeValue: setValue(std::trunc(first)); return Variant();
    case kSpinSetMinimum: setMinimum(first); return Variant();
    case kSpinSetMaximum: setMaximum(first); return Variant();
    case kSpinGetValue: return Variant::FromR8(value());
    case kSpinSetParameters:
        if (arguments.size() >= kSpinParameterCount) {
            setRange(first, ControlNumber(arguments[1]));
            setSingleStep(ControlNumber(arguments[3]));
            m_largeStep = ControlNumber(arguments[4]);
            setValue(ControlNumber(arguments[2]));
        }
        return Variant();
    case kDispidRefresh: update(); return Variant();
    default: return Variant();
    }
}

void CSpinEditBase::SetParameters(double minimum, double maximum, double v, double step, double largeStep)
{
    InvokeControlMethod(kSpinSetParameters, {Variant::FromR8(minimum), Variant::FromR8(maximum), Variant::FromR8(v),
                                         Variant::FromR8(step), Variant::FromR8(largeStep)});
}

void CSpinEditBase::keyPressEvent(QKeyEvent* event)
{
    // Page keys move by the large step.
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        const double direction = event->key() == Qt::Key_PageUp ? 1.0 : -1.0;
        setValue(value() + direction * m_largeStep);
        event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

void CSpinEdit::focusInEvent(QFocusEvent* event)
{
    CSpinEditBase::focusInEvent(event);
    if (QLineEdit* edit = lineEdit())
        edit->setFocus(event->reason());
}

} // namespace orvia::ui
