// The built-in functions and constants of the language: texts (Chr, Asc,
// Len, Left, Right, Mid, InStr, Replace, Trim, UCase, LCase, Split, Join),
// arrays (Array, UBound, LBound), tests (IsEmpty, IsNull, IsNumeric,
// IsObject, IsArray), conversions (CStr, CInt, CLng, CDbl, CBool, Int, Fix,
// Abs, Round, Sqr, Sgn, Hex, CDate, IsDate), the clock (Now, Date, Time,
// Timer and the parts of a date), random numbers (Rnd, Randomize), MsgBox
// through the prompt service and the Err object.

#include "macros/vbscript/ScriptArray.h"
#include "macros/vbscript/ScriptConversions.h"
#include "macros/vbscript/ScriptEnginePrivate.h"
#include "macros/vbscript/ScriptErrObject.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"

#include <QHash>

#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

namespace orvia::vbscript {

namespace {

using Arguments = std::vector<ScriptValue>;
using BuiltinBody = std::function<ScriptValue(ScriptEngine::Private&, Arguments&)>;

constexpr int kMaxChr = 255;
// Rnd's generator: a 24-bit linear congruential sequence.
constexpr uint32_t kRandomMultiplier = 0x43FD43FDu;
constexpr uint32_t kRandomIncrement = 0xC39EC3u;
constexpr uint32_t kRandomMask = 0xFFFFFFu;
constexpr double kRandomRange = 16777216.0;
constexpr int kMaxChrW = 0xFFFF;

struct Builtin
{
    int minimum = 0;
    int maximum = 0;
    // Objects among the arguments stay objects (else they are read through their default member).
    bool takesObjects = false;
    BuiltinBody body;
};

bool Given(const Arguments& arguments, size_t i)
{
    return i < arguments.size() && !arguments[i].IsMissing();
}

int32_t NonNegative(const ScriptValue& value)
{
    const int32_t number = ToLong(value);
    if (number < 0)
        ThrowRuntimeError(kErrInvalidCall);
    return number;
}

bool TextCompare(const Arguments& arguments, size_t i)
{
    return Given(arguments, i) && ToLong(arguments[i]) == 1;
}

const ScriptArrayData& ArrayArgument(const ScriptValue& value)
{
    if (!value.IsArray())
        ThrowRuntimeError(kErrTypeMismatch);
    return *value.ArrayValue();
}

const ScriptArrayBound& DimensionOf(const Arguments& arguments)
{
    const ScriptArrayData& array = ArrayArgument(arguments[0]);
    const int32_t dimension = Given(arguments, 1) ? ToLong(arguments[1]) : 1;
    if (dimension < 1 || static_cast<size_t>(dimension) > array.bounds.size())
        ThrowRuntimeError(kErrSubscript);
    return array.bounds[static_cast<size_t>(dimension) - 1];
}

ScriptValue TextArray(const QStringList& parts)
{
    auto array = ScriptArrayData::OfCount(static_cast<size_t>(parts.size()));
    for (qsizetype i = 0; i < parts.size(); ++i)
        array->elements[static_cast<size_t>(i)] = ScriptValue::Text(parts.at(i));
    return ScriptValue::Array(std::move(array));
}

ScriptValue Rounded(const ScriptValue& value, double (*round)(double))
{
    if (value.IsNull())
        return ScriptValue::Null();
    if (value.IsWhole() && value.Type() != VT_BOOL)
        return value;
    if (value.IsEmpty())
        return ScriptValue::Integer(0);
    return ScriptValue::Double(round(ToReal(value)));
}

// Rnd([n]): the next number of the sequence in [0, 1); n < 0 starts the
// sequence that n always gives, n = 0 repeats the last number.
ScriptValue Random(uint32_t& state, Arguments& a)
{
    if (Given(a, 0)) {
        const double given = ToReal(a[0]);
        if (given == 0.0)
            return ScriptValue::Single(static_cast<float>(state / kRandomRange));
        if (given < 0.0) {
            const float single = static_cast<float>(given);
            uint32_t bits = 0;
            std::memcpy(&bits, &single, sizeof bits);
            state = ((bits & kRandomMask) + (bits >> 24)) & kRandomMask;
        }
    }
    state = (state * kRandomMultiplier + kRandomIncrement) & kRandomMask;
    return ScriptValue::Single(static_cast<float>(state / kRandomRange));
}

// Randomize [n]: a new start of the sequence from n, or from the clock.
ScriptValue Reseed(uint32_t& state, Arguments& a)
{
    double seed = 0.0;
    if (Given(a, 0)) {
        seed = ToReal(a[0]);
    } else {
        const double now = CurrentOleDate();
        seed = (now - std::floor(now)) * 86400.0;
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    const uint32_t high = static_cast<uint32_t>(bits >> 32);
    const uint32_t mixed = ((high & 0xFFFFu) ^ (high >> 16)) << 8;
    state = (state & 0xFFu) | (mixed & 0xFFFF00u);
    return ScriptValue();
}

ScriptValue DateOf(const ScriptValue& value)
{
    if (value.IsNull())
        ThrowRuntimeError(kErrInvalidNull);
    double date = 0.0;
    if (value.IsText()) {
        if (TextToDate(value.TextValue(), &date))
            return ScriptValue::Date(date);
        if (!TextToNumber(value.TextValue(), &date))
            ThrowRuntimeError(kErrTypeMismatch);
        return ScriptValue::Date(date);
    }
    return ScriptValue::Date(ToReal(value));
}

ScriptValue InStr(Arguments& a)
{
    size_t next = 0;
    int32_t start = 1;
    if (a.size() >= 3) {
        if (a[0].IsNull())
            return ScriptValue::Null();
        start = ToLong(a[0]);
        if (start < 1)
            ThrowRuntimeError(kErrInvalidCall);
        next = 1;
    }
    const ScriptValue& haystack = a[next];
    const ScriptValue& needle = a[next + 1];
    if (haystack.IsNull() || needle.IsNull())
        return ScriptValue::Null();
    const QString text = ToText(haystack);
    const QString find = ToText(needle);
    if (start > text.size())
        return ScriptValue::Long(0);
    if (find.isEmpty())
        return ScriptValue::Long(start);
    const Qt::CaseSensitivity sensitivity = TextCompare(a, next + 2) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return ScriptValue::Long(static_cast<int32_t>(text.indexOf(find, start - 1, sensitivity) + 1));
}

ScriptValue Replace(Arguments& a)
{
    if (a[0].IsNull())
        return ScriptValue::Null();
    const QString text = ToText(a[0]);
    const QString find = ToText(a[1]);
    const QString with = ToText(a[2]);
    const int32_t start = Given(a, 3) ? ToLong(a[3]) : 1;
    const int32_t count = Given(a, 4) ? ToLong(a[4]) : -1;
    if (start < 1 || count < -1)
        ThrowRuntimeError(kErrInvalidCall);
    const Qt::CaseSensitivity sensitivity = TextCompare(a, 5) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The result begins at `start`, as the language gives it.
    QString rest = text.mid(start - 1);
    if (find.isEmpty() || count == 0)
        return ScriptValue::Text(rest);
    QString result;
    qsizetype from = 0;
    int32_t done = 0;
    for (;;) {
        const qsizetype at = rest.indexOf(find, from, sensitivity);
        if (at < 0 || (count >= 0 && done >= count))
            break;
        result += QStringView(rest).mid(from, at - from);
        result += with;
        CheckTextLength(result.size());
        from = at + find.size();
        ++done;
    }
    result += QStringView(rest).mid(from);
    return ScriptValue::Text(result);
}

ScriptValue Split(Arguments& a)
{
    if (a[0].IsNull())
        return ScriptValue::Null();
    const QString text = ToText(a[0]);
    const QString delimiter = Given(a, 1) ? ToText(a[1]) : QStringLiteral(" ");
    const int32_t count = Given(a, 2) ? ToLong(a[2]) : -1;
    if (count < -1)
        ThrowRuntimeError(kErrInvalidCall);
    if (text.isEmpty() || count == 0)
        return ScriptValue::Array(ScriptArrayData::OfCount(0));
    if (delimiter.isEmpty())
        return TextArray({text});
    const Qt::CaseSensitivity sensitivity = TextCompare(a, 3) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QStringList parts;
    qsizetype from = 0;
    for (;;) {
        if (count > 0 && parts.size() == count - 1)
            break;
        const qsizetype at = text.indexOf(delimiter, from, sensitivity);
        if (at < 0)
            break;
        parts.push_back(text.mid(from, at - from));
        from = at + delimiter.size();
    }
    parts.push_back(text.mid(from));
    return TextArray(parts);
}

ScriptValue Join(Arguments& a)
{
    const ScriptArrayData& array = ArrayArgument(a[0]);
    const QString delimiter = Given(a, 1) ? ToText(a[1]) : QStringLiteral(" ");
    QString text;
    for (size_t i = 0; i < array.elements.size(); ++i) {
        if (i > 0)
            text += delimiter;
        text += ToText(array.elements[i]);
        CheckTextLength(text.size());
    }
    return ScriptValue::Text(text);
}

ScriptValue Mid(Arguments& a)
{
    if (a[0].IsNull())
        return ScriptValue::Null();
    const QString text = ToText(a[0]);
    const int32_t start = ToLong(a[1]);
    if (start < 1)
        ThrowRuntimeError(kErrInvalidCall);
    const int32_t length = Given(a, 2) ? NonNegative(a[2]) : -1;
    return ScriptValue::Text(text.mid(start - 1, length));
}

ScriptValue Len(Arguments& a)
{
    if (a[0].IsNull())
        return ScriptValue::Null();
    return ScriptValue::Long(static_cast<int32_t>(ToText(a[0]).size()));
}

ScriptValue TypeNameOf(Arguments& a)
{
    const ScriptValue& value = a[0];
    switch (value.Type()) {
    case VT_EMPTY: return ScriptValue::Text(QStringLiteral("Empty"));
    case VT_NULL: return ScriptValue::Text(QStringLiteral("Null"));
    case VT_I2: return ScriptValue::Text(QStringLiteral("Integer"));
    case VT_I4: return ScriptValue::Text(QStringLiteral("Long"));
    case VT_R4: return ScriptValue::Text(QStringLiteral("Single"));
    case VT_R8: return ScriptValue::Text(QStringLiteral("Double"));
    case kDateType: return ScriptValue::Text(QStringLiteral("Date"));
    case VT_BSTR: return ScriptValue::Text(QStringLiteral("String"));
    case VT_BOOL: return ScriptValue::Text(QStringLiteral("Boolean"));
    case VT_UI1: return ScriptValue::Text(QStringLiteral("Byte"));
    case VT_ERROR: return ScriptValue::Text(QStringLiteral("Error"));
    case VT_DISPATCH:
        return ScriptValue::Text(value.ObjectValue() ? QString::fromLatin1(value.ObjectValue()->ClassName())
                                                      : QStringLiteral("Nothing"));
    default:
        return ScriptValue::Text(value.IsArray() ? QStringLiteral("Variant()") : QStringLiteral("Unknown"));
    }
}

// Trim, LTrim and RTrim take off spaces only (not tabs or line ends).
ScriptValue TrimSpaces(const ScriptValue& value, bool front, bool back)
{
    if (value.IsNull())
        return ScriptValue::Null();
    const QString text = ToText(value);
    qsizetype first = 0;
    qsizetype end = text.size();
    while (front && first < end && text.at(first) == QLatin1Char(' '))
        ++first;
    while (back && end > first && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return ScriptValue::Text(text.mid(first, end - first));
}

const QHash<QString, Builtin>& BuiltinTable()
{
    static const QHash<QString, Builtin> table = [] {
        QHash<QString, Builtin> t;
        auto add = [&t](const char* name, int minimum, int maximum, BuiltinBody body, bool takesObjects = false) {
            t.insert(QString::fromLatin1(name), Builtin{minimum, maximum, takesObjects, std::move(body)});
        };
        auto text = [&add](const char* name, QString value) {
            add(name, 0, 0, [value](ScriptEngine::Private&, Arguments&) { return ScriptValue::Text(value); });
        };
        auto number = [&add](const char* name, int32_t value) {
            add(name, 0, 0, [value](ScriptEngine::Private&, Arguments&) { return ScriptValue::Whole(value); });
        };
        text("vbcrlf", QStringLiteral("\r\n"));
        text("vbnewline", QStringLiteral("\r\n"));
        text("vbcr", QStringLiteral("\r"));
        text("vblf", QStringLiteral("\n"));
        text("vbtab", QStringLiteral("\t"));
        text("vbnullstring", QString());
        text("vbnullchar", QString(QChar(0)));
        number("vbokonly", 0);
        number("vbokcancel", 1);
        number("vbabortretryignore", 2);
        number("vbyesnocancel", 3);
        number("vbyesno", 4);
        number("vbretrycancel", 5);
        number("vbcritical", 16);
        number("vbquestion", 32);
        number("vbexclamation", 48);
        number("vbinformation", 64);
        number("vbok", 1);
        number("vbcancel", 2);
        number("vbabort", 3);
        number("vbretry", 4);
        number("vbignore", 5);
        number("vbyes", 6);
        number("vbno", 7);
        number("vbbinarycompare", 0);
        number("vbtextcompare", 1);

        add("err", 0, 0, [](ScriptEngine::Private& e, Arguments&) { return ScriptValue::Object(e.err); });
        add("msgbox", 1, 3, [](ScriptEngine::Private& e, Arguments& a) { return e.MessageBox(a); });

        add("chr", 1, 1, [](ScriptEngine::Private&, Arguments& a) {
            const int32_t code = ToLong(a[0]);
            if (code < 0 || code > kMaxChr)
                ThrowRuntimeError(kErrInvalidCall);
            return ScriptValue::Text(QString(QChar(code)));
        });
        add("chrw", 1, 1, [](ScriptEngine::Private&, Arguments& a) {
            const int32_t code = ToLong(a[0]);
            if (code < -32768 || code > kMaxChrW)
                ThrowRuntimeError(kErrInvalidCall);
            return ScriptValue::Text(QString(QChar(static_cast<char16_t>(code & 0xFFFF))));
        });
        auto asc = [](ScriptEngine::Private&, Arguments& a) {
            const QString text = ToText(a[0]);
            if (text.isEmpty())
                ThrowRuntimeError(kErrInvalidCall);
            return ScriptValue::Whole(text.at(0).unicode());
        };
        add("asc", 1, 1, asc);
        add("ascw", 1, 1, asc);
        add("len", 1, 1, [](ScriptEngine::Private&, Arguments& a) { return Len(a); });
        add("left", 2, 2, [](ScriptEngine::Private&, Arguments& a) {
            if (a[0].IsNull())
                return ScriptValue::Null();
            return ScriptValue::Text(ToText(a[0]).left(NonNegative(a[1])));
        });
        add("right", 2, 2, [](ScriptEngine::Private&, Arguments& a) {
            if (a[0].IsNull())
                return ScriptValue::Null();
            return ScriptValue::Text(ToText(a[0]).right(NonNegative(a[1])));
        });
        add("mid", 2, 3, [](ScriptEngine::Private&, Arguments& a) { return Mid(a); });
        add("instr", 2, 4, [](ScriptEngine::Private&, Arguments& a) { return InStr(a); });
        add("replace", 3, 6, [](ScriptEngine::Private&, Arguments& a) { return Replace(a); });
        add("trim", 1, 1, [](ScriptEngine::Private&, Arguments& a) { return TrimSpaces(a[0], true, true); });
        add("ltrim", 1, 1, [](ScriptEngine::Private&, Arguments& a) { return TrimSpaces(a[0], true, false); });
        add("rtrim", 1, 1, [](ScriptEngine::Private&, Arguments& a) { return TrimSpaces(a[0], false, true); });
        add("ucase", 1, 1, [](ScriptEngine::Private&, Arguments& a) {
            return a[0].IsNull() ? ScriptValue::Null() : ScriptValue::Text(ToText(a[0]).toUpper());
        });
        add("lcase", 1, 1, [](ScriptEngine::Private&, Arguments& a) {
            return a[0].IsNull() ? ScriptValue::Null() : ScriptValue::Text(ToText(a[0]).toLower());
        });
        add("space", 1, 1, [](ScriptEngine::Private&, Arguments& a) {
            const int32_t count = NonNegative(a[0]);
            CheckTextLength(count);
            return ScriptValue::Text(QString(count, QLatin1Char(' ')));
        });
        add("split", 1, 4, [](ScriptEngine::Private&, Arguments& a) { return Split(a); });
        add("join", 1, 2, [](ScriptEngine::Private&, Arguments& a) { return Join(a); });
        add("array", 0, -1, [](ScriptEngine::Private&, Arguments& a) {
            auto array = ScriptArrayData::OfCount(a.size());
            for (size_t i = 0; i < a.size(); ++i) {
                array->NoteElement(a[i]);
                array->elements[i] = std::move(a[i]);
            }
            return ScriptValue::Array(std::move(array));
        }, true);
        add("ubound", 1, 2, [](ScriptEngine::Private&, Arguments& a) {
            const ScriptArrayBound& bound = DimensionOf(a);
            return ScriptValue::Long(bound.lower + bound.count - 1);
        });
        add("lbound", 1, 2, [](ScriptEngine::Private&, Arguments& a) {
            return ScriptValue::Long(DimensionOf(a).lower);
        });
        add("isempty", 1, 1, [](ScriptEngine::Private&, Arguments& a) { return ScriptValue::Boolean(a[0].IsEmpty()); },
            true);
        add("isnull", 1, 1, [](ScriptEngine::Private&, Arguments& a) { return ScriptValue::Boolean(a[0].IsNull()); },
            true);
        add("isobject", 1, 1,
            [](ScriptEngine::Private&, Arguments& a) { return ScriptValue::Boolean(a[0].IsObject()); }, true);
        add("isarray", 1, 1, [](ScriptEngine::Private&, Arguments& a) { return ScriptValue::Boolean(a[0].IsArray()); },
            true);
        add("isnumeric", 1, 1, [](ScriptEngine::Private&, Arguments& a) {
            const ScriptValue& value = a[0];
            double number = 0.0;
            const bool numeric = value.IsNumber() || value.IsEmpty()
                                 || (value.IsText() && TextToNumber(value.TextValue(), &number));
            return ScriptValue::Boolean(numeric);
        });
        add("typename", 1, 1, [](ScriptEngine::Private&, Arguments& a) { return TypeNameOf(a); }, true);
        add("vartype", 1, 1, [](ScriptEngine::Private&, Arguments& a) {
            return ScriptValue::Whole(a[0].IsArray() ? (VT_ARRAY | VT_VARIANT) : a[0].Type());
        }, true);
        add("cstr", 1, 1, [](ScriptEngine::Private&, Arguments& a) { return ScriptValue::Text(ToText(a[0])); });
        add("cint", 1, 1, [](ScriptEngine::Private&, Arguments& a) { return ScriptValue::Integer(ToInteger(a[0])); });
        add("clng", 1, 1, [](ScriptEngine::Private&, Arguments& a) { return ScriptValue::Long(ToLong(a[0])); });
        add("cdbl", 1, 1, [](ScriptEngine::Private&, Arguments& a) { return ScriptValue::Double(ToReal(a[0])); });
        add("cbool", 1, 1, [](ScriptEngine::Private&, Arguments& a) { return ScriptValue::Boolean(ToBool(a[0])); });
        add("int", 1, 1, [](ScriptEngine::Private&, Arguments& a) { return Rounded(a[0], std::floor); });
        add("fix", 1, 1, [](ScriptEngine::Private&, Arguments& a) { return Rounded(a[0], std::trunc); });
        add("abs", 1, 1, [](ScriptEngine::Private&, Arguments& a) {
            const ScriptValue& value = a[0];
            if (value.IsNull())
                return ScriptValue::Null();
            if (value.IsWhole() && value.Type() != VT_BOOL)
                return value.WholeValue() < 0 ? Negate(value) : value;
            return ScriptValue::Double(std::fabs(ToReal(value)));
        });
        add("sgn", 1, 1, [](ScriptEngine::Private&, Arguments& a) {
            const double value = ToReal(a[0]);
            return ScriptValue::Integer(static_cast<int16_t>(value > 0 ? 1 : (value < 0 ? -1 : 0)));
        });
        add("hex", 1, 1, [](ScriptEngine::Private&, Arguments& a) {
            if (a[0].IsNull())
                return ScriptValue::Null();
            const int32_t value = ToLong(a[0]);
            const uint32_t bits = value >= -32768 && value <= 32767 && a[0].Type() != VT_I4
                                      ? static_cast<uint16_t>(value)
                                      : static_cast<uint32_t>(value);
            return ScriptValue::Text(QString::number(bits, 16).toUpper());
        });
        add("round", 1, 2, [](ScriptEngine::Private&, Arguments& a) {
            if (a[0].IsNull())
                return ScriptValue::Null();
            const int32_t places = Given(a, 1) ? NonNegative(a[1]) : 0;
            if (places == 0 && a[0].IsWhole() && a[0].Type() != VT_BOOL)
                return a[0];
            const double scale = std::pow(10.0, std::min(places, 15));
            // Half to even, as the language rounds.
            return ScriptValue::Double(std::nearbyint(ToReal(a[0]) * scale) / scale);
        });
        add("sqr", 1, 1, [](ScriptEngine::Private&, Arguments& a) {
            const double value = ToReal(a[0]);
            if (value < 0)
                ThrowRuntimeError(kErrInvalidCall);
            return ScriptValue::Double(std::sqrt(value));
        });
        add("strcomp", 2, 3, [](ScriptEngine::Private&, Arguments& a) {
            if (a[0].IsNull() || a[1].IsNull())
                return ScriptValue::Null();
            const int order = QString::compare(ToText(a[0]), ToText(a[1]),
                                               TextCompare(a, 2) ? Qt::CaseInsensitive : Qt::CaseSensitive);
            return ScriptValue::Integer(static_cast<int16_t>(order < 0 ? -1 : (order > 0 ? 1 : 0)));
        });
        add("instrrev", 2, 4, [](ScriptEngine::Private&, Arguments& a) {
            if (a[0].IsNull() || a[1].IsNull())
                return ScriptValue::Null();
            const QString text = ToText(a[0]);
            const QString find = ToText(a[1]);
            const int32_t start = Given(a, 2) ? ToLong(a[2]) : -1;
            if (start == 0 || start < -1)
                ThrowRuntimeError(kErrInvalidCall);
            if (start > text.size())
                return ScriptValue::Long(0);
            // The match must end at or before `start`.
            const qsizetype from = start == -1 ? text.size() - find.size() : start - find.size();
            if (from < 0)
                return ScriptValue::Long(find.isEmpty() ? start : 0);
            const Qt::CaseSensitivity sensitivity = TextCompare(a, 3) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            return ScriptValue::Long(static_cast<int32_t>(text.lastIndexOf(find, from, sensitivity) + 1));
        });
        add("string", 2, 2, [](ScriptEngine::Private&, Arguments& a) {
            const int32_t count = NonNegative(a[0]);
            CheckTextLength(count);
            const QChar character = a[1].IsText() ? (a[1].TextValue().isEmpty() ? QChar() : a[1].TextValue().at(0))
                                                  : QChar(static_cast<char16_t>(ToLong(a[1]) & 0xFF));
            if (a[1].IsText() && a[1].TextValue().isEmpty())
                ThrowRuntimeError(kErrInvalidCall);
            return ScriptValue::Text(QString(count, character));
        });
        auto datePart = [&add](const char* name, int part) {
            add(name, 1, 1, [part](ScriptEngine::Private&, Arguments& a) {
                if (a[0].IsNull())
                    return ScriptValue::Null();
                return ScriptValue::Integer(static_cast<int16_t>(DatePart(ToReal(a[0]), part)));
            });
        };
        datePart("year", kPartYear);
        datePart("month", kPartMonth);
        datePart("day", kPartDay);
        datePart("hour", kPartHour);
        datePart("minute", kPartMinute);
        datePart("second", kPartSecond);
        add("timer", 0, 0, [](ScriptEngine::Private&, Arguments&) {
            const double now = CurrentOleDate();
            return ScriptValue::Double((now - std::floor(now)) * 86400.0);
        });
        add("rnd", 0, 1, [](ScriptEngine::Private& e, Arguments& a) { return Random(e.randomState, a); });
        add("randomize", 0, 1, [](ScriptEngine::Private& e, Arguments& a) { return Reseed(e.randomState, a); });
        add("cdate", 1, 1, [](ScriptEngine::Private&, Arguments& a) { return DateOf(a[0]); });
        add("isdate", 1, 1, [](ScriptEngine::Private&, Arguments& a) {
            double date = 0.0;
            return ScriptValue::Boolean(a[0].Type() == kDateType
                                        || (a[0].IsText() && TextToDate(a[0].TextValue(), &date)));
        });
        add("now", 0, 0, [](ScriptEngine::Private&, Arguments&) { return ScriptValue::Date(CurrentOleDate()); });
        add("date", 0, 0, [](ScriptEngine::Private&, Arguments&) {
            return ScriptValue::Date(std::floor(CurrentOleDate()));
        });
        add("time", 0, 0, [](ScriptEngine::Private&, Arguments&) {
            const double now = CurrentOleDate();
            return ScriptValue::Date(now - std::floor(now));
        });
        return t;
    }();
    return table;
}

} // namespace

bool ScriptEngine::Private::IsBuiltin(const QString& lower) const
{
    return BuiltinTable().contains(lower);
}

ScriptValue ScriptEngine::Private::CallBuiltin(const QString& lower, const QString& name,
                                               std::vector<ScriptValue> arguments)
{
    const Builtin& builtin = BuiltinTable()[lower];
    const int count = static_cast<int>(arguments.size());
    if (count < builtin.minimum || (builtin.maximum >= 0 && count > builtin.maximum))
        ThrowRuntimeError(kErrWrongArguments, name);
    if (!builtin.takesObjects) {
        for (ScriptValue& argument : arguments) {
            if (argument.IsObject())
                argument = ReadDefault(argument);
        }
    }
    for (size_t i = 0; i < static_cast<size_t>(builtin.minimum); ++i) {
        if (arguments[i].IsMissing())
            ThrowRuntimeError(kErrArgumentNotOptional, name);
    }
    ScriptValue result = builtin.body(*this, arguments);
    ChargeText(result);
    if (result.IsArray())
        Charge(result.ArrayValue()->elements.size() / kElementsPerStep);
    return result;
}

ScriptValue ScriptEngine::Private::MessageBox(const std::vector<ScriptValue>& arguments)
{
    const QString text = arguments[0].IsNull() ? QString() : ToText(arguments[0]);
    const uint32_t type = Given(arguments, 1) ? static_cast<uint32_t>(ToLong(arguments[1])) : MB_OK;
    PromptRequest request = PromptRequest::FromType(text, type);
    if (Given(arguments, 2))
        request.caption = ToText(arguments[2]);
    const int32_t answer = orvia::ServiceOrDefault<PromptService>().Prompt(request);
    // The prompt may have been closed because the macro is being stopped.
    CheckInterrupt();
    return ScriptValue::Whole(answer);
}

} // namespace orvia::vbscript
