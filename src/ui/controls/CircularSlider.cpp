#include "ui/controls/CircularSlider.h"

#include "platform/prompt/PromptService.h"

#include <cmath>

namespace orvia::ui {

namespace {

enum DialDispid : DISPID {
    kDialMinimum = 1,
    kDialMaximum = 2,
    kDialNotchStep = 3,
    kDialPageStep = 4,
    kDialNotchesShown = 5,
    kDialAngle = 6,
    kDialWraps = 7,
    kDialTracking = 8,
    kDialEnable = 9,
};

constexpr int kDialFullTurn = 360;

} // namespace

CCircularSlider::CCircularSlider(QWidget* parent) : QDial(parent)
{
    setRange(0, kDialFullTurn);
    setWrapping(true);
    setNotchesVisible(true);
    setNotchTarget(15.0);
}

Variant CCircularSlider::GetControlProperty(DISPID id) const
{
    switch (id) {
    case kDialMinimum: return Variant::FromI4(minimum());
    case kDialMaximum: return Variant::FromI4(maximum());
    case kDialNotchStep: return Variant::FromI4(static_cast<int32_t>(std::lround(notchTarget())));
    case kDialPageStep: return Variant::FromI4(pageStep());
    case kDialNotchesShown: return Variant::FromBool(notchesVisible());
    case kDialAngle: return Variant::FromR8(value());
    case kDialWraps: return Variant::FromBool(wrapping());
    case kDialTracking: return Variant::FromBool(hasTracking());
    case kDispidEnabled: return Variant::FromBool(isEnabled());
    default: return Variant();
    }
}

bool CCircularSlider::SetControlProperty(DISPID id, const Variant& value)
{
    const double number = ControlNumber(value);
    switch (id) {
    case kDialMinimum: setMinimum(static_cast<int>(number)); return true;
    case kDialMaximum: setMaximum(static_cast<int>(number)); return true;
    case kDialNotchStep: setNotchTarget(number); return true;
    case kDialPageStep: setPageStep(static_cast<int>(number)); return true;
    case kDialNotchesShown: setNotchesVisible(number != 0); return true;
    case kDialAngle: {
        // An angle outside the range turns round into it.
        const int span = maximum() - minimum();
        double angle = number;
        if (span > 0)
            angle = minimum() + std::fmod(std::fmod(angle - minimum(), span) + span, span);
        setValue(static_cast<int>(std::lround(angle)));
        return true;
    }
    case kDialWraps: setWrapping(number != 0); return true;
    case kDialTracking: setTracking(number != 0); return true;
    case kDispidEnabled: setEnabled(number != 0); return true;
    default: return false;
    }
}

Variant CCircularSlider::InvokeControlMethod(DISPID id, const std::vector<Variant>& arguments)
{
    switch (id) {
    case kDialEnable: {
        const bool on = ControlNumber(ControlArgument(arguments, 0)) != 0;
        setEnabled(on);
        SetControlProperty(kDispidEnabled, Variant::FromBool(on));
        return Variant();
    }
    case kDispidAboutBox: {
        PromptRequest request;
        request.text = QString::fromLatin1(kAboutText);
        request.icon = PromptIcon::Information;
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
        return Variant();
    }
    default: return Variant();
    }
}

} // namespace orvia::ui
