#include "render/ImageFileReader.h"

#include <Magick++.h>

#include <QString>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <mutex>
#include <system_error>

namespace orvia {

namespace {

std::atomic<int32_t> g_maxSide{ImageFileReader::kDefaultMaxSide};
std::atomic<int64_t> g_maxPixels{ImageFileReader::kDefaultMaxPixels};

// Hard limits for ImageMagick itself: a second guard behind our own checks
// for pictures inside a file that the header check does not see (layers).
constexpr MagickCore::MagickSizeType kHardSide = 32768;
constexpr MagickCore::MagickSizeType kHardListLength = 4096;

thread_local std::string t_lastError;

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Whether every chunk of a PNG file lies within the file's `size` bytes
// (true for a file of another kind). libpng allocates an ancillary chunk at
// the length the file claims before it reads the chunk's bytes, and
// ImageMagick lifts libpng's own cap on that, so a file of a few hundred
// bytes could otherwise make the reader allocate 2 GB. `readAt(offset, out,
// count)` reads bytes of the file.
template <typename ReadAt>
bool PngChunksWithinFile(uint64_t size, ReadAt readAt)
{
    uint8_t head[8];
    if (size < sizeof(head) || !readAt(0, head, sizeof(head)) || std::memcmp(head, kPngSignature, 8) != 0)
        return true;
    for (uint64_t at = sizeof(kPngSignature); at + 8 <= size;) {
        if (!readAt(at, head, 8))
            return false;
        const uint64_t length = uint64_t{head[0]} << 24 | uint64_t{head[1]} << 16 | uint64_t{head[2]} << 8 | head[3];
        if (at + 12 + length > size)
            return false;
        if (std::memcmp(head + 4, "IEND", 4) == 0)
            break;
        at += 12 + length;
    }
    return true;
}

bool PngChunksWithinFile(const std::string& path, uint64_t size)
{
    std::ifstream in(path, std::ios::binary);
    return PngChunksWithinFile(size, [&in](uint64_t offset, uint8_t* out, size_t count) {
        in.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count)));
    });
}

bool PngChunksWithinFile(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    return PngChunksWithinFile(size, [bytes, size](uint64_t offset, uint8_t* out, size_t count) {
        if (offset + count > size)
            return false;
        std::memcpy(out, bytes + offset, count);
        return true;
    });
}


ImageReadResult Fail(ImageReadStatus status, const std::string& text)
{
    ImageFileReader::SetLastError(text);
    return {status, text};
}

ImageReadResult ChunkTooLong(const std::string& what)
{
    return Fail(ImageReadStatus::Corrupt, what + ": a PNG chunk claims more bytes than the file holds");
}

void Report(ImageReadResult* result, const ImageReadResult& value)
{
    if (result)
        *result = value;
    if (value.Ok())
        ImageFileReader::SetLastError({});
}

ImageReadResult CheckFile(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error))
        return Fail(ImageReadStatus::NotFound, "File not found: " + path);
    if (!std::filesystem::is_regular_file(path, error))
        return Fail(ImageReadStatus::Unreadable, "Not a file: " + path);
    return {};
}

ImageReadResult CheckSize(int64_t width, int64_t height, const std::string& what)
{
    if (width < 1 || height < 1)
        return Fail(ImageReadStatus::Corrupt, what + ": the picture has no size");
    if (!ImageFileReader::WithinLimits(width, height))
        return Fail(ImageReadStatus::TooLarge, what + ": the picture is too large (" + std::to_string(width) + " x " +
                                                   std::to_string(height) + ")");
    return {};
}

// The header's size checked against the limits and against the bytes of the
// file that must hold its pixels.
ImageReadResult CheckHeaderSize(int64_t width, int64_t height, uint64_t fileBytes, const std::string& what)
{
    if (ImageReadResult size = CheckSize(width, height, what); !size.Ok())
        return size;
    if (!ImageFileReader::BackedByFile(width * height, fileBytes))
        return Fail(ImageReadStatus::Corrupt, what + ": the header claims " + std::to_string(width) + " x " +
                                                  std::to_string(height) + " pixels, more than a file of " +
                                                  std::to_string(fileBytes) + " bytes can hold");
    return {};
}

