#pragma once

// The automation values as they cross the session bus.
//
// From a caller: D-Bus basic values map to their kinds (b VT_BOOL, n VT_I2,
// q VT_UI2, i VT_I4, u VT_UI4, x VT_I8, t VT_UI8, d VT_R8, y VT_UI1,
// s VT_BSTR), an object path to the object the caller holds at that path
// (VT_DISPATCH), an array to an array (av of any values, as, ai, ad, an, ay
// typed), a variant to what it holds, and the structure (qv) to a kind
// without a D-Bus type of its own: q is the VARTYPE (0 VT_EMPTY, 1 VT_NULL,
// 4 VT_R4, 10 VT_ERROR, 16 VT_I1, 9 VT_DISPATCH null), v its value. Nesting
// deeper than kMaxDepth, more than kMaxElements values (the bytes of a byte
// array count apart: at most kMaxDBusArrayBytes of them in one value), or
// any other signature is refused with DISP_E_TYPEMISMATCH; a path the caller does not
// hold with DISP_E_UNKNOWNINTERFACE (the server answers it as an unknown object).
//
// To a caller: the same mapping back; arrays of every element kind go as
// av; an object result is exported to the caller and goes as its path.

#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"

#include <QString>
#include <QVariant>

#include <cstddef>
#include <functional>

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {

constexpr int kMaxDBusDepth = 32;
constexpr size_t kMaxDBusElements = 100000;
// The bytes of one byte array (ay) argument, such as a message data
// block: each becomes an automation value of its own (about 90 bytes), so
// a call may cost up to about 200 MB while it is read.
constexpr size_t kMaxDBusArrayBytes = size_t{2} << 20;

// The object a caller holds at a path; null when it holds none there.
using ObjectResolver = std::function<CDispatchObject*(const QString& path)>;
// Takes over the reference of an object handed to the caller; its path.
using ObjectExporter = std::function<QString(CDispatchObject* object)>;

class DBusValueReader
{
public:
    explicit DBusValueReader(ObjectResolver resolve) : m_resolve(std::move(resolve)) {}

    // One value as QtDBus delivers it (a QDBusVariant, a QDBusArgument, a
    // basic value); its HRESULT.
    HRESULT Read(const QVariant& value, Variant* out);

private:
    HRESULT ReadAt(const QVariant& value, int depth, Variant* out);
    HRESULT ReadArgument(const QVariant& holder, int depth, Variant* out);
    HRESULT ReadTyped(uint16_t kind, const QVariant& value, int depth, Variant* out);
    bool Count();

    ObjectResolver m_resolve;
    size_t m_elements = 0;
    size_t m_arrayBytes = 0;
};

// The D-Bus form of a result (to be sent inside a variant).
QVariant ToDBusValue(const Variant& value, const ObjectExporter& exportObject);

} // namespace orvia::automation
