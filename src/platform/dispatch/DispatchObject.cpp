#include "platform/dispatch/DispatchObject.h"

#include "platform/dispatch/DispatchEnumerator.h"
#include "platform/dispatch/DispatchException.h"

#include <exception>

namespace orvia {

namespace {

bool IsVariantParameter(VARTYPE kind)
{
    return kind == VT_VARIANT || kind == (VT_BYREF | VT_VARIANT);
}

// Converts one argument to the parameter kind.
HRESULT ConvertArgument(VARTYPE kind, const Variant& in, Variant* out)
{
    if (IsVariantParameter(kind)) {
        *out = in;
        return S_OK;
    }
    if (in.IsMissing())
        return DISP_E_PARAMNOTFOUND;
    if (kind == VT_DISPATCH) {
        Variant value;
        const HRESULT hr = in.CopyDeref(&value);
        if (Failed(hr))
            return hr;
        if (value.Type() == VT_DISPATCH) {
            *out = value;
            return S_OK;
        }
        if (value.Type() == VT_EMPTY || value.Type() == VT_NULL) {
            *out = Variant::FromDispatch(nullptr);
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
    }
    if (kind == VT_BOOL) {
        // A BOOL is a 32-bit value: an integer argument arrives unchanged, a
        // boolean or anything else that converts as 1 or 0.
        Variant value;
        HRESULT hr = in.CopyDeref(&value);
        if (Failed(hr))
            return hr;
        int32_t number = 0;
        if (value.Type() == VT_BOOL) {
            number = value.Bool() != 0 ? 1 : 0;
        } else if (value.Type() == VT_I1 || value.Type() == VT_I2 || value.Type() == VT_I4 || value.Type() == VT_INT
                   || value.Type() == VT_UI1 || value.Type() == VT_UI2) {
            number = static_cast<int32_t>(value.Int64());
        } else {
            VARIANT_BOOL flag = VARIANT_FALSE;
            hr = value.ChangeTypeToBool(&flag);
            if (Failed(hr))
                return hr;
            number = flag != 0 ? 1 : 0;
        }
        *out = Variant::FromI4(number);
        return S_OK;
    }
    if (kind == VT_ERROR) {
        int32_t code = 0;
        const HRESULT hr = in.Type() == VT_ERROR ? S_OK : in.ChangeTypeToI4(&code);
        if (Failed(hr))
            return hr;
        *out = Variant::FromError(in.Type() == VT_ERROR ? in.Error() : code);
        return S_OK;
    }
    return in.ChangeType(kind, out);
}

HRESULT ConvertArguments(const std::vector<VARTYPE>& kinds, std::vector<Variant>& arguments,
                         DispatchError* error)
{
    if (arguments.size() > kinds.size())
        return DISP_E_BADPARAMCOUNT;
    std::vector<Variant> converted(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (i >= arguments.size()) {
            if (!IsVariantParameter(kinds[i]))
                return DISP_E_BADPARAMCOUNT;
            converted[i] = Variant::Missing();
            continue;
        }
        const HRESULT hr = ConvertArgument(kinds[i], arguments[i], &converted[i]);
        if (Failed(hr)) {
            if (error)
                error->argumentError = static_cast<uint32_t>(i);
            return hr;
        }
    }
    arguments = std::move(converted);
    return S_OK;
}

} // namespace

CDispatchObject::~CDispatchObject() = default;

uint32_t CDispatchObject::AddRef()
{
    return m_refs.fetch_add(1, std::memory_order_acq_rel) + 1;
}

uint32_t CDispatchObject::Release()
{
    const uint32_t left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
        OnFinalRelease();
    return left;
}

void CDispatchObject::OnFinalRelease()
{
    delete this;
}

HRESULT CDispatchObject::NewEnum(std::unique_ptr<CDispatchEnumerator>* enumerator)
{
    if (!enumerator)
        return E_POINTER;
    DISPID countId = DISPID_UNKNOWN;
    DISPID itemId = DISPID_UNKNOWN;
    if (!DispatchMap().FindEnumeration(&countId, &itemId))
        return DISP_E_MEMBERNOTFOUND;
    *enumerator = std::make_unique<CCountedItemEnumerator>(this, countId, itemId);
    return S_OK;
}

HRESULT CDispatchObject::GetIDsOfNames(const std::vector<QString>& names, std::vector<DISPID>* ids) const
{
    if (!ids)
        return E_POINTER;
    ids->clear();
    HRESULT hr = S_OK;
    for (const QString& name : names) {
        const DISPID id = DispatchMap().FindName(name);
        if (id == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
        ids->push_back(id);
    }
    return hr;
}

HRESULT CDispatchObject::InvokeByName(const QString& name, uint16_t flags, std::vector<Variant> arguments,
                                      Variant* result, DispatchError* error)
{
    const DISPID id = DispatchMap().FindName(name);
    if (id == DISPID_UNKNOWN)
        return DISP_E_UNKNOWNNAME;
    return Invoke(id, flags, std::move(arguments), result, error);
}

HRESULT CDispatchObject::Invoke(DISPID id, uint16_t flags, std::vector<Variant> arguments, Variant* result,
                                DispatchError* error)
{
    const DispatchMember* member = DispatchMap().FindId(id);
    if (!member)
        return DISP_E_MEMBERNOTFOUND;
    const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
    const bool get = (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) != 0;
    if (!put && !get)
        return E_INVALIDARG;
    const bool isProperty = member->kind != DispatchMemberKind::Method;
    if (put && (!isProperty || !member->put))
        return DISP_E_MEMBERNOTFOUND;
    if (!put && !member->get)
        return DISP_E_MEMBERNOTFOUND;

    Variant value;
    if (put) {
        if (arguments.empty())
            return DISP_E_BADPARAMCOUNT;
        const HRESULT hr = ConvertArgument(member->result, arguments.back(), &value);
        if (Failed(hr)) {
            if (error)
                error->argumentError = static_cast<uint32_t>(arguments.size() - 1);
            return hr;
        }
        arguments.pop_back();
    }
    const HRESULT hr = ConvertArguments(member->parameters, arguments, error);
    if (Failed(hr))
        return hr;

    DispatchCall call(flags, std::move(arguments));
    try {
        if (put) {
            member->put(*this, call, value);
            if (result)
                *result = Variant();
        } else {
            Variant answer = member->get(*this, call);
            if (result)
                *result = std::move(answer);
        }
    } catch (const CDispatchException& raised) {
        if (error) {
            error->code = raised.Code();
            error->text = raised.Text();
        }
        return DISP_E_EXCEPTION;
    } catch (const std::exception& raised) {
        if (error) {
            error->code = E_FAIL;
            error->text = QString::fromLocal8Bit(raised.what());
        }
        return DISP_E_EXCEPTION;
    } catch (...) {
        if (error) {
            error->code = E_UNEXPECTED;
            error->text = CDispatchException::DefaultText();
        }
        return DISP_E_EXCEPTION;
    }
    return S_OK;
}

} // namespace orvia