// Reads through ImageMagick; ImageMagick warnings keep the picture when one
// was read, errors refuse it.
template <typename Action>
ImageReadResult Guarded(const std::string& what, Action action, const std::function<bool()>& gotPicture)
{
    try {
        action();
    } catch (const Magick::Warning& warning) {
        if (!gotPicture())
            return Fail(ImageReadStatus::Corrupt, what + ": " + warning.what());
    } catch (const Magick::Exception& error) {
        return Fail(ImageReadStatus::Corrupt, what + ": " + error.what());
    } catch (const std::exception& error) {
        return Fail(ImageReadStatus::Corrupt, what + ": " + error.what());
    }
    return {};
}

std::string ProfileText(Magick::Image& image, const char* name)
{
    const Magick::Blob blob = image.profile(name);
    if (blob.length() == 0)
        return {};
    return std::string(static_cast<const char*>(blob.data()), blob.length());
}

// The opacity of a Photoshop layer (0 to 255), 255 when ImageMagick reports
// none. ImageMagick reports it on its own quantum scale (0 to QuantumRange).
int32_t LayerOpacity(Magick::Image& image)
{
    // ImageMagick 6 keeps it among the image's artifacts, later ones among
    // its properties.
    std::string text = image.attribute("psd:layer.opacity");
    if (text.empty())
        text = image.artifact("psd:layer.opacity");
    if (text.empty())
        return 255;
    using MagickCore::Quantum;
    const double value = std::strtod(text.c_str(), nullptr) * 255.0 / static_cast<double>(QuantumRange);
    return static_cast<int32_t>(std::clamp(std::lround(value), 0L, 255L));
}

// The pixels and facts of one decoded picture; null when it is too large or
// memory runs out.
std::shared_ptr<PooledImage> ToPooled(Magick::Image& image, const std::string& path, ImageReadResult* result)
{
    const int64_t width = static_cast<int64_t>(image.columns());
    const int64_t height = static_cast<int64_t>(image.rows());
    if (ImageReadResult size = CheckSize(width, height, path); !size.Ok()) {
        *result = size;
        return nullptr;
    }
    if (image.colorSpace() == Magick::CMYKColorspace)
        image.colorSpace(Magick::sRGBColorspace);
    PixelBlock* block = PixelBlock::Create(static_cast<int32_t>(width), static_cast<int32_t>(height), 4);
    if (!block) {
        *result = Fail(ImageReadStatus::TooLarge, path + ": out of memory for the pixels");
        return nullptr;
    }
    auto pooled = std::make_shared<PooledImage>(block);
    // A picture without an alpha channel (a 24-bit Targa, say) may leave
    // ImageMagick's opacity unset, and its "A" then reads whatever memory
    // held: it is made opaque before the pixels are taken.
    const bool hasAlpha = image.matte();
    *result = Guarded(
        path,
        [&] {
            if (!hasAlpha)
                image.matte(true);
            image.write(0, 0, width, height, "RGBA", Magick::CharPixel, block->pBits);
        },
        [] { return true; });
    if (!result->Ok())
        return nullptr;
    pooled->width = static_cast<int32_t>(width);
    pooled->height = static_cast<int32_t>(height);
    pooled->bytesPerPixel = 4;
    pooled->rgbOrder = true;
    pooled->topDown = true;
    pooled->hasAlpha = hasAlpha;
    pooled->left = static_cast<int32_t>(image.page().xOff());
    pooled->top = static_cast<int32_t>(image.page().yOff());
    pooled->transparency = 255 - LayerOpacity(image);
    pooled->layerName = QString::fromStdString(image.label());
    pooled->xmp = ProfileText(image, "xmp");
    pooled->sourcePath = path;
    return pooled;
}

// Reads the header of the first picture and checks its size.
ImageReadResult PingFirst(const std::string& path, int32_t* width, int32_t* height)
{
    std::error_code error;
    const uintmax_t fileBytes = std::filesystem::file_size(path, error);
    if (error)
        return Fail(ImageReadStatus::Unreadable, "Cannot read: " + path);
    if (!PngChunksWithinFile(path, fileBytes))
        return ChunkTooLong(path);
    Magick::Image header;
    header.subImage(0);
    header.subRange(1);
    ImageReadResult result = Guarded(
        path, [&] { header.ping(path); }, [&] { return header.columns() > 0 && header.rows() > 0; });
    if (!result.Ok())
        return result;
    const int64_t columns = static_cast<int64_t>(header.columns());
    const int64_t rows = static_cast<int64_t>(header.rows());
    if (ImageReadResult size = CheckHeaderSize(columns, rows, fileBytes, path); !size.Ok())
        return size;
    if (width)
        *width = static_cast<int32_t>(header.columns());
    if (height)
        *height = static_cast<int32_t>(header.rows());
    return {};
}

