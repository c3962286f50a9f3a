#pragma once

// The conversions of script values the operators and built-in functions
// share, with the language's errors: Null where a value is needed raises 94
// "Invalid use of Null", a text that is no number 13 "Type mismatch", a
// number out of range 6 "Overflow". Objects and arrays must be read first
// (an object's default member); here they raise 13.

#include "macros/vbscript/ScriptValue.h"

#include <QString>

#include <cstdint>

namespace orvia::vbscript {

// The longest text a script may make (a longer one is "Out of memory").
constexpr qsizetype kMaxTextLength = qsizetype{1} << 24;
// Raises "Out of memory" for a text longer than that.
void CheckTextLength(qsizetype length);

QString ToText(const ScriptValue& value);
double ToReal(const ScriptValue& value);
// Rounded half to even.
int32_t ToLong(const ScriptValue& value);
int16_t ToInteger(const ScriptValue& value);
bool ToBool(const ScriptValue& value);

// A text the language reads as a number: blanks around it, a sign, digits
// with a decimal point and an exponent, or "&H" hexadecimal digits.
bool TextToNumber(const QString& text, double* number);
// Fifteen significant digits, no trailing zeros, an exponent as "E+20".
QString RealToText(double number);
// A date and time in month/day/year order ("1/2/2027 3:04:05 AM"); the
// date alone when the time is midnight, the time alone when the date is
// the zero date.
QString DateToText(double oleDate);
// A date or time text as date literals and CDate read it: "1/2/2027"
// (month/day/year), "2027-01-02" (year first), a time "3:04", "15:04:05"
// or "3:04:05 PM", or a date and a time; a two-digit year below 30 is
// 20xx, else 19xx. False for anything else or a date that does not exist.
bool TextToDate(const QString& text, double* oleDate);
// A part of a date value: its year, month, day, hour, minute or second.
enum DatePartKind
{
    kPartYear,
    kPartMonth,
    kPartDay,
    kPartHour,
    kPartMinute,
    kPartSecond,
};
int DatePart(double oleDate, int part);
// Now as a date value (days since 30 December 1899, the time as the fraction).
double CurrentOleDate();

} // namespace orvia::vbscript
