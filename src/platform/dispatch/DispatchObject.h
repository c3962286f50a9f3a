#pragma once

// CDispatchObject: an object of the automation model: reference counted,
// with a member table (CDispatchMap) through which callers find members by
// name and call them by id.
//
// References: an object starts with one reference, its first holder's (a
// member that makes an object hands that reference to its caller); Release
// of the last one calls OnFinalRelease, which deletes the object unless a
// class overrides it. In-process callers hold VT_DISPATCH values as plain
// pointers to CDispatchObject and own the reference of each object a call
// returns to them.
//
// Invoke converts the arguments to the member's parameter kinds before the
// body runs: too many arguments, or a missing one where the parameter is not
// a VARIANT, give DISP_E_BADPARAMCOUNT; a BOOL parameter arrives as a
// 32-bit VT_I4 (an integer argument unchanged, a boolean as 1 or 0); a missing VARIANT is passed as the
// "missing" value; an argument that does not convert gives its conversion
// error with its position in DispatchError::argumentError.

#include "platform/dispatch/DispatchMap.h"
#include "platform/dispatch/DispatchTypes.h"
#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvia {

class CDispatchEnumerator;

// What a failed call tells its caller beyond its HRESULT.
struct DispatchError
{
    HRESULT code = S_OK;       // a raised exception's own code
    QString text;              // its text
    uint32_t argumentError = 0; // the 0-based position of an argument that did not convert
};

class CDispatchObject
{
public:
    CDispatchObject(const CDispatchObject&) = delete;
    CDispatchObject& operator=(const CDispatchObject&) = delete;

    uint32_t AddRef();
    uint32_t Release();
    uint32_t RefCount() const { return m_refs.load(std::memory_order_acquire); }

    // The most derived class's member table.
    virtual const CDispatchMap& DispatchMap() const = 0;
    // The class name the object's log lines and callers see ("COrviaObject").
    virtual const char* ClassName() const = 0;

    // The ids of `names`, in order; DISP_E_UNKNOWNNAME when any is unknown
    // (its id is then DISPID_UNKNOWN, the others are still filled).
    HRESULT GetIDsOfNames(const std::vector<QString>& names, std::vector<DISPID>* ids) const;
    // Calls the member `id` with `flags` and `arguments` in declaration order.
    HRESULT Invoke(DISPID id, uint16_t flags, std::vector<Variant> arguments, Variant* result,
                   DispatchError* error = nullptr);
    // Invoke by name.
    HRESULT InvokeByName(const QString& name, uint16_t flags, std::vector<Variant> arguments,
                         Variant* result, DispatchError* error = nullptr);
    // A walk over the object's items (For Each): the member table's
    // enumeration, or a class's own list; DISP_E_MEMBERNOTFOUND when the
    // object is no collection.
    virtual HRESULT NewEnum(std::unique_ptr<CDispatchEnumerator>* enumerator);

protected:
    CDispatchObject() = default;
    virtual ~CDispatchObject();
    // The last reference went: deletes the object.
    virtual void OnFinalRelease();

private:
    std::atomic<uint32_t> m_refs{1};
};

// A VT_DISPATCH value of `object` (which keeps its references as they are).
inline Variant DispatchValue(CDispatchObject* object) { return Variant::FromDispatch(object); }
// The object of a VT_DISPATCH value (null for any other value).
inline CDispatchObject* DispatchOf(const Variant& value)
{
    return static_cast<CDispatchObject*>(value.Dispatch());
}

} // namespace orvia
