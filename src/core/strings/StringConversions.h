#pragma once

// The one place where text crosses between the program's encodings: "ANSI"
// narrow strings (Windows-1252 bytes, in std::string), wide strings (UTF-16,
// QString), UTF-8 (std::string) and automation values (orvia::Variant).
//
// No conversion reports an error; one that cannot be done gives an empty
// string. Every conversion ends at the first NUL of its input, as the stored
// and exchanged texts are NUL-terminated. The functions keep no state and
// may be called from any thread.
//
// - WideToAnsi: characters outside Windows-1252 become their best-fit
//   equivalent when one exists (a letter without its accents, a full-width
//   form as its plain form: "Ł" stays "?", "ź" becomes "z") and '?'
//   otherwise; a surrogate pair is one character and becomes one byte.
// - AnsiToWide: every byte has a character (the five bytes Windows-1252
//   leaves undefined become the C1 controls of the same value).
// - WideToUtf8 / Utf8ToWide: a lone surrogate becomes U+FFFD in UTF-8; an
//   invalid UTF-8 sequence becomes U+FFFD in UTF-16. Valid text survives a
//   round trip unchanged, characters outside the ANSI code page included.
// - VariantToCString: the value's text as converting a VARIANT to a string
//   gives it ("42", "True", "1.5"); a value without text (VT_NULL, errors,
//   objects, arrays) gives an empty string. The input is never changed.

#include "platform/dispatch/Variant.h"

#include <QString>

#include <string>

std::string WideToAnsi(const QString& text);

// A null pointer gives an empty string.
QString AnsiToWide(const char* text);
QString AnsiToWide(const std::string& text);

std::string WideToUtf8(const QString& text);
// A null pointer gives an empty string.
std::string WideToUtf8(const char16_t* text);

QString Utf8ToWide(const std::string& utf8);
// A null pointer gives an empty string.
QString Utf8ToWide(const char* utf8);

// A VT_BSTR value holding a copy of the text (an empty text gives an empty
// string value, never VT_EMPTY).
orvia::Variant CStringToVariant(const QString& text);
QString VariantToCString(const orvia::Variant& value);
// As VariantToCString, then converted with WideToAnsi.
std::string VariantToCStringA(const orvia::Variant& value);
