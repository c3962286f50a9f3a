// The settings of each kind of playback event as GetParam and SetParam name
// them. Names are matched without regard to case; for each kind the tests
// run in order and the first that matches answers. A SetParam row whose name
// matches but whose value has the wrong form passes on to the next row.
//
// Value forms: a "text" is a VT_BSTR passed by value; a "number" converts
// to a 32-bit integer after references are followed (VT_EMPTY and VT_ERROR
// are no number). A value that matches a row but does not convert raises
// the dispatch layer's conversion error, which the member's frame turns
// into FALSE outside a macro.

#include "automation/appproxies/EventMatchTypes.h"
#include "automation/appproxies/EventProxy.h"
#include "events/EventPrimitive.h"
#include "events/chain/EventKinds.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPIPin.h"
#include "events/kinds/PBEActivation.h"
#include "events/kinds/PBEFrameNotify.h"
#include "events/kinds/PBEGPIOut.h"
#include "events/kinds/PBEGlobalActivation.h"
#include "events/kinds/PBEMacro.h"
#include "events/kinds/PBENetworkActivation.h"
#include "events/kinds/PBESaveAsActivation.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/services/ServiceSlot.h"

#include <QStringList>

#include <cmath>
#include <optional>

namespace orvia::automation {

namespace {

using namespace orvia::events;

// The Del.GPIOut value that removes the whole event.
constexpr int32_t kWholeGpiEvent = -1;

bool Is(const QString& name, const char* key)
{
    return name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
}

// A text passed by value.
bool IsText(const Variant& value)
{
    return value.Type() == VT_BSTR;
}

[[noreturn]] void ThrowConversion(HRESULT code)
{
    throw CDispatchException(code, QStringLiteral("Type mismatch"));
}

// A number after references are followed; nothing for VT_EMPTY and
// VT_ERROR; raises the conversion error for a value that does not convert.
std::optional<int32_t> NumberOf(const Variant& value)
{
    Variant plain;
    if (Failed(value.CopyDeref(&plain)))
        ThrowConversion(DISP_E_TYPEMISMATCH);
    if (plain.Type() == VT_EMPTY || plain.Type() == VT_ERROR)
        return std::nullopt;
    int32_t number = 0;
    if (const HRESULT converted = plain.ChangeTypeToI4(&number); Failed(converted))
        ThrowConversion(converted);
    return number;
}

// The names of a list, each followed by "?".
QString JoinedNames(const QStringList& names)
{
    QString text;
    for (const QString& name : names)
        text += name + QLatin1Char('?');
    return text;
}

Variant ReadActivations(const QStringList& names, const QString& name)
{
    if (name.contains(QLatin1String("activation")) || name.contains(QLatin1String("transition")))
        return Variant::FromString(JoinedNames(names));
    return Variant();
}

Variant ReadGlobal(const CPBEGlobalActivation& event, const QString& name)
{
    if (name.startsWith(QLatin1String("descrip")))
        return Variant::FromString(event.description);
    if (name == QLatin1String("transition"))
        return Variant::FromString(event.transition);
    if (name == QLatin1String("effect"))
        return Variant::FromBool(event.allOutputs);
    if (name == QLatin1String("pattern.description"))
        return event.description.isEmpty() ? Variant() : Variant::FromI4(event.descriptionMatch);
    if (name == QLatin1String("pattern.transition"))
        return event.transition.isEmpty() ? Variant() : Variant::FromI4(event.transitionMatch);
    return Variant();
}

Variant ReadGpiOut(const CPBEGPIOut& event, const QString& name)
{
    if (name.contains(QLatin1String("index"))) {
        QString text;
        for (uint16_t pin : event.GetPins())
            text += QString::number(pin) + QLatin1Char(',');
        return Variant::FromString(text);
    }
    if (name.contains(QLatin1String("type")))
        return Variant::FromI4(event.GetOperation());
    return Variant();
}

Variant ReadNetwork(const CPBENetworkActivation& event, const QString& name)
{
    if (name.startsWith(QLatin1String("hostname")))
        return Variant::FromString(event.host);
    if (name == QLatin1String("message"))
        return Variant::FromString(event.message);
    if (name == QLatin1String("transition"))
        return Variant::FromString(event.transition);
    if (name == QLatin1String("fbtarget"))
        return Variant::FromI4(event.targetIndex);
    return Variant();
}

template <class Activation>
std::optional<bool> WriteActivations(Activation& event, const QString& name, const Variant& value)
{
    if (Is(name, "Add.Activation") && IsText(value))
        return event.AddTransition(value.String());
    if (Is(name, "Del.Activation") && IsText(value))
        return event.RemoveTransition(value.String());
    return std::nullopt;
}

bool WriteSaveAs(CPBESaveAsActivation& event, const QString& name, const Variant& value)
{
    if (std::optional<bool> done = WriteActivations(event, name, value))
        return *done;
    // Only the small integer a script's literal gives.
    if (Is(name, "Set.Offset") && value.Type() == VT_I2) {
        const auto offset = static_cast<int32_t>(value.Int64());
        if (offset >= 0)
            event.SetHold(static_cast<float>(offset));
        return true;
    }
    return false;
}

bool WriteGlobal(CPBEGlobalActivation& event, const QString& lowerName, const Variant& value)
{
    if (lowerName.startsWith(QLatin1String("descrip")) && IsText(value)) {
        event.description = value.String();
        return true;
    }
    if (lowerName == QLatin1String("transition") && IsText(value)) {
        event.transition = value.String();
        return true;
    }
    if (lowerName == QLatin1String("effect")) {
        if (value.Type() == VT_EMPTY || value.Type() == VT_ERROR)
            return false;
        VARIANT_BOOL on = 0;
        if (const HRESULT converted = value.ChangeTypeToBool(&on); Failed(converted))
            ThrowConversion(converted);
        event.allOutputs = on != 0;
        return true;
    }
    const auto setMatch = [&](const QString& pattern, int16_t& match) {
        if (pattern.isEmpty())
            return false;
        const std::optional<int32_t> type = ParseMatchType(value);
        if (!type)
            return false;
        match = static_cast<int16_t>(*type);
        return true;
    };
    if (lowerName == QLatin1String("pattern.description"))
        return setMatch(event.description, event.descriptionMatch);
    if (lowerName == QLatin1String("pattern.transition"))
        return setMatch(event.transition, event.transitionMatch);
    return false;
}

bool WriteMacro(CPBEMacro& event, const QString& lowerName, const Variant& value)
{
    Variant plain;
    if (!lowerName.contains(QLatin1String("script")) || Failed(value.CopyDeref(&plain)) || plain.Type() != VT_BSTR)
        return false;
    event.macroText = plain.String();
    return true;
}

bool WriteNetwork(CPBENetworkActivation& event, const QString& lowerName, const Variant& value)
{
    if (lowerName.startsWith(QLatin1String("hostname")) && IsText(value)) {
        event.host = value.String();
        return true;
    }
    if (lowerName == QLatin1String("message") && IsText(value)) {
        event.message = value.String();
        return true;
    }
    if (lowerName == QLatin1String("transition") && IsText(value)) {
        event.transition = value.String();
        return true;
    }
    if (lowerName == QLatin1String("fbtarget")) {
        if (IsText(value)) {
            event.SetTargetByName(value.String());
            return true;
        }
        if (value.Type() == VT_I4) {
            event.targetIndex = static_cast<int32_t>(value.Int64());
            return true;
        }
    }
    return false;
}

bool WriteFrameNotify(CPBEFrameNotify& event, const Variant& value)
{
    // The conversion's failure is a refusal here, not an error.
    int32_t number = 0;
    if (Failed(value.ChangeTypeToI4(&number)))
        return false;
    return event.SetNotifyId(number);
}

// The pin of a 1-based GPI number through the GPI manager; null without
// a manager or such a pin.
const CGPIPin* FindGpiPin(int32_t number)
{
    const CDialogLEGpioMgr* manager = Service<CDialogLEGpioMgr>();
    return manager ? manager->FindPin(number) : nullptr;
}

} // namespace

Variant CEventProxy::ReadParam(CPlaybackEvent& event, const QString& name) const
{
    switch (event.GetKind()) {
    case kActivation:
        return ReadActivations(static_cast<CPBEActivation&>(event).GetTransitions(), name);
    case kGlobalActivation:
        return ReadGlobal(static_cast<CPBEGlobalActivation&>(event), name);
    case kMacro:
        return Variant::FromString(static_cast<CPBEMacro&>(event).macroText);
    case kGpiOut:
        return ReadGpiOut(static_cast<CPBEGPIOut&>(event), name);
    case kFrameNotify:
        return Variant::FromI4(static_cast<CPBEFrameNotify&>(event).GetNotifyId());
    case kSaveAsActivation: {
        auto& saveAs = static_cast<CPBESaveAsActivation&>(event);
        Variant names = ReadActivations(saveAs.GetTransitions(), name);
        if (names.Type() != VT_EMPTY || !name.contains(QLatin1String("offset")))
            return names;
        return Variant::FromI4(static_cast<int32_t>(std::trunc(saveAs.GetHold())));
    }
    case kNetworkActivation:
        return ReadNetwork(static_cast<CPBENetworkActivation&>(event), name);
    default:
        return Variant();
    }
}

bool CEventProxy::WriteParam(CPlaybackEvent& event, const QString& name, const Variant& value)
{
    const QString lowerName = name.toLower();
    switch (event.GetKind()) {
    case kActivation:
        return WriteActivations(static_cast<CPBEActivation&>(event), name, value).value_or(false);
    case kSaveAsActivation:
        return WriteSaveAs(static_cast<CPBESaveAsActivation&>(event), name, value);
    case kGlobalActivation:
        return WriteGlobal(static_cast<CPBEGlobalActivation&>(event), lowerName, value);
    case kMacro:
        return WriteMacro(static_cast<CPBEMacro&>(event), lowerName, value);
    case kFrameNotify:
        return WriteFrameNotify(static_cast<CPBEFrameNotify&>(event), value);
    case kNetworkActivation:
        return WriteNetwork(static_cast<CPBENetworkActivation&>(event), lowerName, value);
    case kGpiOut:
        break;
    default:
        return false;
    }
    auto& gpiOut = static_cast<CPBEGPIOut&>(event);
    if (Is(name, "Add.GPIOut")) {
        if (const std::optional<int32_t> number = NumberOf(value)) {
            const CGPIPin* pin = FindGpiPin(*number);
            if (pin)
                gpiOut.AddPin(pin->number);
            return pin != nullptr;
        }
    }
    if (Is(name, "Del.GPIOut") && m_primitive) {
        if (const std::optional<int32_t> number = NumberOf(value)) {
            if (*number == kWholeGpiEvent) {
                m_primitive->RemoveEventAtFrame(kGpiOut, m_frame);
                Unbind();
                return true;
            }
            const CGPIPin* pin = FindGpiPin(*number);
            if (pin)
                gpiOut.RemovePin(pin->number);
            return pin != nullptr;
        }
    }
    if (Is(name, "GPI.Type")) {
        if (const std::optional<int32_t> type = NumberOf(value)) {
            gpiOut.SetOperation(*type);
            return true;
        }
    }
    return false;
}

} // namespace orvia::automation
