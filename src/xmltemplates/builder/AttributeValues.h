#pragma once

// The value syntax of XML template descriptions: every value arrives as the
// text of an attribute and is read here as a number, a switch, a colour or a
// list of names. None of these readers fails: text that is no number gives
// 0, a switch that is neither "true" nor "false" keeps the caller's value.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvia::xmltemplates {

// Optional leading white space, an optional sign, then decimal digits up to
// the first other character; no digits give 0. Values past 32 bits stop at
// the nearest 32-bit limit.
int32_t ReadIntValue(const QString& text);
// A decimal number with optional sign, fraction and exponent, up to the
// first character that does not fit (C locale); no number gives 0.0, an
// overflow the largest finite value of its sign.
double ReadDoubleValue(const QString& text);
// "true" or "false" in any case into *value; false (and *value untouched)
// for any other text.
bool ReadBoolValue(const QString& text, bool* value);
// A font's face colour: ten characters whose second is 'x' or 'X' are read
// as the hexadecimal number of their last eight; any other text as a signed
// decimal number (its 32 bits kept). Text that is no number gives 0.
uint32_t ReadColorValue(const QString& text);
// Names separated by runs of spaces, commas, line feeds and tabs; no empty
// name. A carriage return belongs to its name.
QStringList ReadNameList(const QString& text);

} // namespace orvia::xmltemplates
