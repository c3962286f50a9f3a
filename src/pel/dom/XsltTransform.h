#pragma once

// Applies an XSLT stylesheet to an XML document, both read from streams (from
// their current positions), and writes the result to the output stream, which
// is then positioned at its start. Both documents are parsed without network
// access, external entities or DTDs; the stylesheet may not write files,
// create folders or reach the network, and loads no other document.
//
// Result: 0; PEL_E_FAIL when either document cannot be loaded or the
// transform fails (nothing is written then). When error is given it receives
// the first reason.

#include "pel/object/Result.h"
#include "pel/xml/ErrorHandler.h"

namespace orvia::pel {

class IStream;

HRESULT TransformXml(IStream* source, IStream* stylesheet, IStream* output, XmlParseError* error = nullptr);

} // namespace orvia::pel
