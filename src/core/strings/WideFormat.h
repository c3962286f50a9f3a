#pragma once

// FormatWideStrings: a prompt built from a wide template and its arguments.
//
// Placeholders: %1 to %9 insert arguments 1 to 9, %A to %Z arguments 10 to
// 35. A placeholder whose number exceeds the count becomes one "?"; a null
// argument inserts nothing; a percent sign followed by any other character
// is copied together with that character, and a lone percent sign at the
// end is kept. The result is measured first and sized once.
//
// A null template, or a null argument array with a count above 0, throws
// std::invalid_argument. The arguments are never read as a format.

#include <QString>

namespace orvia {

QString FormatWideStrings(const char16_t* templ, const char16_t* const* arguments, int count);
// The same over QStrings (a null QString argument inserts nothing).
QString FormatWideStrings(const QString& templ, const QStringList& arguments);

} // namespace orvia
