#pragma once

// The COLLADA importer's reading of the document tree: child elements,
// texts and attributes looked up by name, and element texts split into
// tokens and number lists.
//
// Lookups never fail: a null element, a missing child or attribute gives
// null, false, an empty list or the empty text, and the caller decides.
// Element pointers handed out are borrowed from the tree (the references the
// library adds are given back at once); they stay valid while the document
// is held.
//
// Texts are UTF-8 narrow strings: a character above 255 keeps its whole
// value.
//
// Token splitting (SplitString) keeps each token's trailing separator; the
// drop flag removes tokens that are empty or exactly one space, tab or line
// feed. The two-separator form splits at whichever separator comes first, and
// a separator directly after another one stays at the front of the next
// token.
//
// Number lists (ParseIntList, ParseFloatList) split at every run of white
// space (space, tab, line feed, carriage return), so that indented lists
// written over several lines read as they look. Each token converts like the
// C library's atoi and atof in the "C" locale (a token without a number gives
// 0); values that are not finite read as 0, and a decimal comma reads as the
// decimal point (files written under a comma locale).

#include "pel/object/WideString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::pel {
class CElement;
}

namespace orvia::collada {

using Element = pel::CElement;

Element* GetChildElement(Element* element, const char* name);
// Every child element of that name in document order (the list is emptied
// first); false when there is none.
bool GetChildElements(Element* element, const char* name, std::vector<Element*>& list);
std::string GetElementText(Element* element);
std::string GetElementAttribute(Element* element, const char* name);

int SplitString(const std::string& text, std::vector<std::string>& tokens, char separator, bool drop);
int SplitString(const std::string& text, std::vector<std::string>& tokens, char first, char second, bool drop);
// The pieces of the text between the delimiters (the whole text when it
// holds none; a delimiter at the end gives an empty last piece).
void SplitByString(const std::string& text, std::vector<std::string>& pieces, const std::string& delimiter);
// Removes every space, line feed and tab (carriage returns stay).
void RemoveWhitespace(std::string& text);

std::vector<int32_t> ParseIntList(Element* element);
std::vector<float> ParseFloatList(Element* element);
// The words of the element's text, split like the number lists at every
// run of white space.
std::vector<std::string> ParseStringList(Element* element);
// One number of a text, as atof reads it in the "C" locale.
float ParseFloat(const std::string& text);
// The decimal integer a text starts with (after white space), as atoi reads it.
int32_t ParseInt(const std::string& text);

std::string WideToNarrow(const pel::WString& text);
pel::WString NarrowToWide(const std::string& text);

} // namespace orvia::collada
