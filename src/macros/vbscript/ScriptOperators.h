#pragma once

// The operators of the language on script values. Operands are plain values:
// objects are read through their default member before (except for Is).
// Arithmetic keeps the smallest kind that holds the result (Integer, then
// Long, then Double); "/" and "^" give a Double; Null gives Null except where
// the language says otherwise ("&" reads it as "").

#include "macros/vbscript/ScriptValue.h"

namespace orvia::vbscript {

enum class BinaryOperator
{
    Add,
    Subtract,
    Multiply,
    Divide,
    IntegerDivide,
    Modulo,
    Power,
    Concatenate,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessOrEqual,
    GreaterOrEqual,
    Is,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
};

ScriptValue ApplyBinary(BinaryOperator op, const ScriptValue& left, const ScriptValue& right);
ScriptValue Negate(const ScriptValue& value);
ScriptValue LogicalNot(const ScriptValue& value);
// -1, 0 or 1; Null compares as a failure of the caller (check IsNull first).
// With `ignoreCase` texts compare without regard to case.
int CompareValues(const ScriptValue& left, const ScriptValue& right, bool ignoreCase = false);

} // namespace orvia::vbscript
