#pragma once

// orvia::Variant: the automation value type (the VARIANT of the automation
// object model). It holds one value of the kinds the object model uses, tagged
// with the VARIANT type numbers so that logs, scripts and stored data keep
// the same codes.
//
// Value semantics: copying a Variant copies its text and array elements. A
// VT_DISPATCH value is a non-owning handle (the dispatch layer decides what
// it points at); a VT_BYREF value points at another Variant that the caller
// keeps alive. VT_BOOL holds VARIANT_BOOL (-1 true, 0 false) and reads any
// non-zero value as true.
//
// Arrays: VT_ARRAY | VT_VARIANT holds Variants of any kind; a typed array
// (VT_ARRAY | VT_BSTR, | VT_R8, | VT_I4, ...) holds elements that all have
// that kind. Elements are kept in one row whatever the dimension count, as
// the safe arrays of the object model are read in storage order.

#include "platform/dispatch/HResult.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia {

using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;

enum : VARTYPE
{
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,    // with VT_ARRAY or VT_BYREF: the elements or target are Variants
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,  // flag: an array; the low bits give the element kind
    VT_BYREF = 0x4000,  // flag: a pointer to another Variant
    VT_TYPEMASK = 0x0FFF,
};

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

class Variant
{
public:
    // VT_EMPTY.
    Variant() = default;

    static Variant Null();
    static Variant FromI1(int8_t value);
    static Variant FromI2(int16_t value);
    static Variant FromI4(int32_t value);
    static Variant FromI8(int64_t value);
    static Variant FromInt(int32_t value);
    static Variant FromUI1(uint8_t value);
    static Variant FromUI2(uint16_t value);
    static Variant FromUI4(uint32_t value);
    static Variant FromUI8(uint64_t value);
    static Variant FromUInt(uint32_t value);
    static Variant FromR4(float value);
    static Variant FromR8(double value);
    static Variant FromBool(bool value);
    static Variant FromString(const QString& text);
    static Variant FromDispatch(void* object);
    static Variant FromError(HRESULT code);
    // An omitted optional argument: VT_ERROR with DISP_E_PARAMNOTFOUND.
    static Variant Missing();
    // VT_ARRAY | VT_VARIANT.
    static Variant FromArray(std::vector<Variant> elements);
    // VT_ARRAY | elementType: every element must have the kind elementType
    // (VT_VARIANT takes any); `dimensions` is the array's dimension count.
    // A mismatched element or an element kind that cannot be an array
    // element gives VT_ERROR with DISP_E_TYPEMISMATCH.
    static Variant FromTypedArray(VARTYPE elementType, std::vector<Variant> elements,
                                  uint16_t dimensions = 1);
    // VT_BYREF | VT_VARIANT: a reference to `target`, which must outlive the
    // returned value.
    static Variant FromByRef(Variant* target);
    // VT_BYREF | the target's own kind (VT_BYREF | VT_BSTR for a text): a
    // typed reference; `target` must outlive the returned value and keep its kind.
    static Variant FromTypedByRef(Variant* target);

    // The full type word (with the VT_ARRAY and VT_BYREF flags).
    VARTYPE Type() const { return m_type; }
    bool IsByRef() const { return (m_type & VT_BYREF) != 0; }
    bool IsArray() const { return (m_type & VT_ARRAY) != 0; }
    bool IsMissing() const { return m_type == VT_ERROR && m_integer == DISP_E_PARAMNOTFOUND; }
    // The kind without the VT_ARRAY and VT_BYREF flags.
    VARTYPE BaseType() const { return m_type & VT_TYPEMASK; }
    // An array's dimension count; 0 for a value that is no array.
    uint16_t Dimensions() const { return IsArray() ? m_dimensions : 0; }

    // Typed readers. Each gives the stored value when the type matches and a
    // zero, empty or null value otherwise. The integer readers take any
    // integer kind (and VT_BOOL, VT_ERROR) and convert as C++ does.
    int64_t Int64() const;
    uint64_t UInt64() const;
    double Real() const;
    VARIANT_BOOL Bool() const;
    HRESULT Error() const;
    QString String() const;
    void* Dispatch() const;
    const std::vector<Variant>& Array() const;
    Variant* ByRef() const;

    // Copies the value, following VT_BYREF to what it points at (through at
    // most 8 references). Fails with E_POINTER for a null reference and
    // E_INVALIDARG for a longer (or circular) chain; *out is then VT_EMPTY.
    HRESULT CopyDeref(Variant* out) const;

    // The value as text, as converting to VT_BSTR does (C locale): VT_EMPTY
    // gives "", integers their decimal text, VT_R4/VT_R8 the shortest text
    // that reads back to the same number ("%g" style, exponent as "E+20"),
    // VT_BOOL "True" or "False", VT_BSTR itself. VT_NULL, VT_ERROR,
    // VT_DISPATCH (this layer has no default member to ask) and arrays fail
    // with DISP_E_TYPEMISMATCH. A reference converts what it points at.
    HRESULT ChangeTypeToString(QString* out) const;

    // The value as a 32-bit integer, as converting to VT_I4 does: integer
    // kinds in range as they are (DISP_E_OVERFLOW outside), VT_R4/VT_R8
    // rounded half to even, VT_BOOL -1 or 0, VT_EMPTY 0, VT_BSTR read as a
    // number in the C locale with blanks around it allowed ("12abc" and ""
    // fail with DISP_E_TYPEMISMATCH). VT_NULL, VT_ERROR, VT_DISPATCH and
    // arrays fail with DISP_E_TYPEMISMATCH. A reference converts its target.
    HRESULT ChangeTypeToI4(int32_t* out) const;
    // The value as a double, by the same rules (VT_BSTR read as a real).
    HRESULT ChangeTypeToR8(double* out) const;
    // The value as VARIANT_BOOL: numbers are true when non-zero, texts
    // "True"/"False" (any case) or a number.
    HRESULT ChangeTypeToBool(VARIANT_BOOL* out) const;
    // Converts to the plain kind `type` (VT_I2, VT_I4, VT_R4, VT_R8, VT_BOOL,
    // VT_BSTR, VT_EMPTY, VT_VARIANT meaning as it is); other kinds give
    // DISP_E_BADVARTYPE. *out is unchanged on failure.
    HRESULT ChangeType(VARTYPE type, Variant* out) const;

    bool operator==(const Variant& other) const;

private:
    static Variant WithInteger(VARTYPE type, int64_t value);
    static Variant WithReal(VARTYPE type, double value);

    VARTYPE m_type = VT_EMPTY;
    int64_t m_integer = 0;        // every integer kind, VT_BOOL, VT_ERROR
    double m_real = 0.0;          // VT_R4, VT_R8
    QString m_text;               // VT_BSTR
    void* m_pointer = nullptr;    // VT_DISPATCH handle, VT_BYREF target
    std::vector<Variant> m_array; // VT_ARRAY elements
    uint16_t m_dimensions = 0;    // VT_ARRAY dimension count
};

} // namespace orvia
