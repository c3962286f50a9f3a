#pragma once

// IImageMetadata: the metadata browser library as the main frame's
// after-read hook hands it the image objects of a scene just read: the
// image's file, label and name under the scene's metadata id, then the
// image's rules text. Each call answers the library's result, kMissing
// (-1024) when the library or the entry is not there; without the service
// every call counts as missing.
//
// Implemented by: the application's bridge to the metadata library
// (src/app/MetadataImageLibrary.h). User-interface thread only.

#include <QString>

#include <cstdint>

namespace orvia {

class IImageMetadata
{
public:
    static constexpr int32_t kMissing = -1024;

    virtual ~IImageMetadata() = default;
    virtual int32_t SetMetaData(int32_t scene, const QString& imageFile, const QString& label,
                                const QString& name) = 0;
    virtual int32_t SetRulesXml(int32_t scene, const QString& label, const QString& rules) = 0;
};

} // namespace orvia
