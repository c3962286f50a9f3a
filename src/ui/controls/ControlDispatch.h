#pragma once

// CControlDispatch: how dialogs drive the product's own controls (the
// numeric spin field, the time-code field and the angle dial): every
// operation is a property get, a property put or a method call by a fixed
// dispatch id, as a script would call them. Each control answers its ids;
// an id it does not know gets an empty value and changes nothing.

#include "platform/dispatch/DispatchTypes.h"
#include "platform/dispatch/Variant.h"

#include <vector>

namespace orvia::ui {

// The standard ids the controls answer besides their own.
inline constexpr DISPID kDispidEnabled = -514;
inline constexpr DISPID kDispidRefresh = -550;
inline constexpr DISPID kDispidAboutBox = -552;

class CControlDispatch
{
public:
    virtual ~CControlDispatch() = default;
    virtual Variant GetControlProperty(DISPID id) const = 0;
    // False for an id that is not a property of the control.
    virtual bool SetControlProperty(DISPID id, const Variant& value) = 0;
    virtual Variant InvokeControlMethod(DISPID id, const std::vector<Variant>& arguments) = 0;
};

} // namespace orvia::ui

namespace orvia::ui {

// A number argument of any numeric kind.
inline double ControlNumber(const Variant& value)
{
    const VARTYPE type = value.BaseType();
    return type == VT_R4 || type == VT_R8 ? value.Real() : static_cast<double>(value.Int64());
}

// The argument at `i`, or an empty value.
inline Variant ControlArgument(const std::vector<Variant>& arguments, std::size_t i)
{
    return i < arguments.size() ? arguments[i] : Variant();
}

} // namespace orvia::ui