// Every picture of the file.
ImageReadResult ReadAll(const std::string& path, std::list<Magick::Image>* pictures)
{
    const ImageReadResult read = Guarded(
        path, [&] { Magick::readImages(pictures, path); }, [&] { return !pictures->empty(); });
    // A damaged file ImageMagick reads without a complaint may still give
    // no picture at all.
    if (read.Ok() && pictures->empty())
        return Fail(ImageReadStatus::Corrupt, path + ": the file holds no picture");
    return read;
}

// The layers among a file's pictures: a Photoshop file with layers keeps its
// composite first.
bool HasCompositeFirst(const std::list<Magick::Image>& pictures)
{
    return pictures.size() > 1 && pictures.front().magick() == "PSD";
}

} // namespace

void ImageFileReader::Initialize()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        Magick::ResourceLimits::width(kHardSide);
        Magick::ResourceLimits::height(kHardSide);
        Magick::ResourceLimits::listLength(kHardListLength);
    });
}

void ImageFileReader::SetLimits(int32_t maxSide, int64_t maxPixels)
{
    g_maxSide.store(maxSide);
    g_maxPixels.store(maxPixels);
}

int32_t ImageFileReader::MaxSide()
{
    return g_maxSide.load();
}

int64_t ImageFileReader::MaxPixels()
{
    return g_maxPixels.load();
}

bool ImageFileReader::WithinLimits(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width <= MaxSide() && height <= MaxSide() && width * height <= MaxPixels();
}

bool ImageFileReader::BackedByFile(int64_t pixels, uint64_t fileBytes)
{
    if (pixels <= kFreePixels)
        return true;
    return static_cast<uint64_t>(pixels - 1) / kMaxPixelsPerByte < fileBytes;
}

const std::string& ImageFileReader::LastError()
{
    return t_lastError;
}

void ImageFileReader::SetLastError(const std::string& text)
{
    t_lastError = text;
}

bool ImageFileReader::Ping(const std::string& path, int32_t* width, int32_t* height, ImageReadResult* result)
{
    Initialize();
    ImageReadResult outcome = CheckFile(path);
    if (outcome.Ok())
        outcome = PingFirst(path, width, height);
    Report(result, outcome);
    return outcome.Ok();
}

std::shared_ptr<PooledImage> ImageFileReader::Read(const std::string& path, bool mergeLayers, ImageReadResult* result)
{
    Initialize();
    ImageReadResult outcome = CheckFile(path);
    if (outcome.Ok())
        outcome = PingFirst(path, nullptr, nullptr);
    std::shared_ptr<PooledImage> pooled;
    if (outcome.Ok() && mergeLayers) {
        std::list<Magick::Image> pictures;
        outcome = ReadAll(path, &pictures);
        if (outcome.Ok() && pictures.size() > 1) {
            // The layers over a clear picture of the first one's size: a
            // Photoshop file's layers after its composite, every picture
            // (page, frame) of other files.
            Magick::Image canvas(Magick::Geometry(pictures.front().columns(), pictures.front().rows()),
                                 Magick::Color("transparent"));
            canvas.matte(true);
            const auto first = HasCompositeFirst(pictures) ? std::next(pictures.begin()) : pictures.begin();
            outcome = Guarded(
                path,
                [&] {
                    for (auto layer = first; layer != pictures.end(); ++layer)
                        canvas.composite(*layer, layer->page().xOff(), layer->page().yOff(), Magick::OverCompositeOp);
                },
                [] { return true; });
            if (outcome.Ok())
                pooled = ToPooled(canvas, path, &outcome);
        } else if (outcome.Ok()) {
            pooled = ToPooled(pictures.front(), path, &outcome);
        }
    } else if (outcome.Ok()) {
        Magick::Image image;
        image.subImage(0);
        image.subRange(1);
        outcome = Guarded(
            path, [&] { image.read(path); }, [&] { return image.columns() > 0 && image.rows() > 0; });
        if (outcome.Ok())
            pooled = ToPooled(image, path, &outcome);
    }
    if (pooled) {
        pooled->left = 0;
        pooled->top = 0;
        pooled->transparency = 0;
        pooled->layerName.clear();
    }
    Report(result, outcome);
    return outcome.Ok() ? pooled : nullptr;
}

