#pragma once

// Text in records that keep narrow strings: the narrow form while it can
// hold the text, the wide form (Unicode marker, UTF-16) when it cannot.

#include <QString>

class CArchive;

namespace orvia {

// The Windows-1252 bytes (what records of narrow text have always held)
// when every character has one, else the wide form, so that no character
// becomes '?' and two texts never become one. CArchive's >> reads either.
void WriteNarrowOrWide(CArchive& ar, const QString& text);

} // namespace orvia
