#pragma once

// Reading XML into a CElement tree. On success *document receives a document
// element (empty tag name) whose only child is the root element, with one
// reference for the caller; with a null document the tree is built and
// thrown away. On failure no document is returned.
//
// Results: 0 (or the document's non-negative Validate result); 232 for a
// null, empty or "-1" text; PEL_E_FAIL for an end tag that does not match or
// a second root element; PEL_E_FAILED for other XML that is not well formed; a
// file error; a negative Validate result. When error is given it receives the
// reason of a failed parse.
//
// No network access, no external entity and no DTD is ever loaded: only the
// given text or file is read.

#include "pel/object/Result.h"
#include "pel/object/WideString.h"
#include "pel/xml/ErrorHandler.h"

namespace orvia::pel {

class CElement;

// A file path, or a "file://" URL. Other URLs (http and the like) are refused
// with PEL_E_ACCESSDENIED.
HRESULT ParseXmlFile(const WChar* pathOrUrl, CElement** document, XmlParseError* error = nullptr);
HRESULT ParseXmlString(const WChar* text, CElement** document, XmlParseError* error = nullptr);
// UTF-8 (or with its own declaration and mark) bytes.
HRESULT ParseXmlBytes(const char* bytes, size_t size, CElement** document, XmlParseError* error = nullptr);

} // namespace orvia::pel
