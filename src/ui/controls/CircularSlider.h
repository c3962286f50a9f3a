#pragma once

// CCircularSlider: the angle dial of the dialogs, driven through its
// dispatch ids (CControlDispatch):
//
//   1  property long    the smallest angle      2 property long  the largest angle
//   3  property long    degrees between notches 4 property long  degrees a page key turns
//   5  property BOOL    the notches are shown
//   6  property double  the dial's angle in degrees (callers set 90 minus
//                       the object's angle)
//   7  property BOOL    turns round past its limits
//   8  property BOOL    tracks the mouse (changes while dragged)
//   9  method (BOOL)    enable; the standard Enabled (-514) follows
//  -552 method          about box: the control's name and version as a prompt

#include "ui/controls/ControlDispatch.h"

#include <QDial>

#include <cstdint>

namespace orvia::ui {

class CCircularSlider : public QDial, public CControlDispatch
{
public:
    static constexpr const char* kAboutText = "Orvia angle dial 1.0";

    explicit CCircularSlider(QWidget* parent = nullptr);

    Variant GetControlProperty(DISPID id) const override;
    bool SetControlProperty(DISPID id, const Variant& value) override;
    Variant InvokeControlMethod(DISPID id, const std::vector<Variant>& arguments) override;

    // The wrapper operations: each is the call of its id.
    void SetAngle(double degrees) { SetControlProperty(6, Variant::FromR8(degrees)); }
    double GetAngle() const { return GetControlProperty(6).Real(); }
    void Enable(bool on) { InvokeControlMethod(9, {Variant::FromBool(on)}); }
    void AboutBox() { InvokeControlMethod(kDispidAboutBox, {}); }
};

} // namespace orvia::ui
