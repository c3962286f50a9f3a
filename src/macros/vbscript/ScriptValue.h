#pragma once

// ScriptValue: one value of the interpreter: Empty, Null, a number, a date, a
// text, an object, an array or an error value (the missing argument). It keeps
// the automation type numbers (VT_I2 Integer, VT_I4 Long, VT_R8 Double,
// VT_DATE Date, VT_BSTR String, VT_BOOL Boolean, ...).
//
// Ownership: an object value holds one reference of its CDispatchObject (taken
// on copy, given back when the value goes); an array value shares its elements
// until one side changes them (copy on write), so that assigning an array
// copies it, as scripts expect.

#include "platform/dispatch/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace orvia {

class CDispatchObject;

namespace vbscript {

struct ScriptArrayData;

// The date kind, which the dispatch value type does not name.
constexpr VARTYPE kDateType = 7;

class ScriptValue
{
public:
    ScriptValue() = default;
    ScriptValue(const ScriptValue& other);
    ScriptValue(ScriptValue&& other) noexcept;
    ScriptValue& operator=(const ScriptValue& other);
    ScriptValue& operator=(ScriptValue&& other) noexcept;
    ~ScriptValue();

    static ScriptValue Null();
    static ScriptValue Integer(int16_t value);
    static ScriptValue Long(int32_t value);
    // The smallest of Integer, Long and Double that holds `value`.
    static ScriptValue Whole(int64_t value);
    static ScriptValue Single(float value);
    static ScriptValue Double(double value);
    static ScriptValue Date(double oleDate);
    static ScriptValue Boolean(bool value);
    static ScriptValue Text(QString text);
    // Takes a reference of `object` (null: Nothing).
    static ScriptValue Object(CDispatchObject* object);
    // Takes over a reference the caller owns (an object a host call returned).
    static ScriptValue AdoptObject(CDispatchObject* object);
    static ScriptValue Nothing() { return Object(nullptr); }
    static ScriptValue Missing();
    static ScriptValue Array(std::shared_ptr<ScriptArrayData> array);
    // A value a host gave: references followed, arrays copied in as one
    // dimension of the Variant's row; with `adopt` the objects in it are
    // references the caller hands over (a call's result), else new ones are taken.
    static ScriptValue FromVariant(const Variant& value, bool adopt);

    VARTYPE Type() const { return m_type; }
    bool IsEmpty() const { return m_type == VT_EMPTY; }
    bool IsNull() const { return m_type == VT_NULL; }
    bool IsObject() const { return m_type == VT_DISPATCH; }
    bool IsArray() const { return m_type == (VT_ARRAY | VT_VARIANT); }
    bool IsText() const { return m_type == VT_BSTR; }
    bool IsMissing() const { return m_type == VT_ERROR && m_integer == DISP_E_PARAMNOTFOUND; }
    // Integer kinds, Boolean included.
    bool IsWhole() const;
    // Whole numbers, reals and dates.
    bool IsNumber() const;

    int64_t WholeValue() const { return m_integer; }
    double RealValue() const { return m_real; }
    const QString& TextValue() const { return m_text; }
    CDispatchObject* ObjectValue() const { return m_type == VT_DISPATCH ? m_object : nullptr; }
    const ScriptArrayData* ArrayValue() const { return m_array.get(); }
    // The array's elements for a change: copied first while shared.
    ScriptArrayData* MutableArray();

    // The value as the dispatch layer carries it: an array as VT_ARRAY |
    // VT_VARIANT in storage order, a date as its text, an object without a
    // new reference (the value must outlive the call).
    // Arrays inside arrays are carried to a bounded depth and element count
    // (what lies beyond is Empty), so that arrays sharing their elements
    // cannot grow without end when they are copied out.
    Variant ToVariant() const;

private:
    Variant ToVariantWithin(int depth, size_t* elementsLeft) const;
    void ReleaseObject();

    VARTYPE m_type = VT_EMPTY;
    union {
        int64_t m_integer = 0;
        double m_real;
        CDispatchObject* m_object;
    };
    QString m_text;
    std::shared_ptr<ScriptArrayData> m_array;
};

} // namespace vbscript
} // namespace orvia
