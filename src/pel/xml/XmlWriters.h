#pragma once

// Writing an element tree as XML text. Three fixed layouts:
// - the stream format (CElement::WriteStartTag and its siblings, WriteElement):
//   8-bit text, four spaces per level, attributes in single quotes, CR LF line
//   ends, empty elements as empty-element tags;
// - the escaped wide format (CElement::AppendXml, ToXml): the same layout in a
//   16-bit string;
// - the CDATA wide format (ElementToString): two spaces per level, attributes in
//   double quotes, LF line ends, every element with an end tag, text with a
//   less-than sign in a CDATA section (unescaped, "]]>" split so that it reads
//   back unchanged).
// Attributes are written in name order.

#include "pel/object/Result.h"
#include "pel/object/WideString.h"

#include <string>

namespace orvia::pel {

class CElement;
class IStream;

void WriteElement(CElement* element, IStream* stream, int depth, bool qualified);
// Each character in the current locale's multibyte form; unconvertible ones are skipped.
void WriteWide(IStream* stream, const WChar* text);

WString ElementToString(CElement* element, int depth);
// A declaration and the element's text in a new array that the caller frees
// with delete[].
HRESULT DocumentToString(CElement* element, WChar** out, const WChar* version, const WChar* encoding);
// ElementToString at depth 0 in the ANSI code page (Windows-1252), in a new
// array that the caller frees with delete[].
HRESULT ElementToAnsi(CElement* element, char** out);

} // namespace orvia::pel
