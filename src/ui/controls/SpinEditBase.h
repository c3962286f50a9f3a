#pragma once

// CSpinEditBase: the numeric spin field of the dialogs, driven through its
// dispatch ids (CControlDispatch):
//
//   1  property short   number style: 1 whole numbers, n > 1 n decimals
//   2  property short   arrow-key acceleration (1 on)
//   3  property double  the small step (arrows)
//   4  property double  the large step (page keys)
//   5  property BOOL    read-only
//   6  property long    framed (1) or flat (0)
//   7  property BOOL    wraps round at its limits
//   8  method (BOOL)    enable; the standard Enabled (-514) follows
//   9  method (double)  the value
//  10  method (long)    the value as a whole number
//  11  method (double)  the minimum      12 method (double) the maximum
//  13  method -> double the value
//  14  method (double x 5) minimum, maximum, value, step, large step
//  -550 method          repaint
//
// CSpinEdit adds that giving it the focus focuses its inner edit box.

#include "ui/controls/ControlDispatch.h"

#include <QDoubleSpinBox>

#include <cstdint>

namespace orvia::ui {

class CSpinEditBase : public QDoubleSpinBox, public CControlDispatch
{
public:
    explicit CSpinEditBase(QWidget* parent = nullptr);

    Variant GetControlProperty(DISPID id) const override;
    bool SetControlProperty(DISPID id, const Variant& value) override;
    Variant InvokeControlMethod(DISPID id, const std::vector<Variant>& arguments) override;

    // The wrapper operations: each is the call of its id.
    void SetShortProperty1(int16_t style) { SetControlProperty(1, Variant::FromI2(style)); }
    void SetShortProperty2(int16_t accelerated) { SetControlProperty(2, Variant::FromI2(accelerated)); }
    void SetBoolProperty5(bool readOnly) { SetControlProperty(5, Variant::FromBool(readOnly)); }
    void Enable(bool on) { InvokeControlMethod(8, {Variant::FromBool(on)}); }
    void SetValue(double v) { InvokeControlMethod(9, {Variant::FromR8(v)}); }
    void SetMinimum(double v) { InvokeControlMethod(11, {Variant::FromR8(v)}); }
    void SetMaximum(double v) { InvokeControlMethod(12, {Variant::FromR8(v)}); }
    double GetValue() { return InvokeControlMethod(13, {}).Real(); }
    void SetParameters(double minimum, double maximum, double v, double step, double largeStep);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    double m_largeStep = 5.0;
};

class CSpinEdit : public CSpinEditBase
{
public:
    using CSpinEditBase::CSpinEditBase;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace orvia::ui
