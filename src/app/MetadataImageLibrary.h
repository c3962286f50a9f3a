#pragma once

// CMetadataImageLibrary: the metadata browser library as the main frame's
// after-read hook reaches it (orvia::IImageMetadata), over the
// application's bridge: texts cross as UTF-8, kept alive for the length of
// the call. Without the library (or an entry) a call answers -1024, as the
// bridge does. User-interface thread only.

#include "mainframe/ports/ImageMetadata.h"

namespace orvia {

class CMetadataLibrary;

class CMetadataImageLibrary : public IImageMetadata
{
public:
    explicit CMetadataImageLibrary(CMetadataLibrary& library) : m_library(library) {}

    int32_t SetMetaData(int32_t scene, const QString& imageFile, const QString& label, const QString& name) override;
    int32_t SetRulesXml(int32_t scene, const QString& label, const QString& rules) override;

private:
    CMetadataLibrary& m_library;
};

} // namespace orvia