bool ImageFileReader::ReadImage(const std::string& path, Magick::Image* image, ImageReadResult* result)
{
    Initialize();
    ImageReadResult outcome = CheckFile(path);
    if (outcome.Ok())
        outcome = PingFirst(path, nullptr, nullptr);
    Magick::Image read;
    if (outcome.Ok()) {
        read.subImage(0);
        read.subRange(1);
        outcome = Guarded(
            path, [&] { read.read(path); }, [&] { return read.columns() > 0 && read.rows() > 0; });
    }
    if (outcome.Ok())
        outcome = CheckSize(static_cast<int64_t>(read.columns()), static_cast<int64_t>(read.rows()), path);
    if (image)
        *image = outcome.Ok() ? read : Magick::Image();
    Report(result, outcome);
    return outcome.Ok();
}

bool ImageFileReader::ReadLayers(const std::string& path, std::vector<std::shared_ptr<PooledImage>>* layers,
                                 ImageReadResult* result)
{
    Initialize();
    layers->clear();
    ImageReadResult outcome = CheckFile(path);
    if (outcome.Ok())
        outcome = PingFirst(path, nullptr, nullptr);
    std::list<Magick::Image> pictures;
    if (outcome.Ok())
        outcome = ReadAll(path, &pictures);
    if (outcome.Ok()) {
        auto first = HasCompositeFirst(pictures) ? std::next(pictures.begin()) : pictures.begin();
        for (auto picture = first; picture != pictures.end() && outcome.Ok(); ++picture) {
            std::shared_ptr<PooledImage> layer = ToPooled(*picture, path, &outcome);
            if (layer) {
                layer->isLayer = true;
                layers->push_back(std::move(layer));
            }
        }
    }
    if (!outcome.Ok())
        layers->clear();
    Report(result, outcome);
    return outcome.Ok();
}

int ImageFileReader::LayerCount(const std::string& path, ImageReadResult* result)
{
    Initialize();
    ImageReadResult outcome = CheckFile(path);
    if (outcome.Ok())
        outcome = PingFirst(path, nullptr, nullptr);
    int count = 0;
    if (outcome.Ok()) {
        // Pinging reads every picture's header without its pixels.
        MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
        MagickCore::ImageInfo* info = MagickCore::AcquireImageInfo();
        MagickCore::CopyMagickString(info->filename, path.c_str(), MagickPathExtent);
        MagickCore::Image* list = MagickCore::PingImages(info, exception);
        if (list) {
            const size_t length = MagickCore::GetImageListLength(list);
            const bool composite = length > 1 && std::string(list->magick) == "PSD";
            count = static_cast<int>(composite ? length - 1 : length);
            MagickCore::DestroyImageList(list);
        } else {
            outcome = Fail(ImageReadStatus::Corrupt,
                           path + ": " + (exception->reason ? exception->reason : "cannot read the layers"));
        }
        MagickCore::DestroyImageInfo(info);
        MagickCore::DestroyExceptionInfo(exception);
    }
    Report(result, outcome);
    return outcome.Ok() ? count : 0;
}

std::shared_ptr<PooledImage> ImageFileReader::Decode(const void* data, size_t size, ImageReadResult* result)
{
    Initialize();
    ImageReadResult outcome;
    std::shared_ptr<PooledImage> pooled;
    if (!data || size == 0) {
        outcome = Fail(ImageReadStatus::Corrupt, "no picture data");
    } else if (!PngChunksWithinFile(data, size)) {
        outcome = ChunkTooLong("picture data");
    } else {
        const Magick::Blob blob(data, size);
        Magick::Image header;
        outcome = Guarded(
            "picture data", [&] { header.ping(blob); }, [&] { return header.columns() > 0 && header.rows() > 0; });
        if (outcome.Ok())
            outcome = CheckHeaderSize(static_cast<int64_t>(header.columns()), static_cast<int64_t>(header.rows()),
                                      size, "picture data");
        Magick::Image image;
        if (outcome.Ok())
            outcome = Guarded(
                "picture data", [&] { image.read(blob); }, [&] { return image.columns() > 0 && image.rows() > 0; });
        if (outcome.Ok())
            pooled = ToPooled(image, std::string(), &outcome);
    }
    Report(result, outcome);
    return outcome.Ok() ? pooled : nullptr;
}

} // namespace orvia
