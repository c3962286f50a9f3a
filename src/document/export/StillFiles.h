#pragma once

// The still writers of an export. Both take a frame bottom row first,
// 4 bytes a pixel R, G, B, A, of `width` x `height`, and write it to `path`
// (the export's temporary file).
//
// WritePngStill: FreeImage, 24-bit without alpha or 32-bit with it, at the
// zlib level given (1 to 9). WriteMagickStill: ImageMagick in the format
// named by the extension, run-length compressed on request, with alpha when
// asked for, at the quality given (-1 the format's default).

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace orvia {

// A failure ImageMagick reported, with its text; other exceptions out of a
// writer are failures of the write itself (worth another try).
class MagickStillError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

bool WritePngStill(const QString& path, const uint8_t* rgba, int32_t width, int32_t height, bool alpha, int level);

struct MagickStillOptions
{
    QString extension;
    // The image compression by name: "RLE" or "None".
    QString compression = QStringLiteral("None");
    bool alpha = false;
    int32_t quality = -1;
};
// Raises MagickStillError for what ImageMagick refuses.
void WriteMagickStill(const QString& path, const uint8_t* rgba, int32_t width, int32_t height,
                      const MagickStillOptions& options);

} // namespace orvia
