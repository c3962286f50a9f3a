#pragma once

// Keeps libxml2 and libxslt to what the document in hand contains: while a
// guard lives on a thread, libxml2 loads no external entity, DTD or document
// (file or network) on that thread, and its generic error messages are
// discarded rather than printed. libxml2 is initialised once before the first
// guard.

namespace orvia::pel {

class LibXmlSafety {
public:
    LibXmlSafety();
    ~LibXmlSafety();
    LibXmlSafety(const LibXmlSafety&) = delete;
    LibXmlSafety& operator=(const LibXmlSafety&) = delete;

    // The parse options every pel reader uses: no network, entities of the
    // internal subset expanded within libxml2's limits, no DTD loading.
    static int ParseOptions();
};

} // namespace orvia::pel
