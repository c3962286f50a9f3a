#include "macros/vbscript/ScriptOperators.h"

#include "macros/vbscript/ScriptConversions.h"
#include "macros/vbscript/ScriptFailure.h"

#include <cmath>
#include <limits>

namespace orvia::vbscript {

namespace {

// How wide an operand's kind is: 1 Integer, 2 Long, 3 Double, 4 Date.
enum NumberRank
{
    kRankInteger = 1,
    kRankLong = 2,
    kRankDouble = 3,
    kRankDate = 4,
};

int RankOf(const ScriptValue& value)
{
    switch (value.Type()) {
    case VT_EMPTY: case VT_BOOL: case VT_UI1: case VT_I1: case VT_I2:
        return kRankInteger;
    case VT_I4: case VT_UI2: case VT_INT:
        return kRankLong;
    case kDateType:
        return kRankDate;
    default:
        return kRankDouble;
    }
}

ScriptValue WholeOfRank(int64_t number, int rank)
{
    if (rank <= kRankInteger)
        return ScriptValue::Whole(number);
    if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
        return ScriptValue::Long(static_cast<int32_t>(number));
    return ScriptValue::Double(static_cast<double>(number));
}

// Integer arithmetic applies when both sides are whole kinds of Long width or less.
bool BothWhole(const ScriptValue& left, const ScriptValue& right)
{
    return RankOf(left) <= kRankLong && RankOf(right) <= kRankLong
           && (left.IsWhole() || left.IsEmpty()) && (right.IsWhole() || right.IsEmpty());
}

ScriptValue Arithmetic(BinaryOperator op, const ScriptValue& left, const ScriptValue& right)
{
    if (left.IsNull() || right.IsNull())
        return ScriptValue::Null();
    const int rank = std::max(RankOf(left), RankOf(right));
    if (BothWhole(left, right) && op != BinaryOperator::Divide && op != BinaryOperator::Power) {
        const int64_t a = left.WholeValue();
        const int64_t b = right.WholeValue();
        switch (op) {
        case BinaryOperator::Add:
            return WholeOfRank(a + b, rank);
        case BinaryOperator::Subtract:
            return WholeOfRank(a - b, rank);
        case BinaryOperator::Multiply:
            return WholeOfRank(a * b, rank);
        default:
            break;
        }
    }
    if (op == BinaryOperator::IntegerDivide || op == BinaryOperator::Modulo) {
        const int64_t a = ToLong(left);
        const int64_t b = ToLong(right);
        if (b == 0)
            ThrowRuntimeError(kErrDivisionByZero);
        const int wholeRank = std::min(rank, static_cast<int>(kRankLong));
        return WholeOfRank(op == BinaryOperator::IntegerDivide ? a / b : a % b, wholeRank);
    }
    const double a = ToReal(left);
    const double b = ToReal(right);
    double result = 0.0;
    switch (op) {
    case BinaryOperator::Add:
        result = a + b;
        break;
    case BinaryOperator::Subtract:
        result = a - b;
        break;
    case BinaryOperator::Multiply:
        result = a * b;
        break;
    case BinaryOperator::Divide:
        if (b == 0.0)
            ThrowRuntimeError(a == 0.0 ? kErrOverflow : kErrDivisionByZero);
        result = a / b;
        break;
    case BinaryOperator::Power:
        result = std::pow(a, b);
        break;
    default:
        break;
    }
    if (!std::isfinite(result))
        ThrowRuntimeError(std::isnan(result) ? kErrInvalidCall : kErrOverflow);
    // A date plus or minus a number stays a date.
    const bool keepsDate = (op == BinaryOperator::Add || op == BinaryOperator::Subtract)
                           && (left.Type() == kDateType) != (right.Type() == kDateType);
    return keepsDate ? ScriptValue::Date(result) : ScriptValue::Double(result);
}

ScriptValue Concatenate(const ScriptValue& left, const ScriptValue& right)
{
    if (left.IsNull() && right.IsNull())
        return ScriptValue::Null();
    const QString a = left.IsNull() ? QString() : ToText(left);
    const QString b = right.IsNull() ? QString() : ToText(right);
    CheckTextLength(a.size() + b.size());
    return ScriptValue::Text(a + b);
}

ScriptValue Comparison(BinaryOperator op, const ScriptValue& left, const ScriptValue& right)
{
    if (left.IsNull() || right.IsNull())
        return ScriptValue::Null();
    const int order = CompareValues(left, right);
    switch (op) {
    case BinaryOperator::Equal:
        return ScriptValue::Boolean(order == 0);
    case BinaryOperator::NotEqual:
        return ScriptValue::Boolean(order != 0);
    case BinaryOperator::Less:
        return ScriptValue::Boolean(order < 0);
    case BinaryOperator::Greater:
        return ScriptValue::Boolean(order > 0);
    case BinaryOperator::LessOrEqual:
        return ScriptValue::Boolean(order <= 0);
    default:
        return ScriptValue::Boolean(order >= 0);
    }
}

int64_t LogicBits(const ScriptValue& value)
{
    if (value.IsWhole())
        return value.WholeValue();
    return ToLong(value);
}

ScriptValue Logic(BinaryOperator op, const ScriptValue& left, const ScriptValue& right)
{
    const bool booleans = left.Type() == VT_BOOL && right.Type() == VT_BOOL;
    if (left.IsNull() || right.IsNull()) {
        const ScriptValue& other = left.IsNull() ? right : left;
        if (!other.IsNull()) {
            const int64_t bits = LogicBits(other);
            if (op == BinaryOperator::And && bits == 0)
                return other.Type() == VT_BOOL ? ScriptValue::Boolean(false) : ScriptValue::Whole(0);
            if (op == BinaryOperator::Or && bits == -1)
                return other;
        }
        return ScriptValue::Null();
    }
    const int64_t a = LogicBits(left);
    const int64_t b = LogicBits(right);
    int64_t bits = 0;
    switch (op) {
    case BinaryOperator::And:
        bits = a & b;
        break;
    case BinaryOperator::Or:
        bits = a | b;
        break;
    case BinaryOperator::Xor:
        bits = a ^ b;
        break;
    case BinaryOperator::Eqv:
        bits = ~(a ^ b);
        break;
    default:
        bits = ~a | b;
        break;
    }
    if (booleans)
        return ScriptValue::Boolean(bits != 0);
    return WholeOfRank(static_cast<int32_t>(bits), std::max(RankOf(left), RankOf(right)));
}

} // namespace

int CompareValues(const ScriptValue& left, const ScriptValue& right, bool ignoreCase)
{
    const bool leftText = left.IsText();
    const bool rightText = right.IsText();
    if (leftText && rightText) {
        const int order = QString::compare(left.TextValue(), right.TextValue(),
                                           ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    if (leftText != rightText) {
        const ScriptValue& text = leftText ? left : right;
        const ScriptValue& other = leftText ? right : left;
        if (other.IsEmpty())
            return CompareValues(leftText ? left : ScriptValue::Text(QString()),
                                 leftText ? ScriptValue::Text(QString()) : right, ignoreCase);
        double number = 0.0;
        if (!TextToNumber(text.TextValue(), &number))
            return leftText ? 1 : -1; // a number sorts before a text
        const double a = leftText ? number : ToReal(left);
        const double b = leftText ? ToReal(right) : number;
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (BothWhole(left, right)) {
        const int64_t a = left.WholeValue();
        const int64_t b = right.WholeValue();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    const double a = ToReal(left);
    const double b = ToReal(right);
    return a < b ? -1 : (a > b ? 1 : 0);
}

ScriptValue ApplyBinary(BinaryOperator op, const ScriptValue& left, const ScriptValue& right)
{
    switch (op) {
    case BinaryOperator::Add:
        if (left.IsText() && right.IsText()) {
            CheckTextLength(left.TextValue().size() + right.TextValue().size());
            return ScriptValue::Text(left.TextValue() + right.TextValue());
        }
        return Arithmetic(op, left, right);
    case BinaryOperator::Subtract:
    case BinaryOperator::Multiply:
    case BinaryOperator::Divide:
    case BinaryOperator::IntegerDivide:
    case BinaryOperator::Modulo:
    case BinaryOperator::Power:
        return Arithmetic(op, left, right);
    case BinaryOperator::Concatenate:
        return Concatenate(left, right);
    case BinaryOperator::Is:
        if (!left.IsObject() || !right.IsObject())
            ThrowRuntimeError(kErrObjectRequired);
        return ScriptValue::Boolean(left.ObjectValue() == right.ObjectValue());
    case BinaryOperator::And:
    case BinaryOperator::Or:
    case BinaryOperator::Xor:
    case BinaryOperator::Eqv:
    case BinaryOperator::Imp:
        return Logic(op, left, right);
    default:
        return Comparison(op, left, right);
    }
}

ScriptValue Negate(const ScriptValue& value)
{
    if (value.IsNull())
        return ScriptValue::Null();
    if (value.IsWhole() || value.IsEmpty()) {
        const int rank = std::max(RankOf(value), static_cast<int>(kRankInteger));
        return WholeOfRank(-value.WholeValue(), rank);
    }
    if (value.Type() == kDateType)
        return ScriptValue::Date(-value.RealValue());
    return ScriptValue::Double(-ToReal(value));
}

ScriptValue LogicalNot(const ScriptValue& value)
{
    if (value.IsNull())
        return ScriptValue::Null();
    if (value.Type() == VT_BOOL)
        return ScriptValue::Boolean(value.WholeValue() == 0);
    return WholeOfRank(static_cast<int32_t>(~LogicBits(value)), std::max(RankOf(value), static_cast<int>(kRankInteger)));
}

} // namespace orvia::vbscript
