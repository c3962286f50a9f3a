#include "automation/dispparams/VariantLists.h"

#include "automation/dispparams/DispParam.h"
#include "output/HResultToScriptError.h"
#include "platform/dispatch/DispatchException.h"

#include <cmath>

namespace orvia::automation {

namespace {

// How many references to variants are followed before the argument counts
// as unusable (a longer chain is a fault of the caller).
constexpr int kMaxReferences = 8;
// The most members read from a script object.
constexpr int32_t kMaxScriptArrayLength = 1 << 20;

QString TextUpToNul(const QString& text)
{
    if (text.isNull())
        return QString();
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

// Follows references to variants; null when the chain is broken or too long.
const Variant* Target(const Variant& value)
{
    const Variant* current = &value;
    for (int hops = 0; current->Type() == (VT_BYREF | VT_VARIANT); ++hops) {
        if (hops == kMaxReferences)
            return nullptr;
        current = current->ByRef();
        if (!current)
            return nullptr;
    }
    return current;
}

// The count rule: how many elements to take, or false for too few.
bool TakenCount(size_t count, int32_t required, size_t* taken)
{
    if (required >= 0) {
        if (count < static_cast<size_t>(required))
            return false;
        *taken = static_cast<size_t>(required);
    } else {
        *taken = count;
    }
    return true;
}

// A text element: a text, a typed reference to a text, or a reference to a
// variant holding one of them.
bool ElementText(const Variant& element, QString* text)
{
    const Variant* value = &element;
    if (value->Type() == (VT_BYREF | VT_VARIANT)) {
        value = value->ByRef();
        if (!value)
            return false;
    }
    if (value->Type() == (VT_BYREF | VT_BSTR)) {
        value = value->ByRef();
        if (!value || value->Type() != VT_BSTR)
            return false;
    }
    if (value->Type() != VT_BSTR)
        return false;
    *text = TextUpToNul(value->String());
    return true;
}

bool ElementInt(const Variant& element, int32_t* out)
{
    switch (element.Type()) {
    case VT_I2:
    case VT_UI2:
        *out = static_cast<int16_t>(static_cast<uint16_t>(element.Int64()));
        return true;
    case VT_I4:
    case VT_UI4:
        *out = static_cast<int32_t>(static_cast<uint32_t>(element.Int64()));
        return true;
    case VT_R4:
    case VT_R8: {
        const double real = std::trunc(element.Real());
        if (!(real >= -2147483648.0 && real <= 2147483647.0))
            return false;
        *out = static_cast<int32_t>(real);
        return true;
    }
    case VT_BOOL:
        *out = element.Bool() != 0 ? 1 : 0;
        return true;
    default:
        return false;
    }
}

HRESULT ScriptArrayToInts(const Variant& value, std::vector<int32_t>* values, int32_t required)
{
    try {
        CDispParam reader(value);
        int32_t read = 0;
        for (; read < kMaxScriptArrayLength; ++read) {
            int32_t element = 0;
            try {
                element = reader.GetIntByName(QString::number(read));
            } catch (const CDispatchException&) {
                break;
            }
            values->push_back(element);
        }
        if (required >= 0 && read < required)
            return eorvErrNotEnoughValues;
        return S_OK;
    } catch (const CDispatchException& raised) {
        return MapErrorCode(raised.Code());
    }
}

} // namespace

HRESULT VariantToStringArray(const Variant& argument, std::vector<QString>* texts, int32_t required)
{
    const Variant* value = Target(argument);
    if (!value || !texts)
        return eorvErrInvalidArgument;
    // A typed reference to an array is the array itself.
    if ((value->Type() & VT_BYREF) && value->ByRef() && value->ByRef()->IsArray())
        value = value->ByRef();

    if (value->Type() == (VT_ARRAY | VT_VARIANT) || value->Type() == (VT_ARRAY | VT_BSTR)) {
        const std::vector<Variant>& elements = value->Array();
        size_t taken = 0;
        if (!TakenCount(elements.size(), required, &taken))
            return eorvErrNotEnoughValues;
        for (size_t i = 0; i < taken; ++i) {
            if (elements[i].Type() == VT_EMPTY)
                continue;
            QString text;
            if (!ElementText(elements[i], &text))
                return eorvErrInvalidArgument;
            texts->push_back(std::move(text));
        }
        return S_OK;
    }
    QString text;
    if (value->Type() == VT_BSTR || value->Type() == (VT_BYREF | VT_BSTR)) {
        if (!ElementText(*value, &text))
            return eorvErrInvalidArgument;
        if (required >= 0 && required != 1)
            return eorvErrNotEnoughValues;
        texts->push_back(std::move(text));
        return S_OK;
    }
    return eorvErrInvalidArgument;
}

HRESULT VariantToIntArray(const Variant& argument, std::vector<int32_t>* values, int32_t required)
{
    const Variant* value = Target(argument);
    if (!value || !values)
        return eorvErrInvalidArgument;

    if (value->Type() == (VT_ARRAY | VT_VARIANT)) {
        const std::vector<Variant>& elements = value->Array();
        size_t taken = 0;
        if (!TakenCount(elements.size(), required, &taken))
            return eorvErrNotEnoughValues;
        for (size_t i = 0; i < taken; ++i) {
            int32_t element = 0;
            if (!ElementInt(elements[i], &element))
                return eorvErrInvalidArgument;
            values->push_back(element);
        }
        return S_OK;
    }
    switch (value->Type()) {
    case VT_ARRAY | VT_R8:
    case VT_ARRAY | VT_R4:
    case VT_ARRAY | VT_I4:
    case VT_ARRAY | VT_I2: {
        if (value->Dimensions() != 1)
            throw CDispatchException(E_INVALIDARG, QString());
        const std::vector<Variant>& elements = value->Array();
        size_t taken = 0;
        if (!TakenCount(elements.size(), required, &taken))
            return eorvErrNotEnoughValues;
        for (size_t i = 0; i < taken; ++i) {
            int32_t element = 0;
            if (!ElementInt(elements[i], &element))
                return eorvErrInvalidArgument;
            values->push_back(element);
        }
        return S_OK;
    }
    case VT_DISPATCH:
        return ScriptArrayToInts(*value, values, required);
    default:
        break;
    }
    int32_t single = 0;
    if (Failed(value->ChangeTypeToI4(&single)))
        return eorvErrInvalidArgument;
    if (required >= 2)
        return eorvErrNotEnoughValues;
    values->push_back(single);
    return S_OK;
}

} // namespace orvia::automation
