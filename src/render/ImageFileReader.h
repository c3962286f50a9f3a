#pragma once

// ImageFileReader: reads picture files into PooledImage records through
// ImageMagick (every format it knows, layered Photoshop files included).
//
// Pictures come out as 4-byte RGBA pixels, top row first, in a block of
// exactly the picture's size. Before any pixel is decoded the file's header
// is read and a picture above the size limits is refused, so that a forged
// header cannot make us allocate without limit. A header may also not claim
// far more pixels than its file can hold: a picture above kFreePixels needs
// at least one byte of file for every kMaxPixelsPerByte pixels (well beyond
// what real compression reaches on real pictures), so a small forged file
// cannot make the reader allocate a large picture it has no pixels for.
//
// Layered files: a Photoshop file holds the composite picture and then its
// layers; ReadLayers gives the layers with their offsets in the document,
// their transparency and names. Other files with several pictures (animated
// GIF, multi-page TIFF) count each picture as a layer. Read gives the
// composite (the first picture), or, with `mergeLayers`, the layers flattened
// at their offsets over a transparent picture of the composite's size (of
// the first picture's size, all pictures flattened, for other files).
//
// Every failure leaves its text as the calling thread's last image error
// (LastError), which the error prompts of the image objects show.
//
// All members are thread-safe; ImageMagick is started once per process.

#include "render/PooledImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Magick {
class Image;
}

namespace orvia {

enum class ImageReadStatus
{
    Ok,
    NotFound,    // no such file
    Unreadable,  // the file cannot be opened or is not a picture ImageMagick knows
    TooLarge,    // the picture is above the size limits
    Corrupt,     // the file could not be decoded
};

struct ImageReadResult
{
    ImageReadStatus status = ImageReadStatus::Ok;
    std::string error;   // empty on success
    bool Ok() const { return status == ImageReadStatus::Ok; }
};

class ImageFileReader
{
public:
    // The default limits: sides up to 16384 pixels, 64 million pixels.
    static constexpr int32_t kDefaultMaxSide = 16384;
    static constexpr int64_t kDefaultMaxPixels = int64_t{8192} * 8192;
    // Pictures of up to this many pixels are read from a file of any size.
    static constexpr int64_t kFreePixels = int64_t{4096} * 4096;
    // Above kFreePixels, the pixels a file may claim for each of its bytes
    // (one-bit pictures compressed by deflate reach about 8,300).
    static constexpr int64_t kMaxPixelsPerByte = 16384;

    // Starts ImageMagick once (also done by every read).
    static void Initialize();

    // The picture of a file; null with the reason in *result.
    static std::shared_ptr<PooledImage> Read(const std::string& path, bool mergeLayers, ImageReadResult* result);
    // The layers of a file (one for a plain picture); false with the reason.
    static bool ReadLayers(const std::string& path, std::vector<std::shared_ptr<PooledImage>>* layers,
                           ImageReadResult* result);
    // How many layers ReadLayers would give (1 for a plain picture); 0 when
    // the file cannot be read.
    static int LayerCount(const std::string& path, ImageReadResult* result = nullptr);
    // The picture's size from its header only; false with the reason.
    static bool Ping(const std::string& path, int32_t* width, int32_t* height, ImageReadResult* result = nullptr);
    // A picture from encoded bytes (a file's contents); null with the reason.
    static std::shared_ptr<PooledImage> Decode(const void* data, size_t size, ImageReadResult* result);
    // The first picture of a file as an ImageMagick image (its header checked
    // against the limits first); false with the reason, `image` then empty.
    static bool ReadImage(const std::string& path, Magick::Image* image, ImageReadResult* result);

    // Size limits of every read (process-wide; tests lower them).
    static void SetLimits(int32_t maxSide, int64_t maxPixels);
    static int32_t MaxSide();
    static int64_t MaxPixels();
    // Whether a picture of this size is within the limits.
    static bool WithinLimits(int64_t width, int64_t height);
    // Whether a file of `fileBytes` bytes may claim a picture of this many
    // pixels (kFreePixels, kMaxPixelsPerByte).
    static bool BackedByFile(int64_t pixels, uint64_t fileBytes);

    // The calling thread's text of its last failed read ("" after a success).
    static const std::string& LastError();
    static void SetLastError(const std::string& text);
};

} // namespace orvia
