#include "media/export/ExportHelpers.h"

#include "objects2d/XmpWriter.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>

namespace orvia {

namespace {

constexpr int32_t kExportMaxByte = 255;
constexpr int32_t kExportRleCompression = 1;
constexpr size_t kExportErrorTextSize = 260;
constexpr int32_t kExportStaleGlErrors = 8;

std::unique_ptr<ExportAlphaTables> MakeMediaAlphaTables()
{
    auto tables = std::make_unique<ExportAlphaTables>();
    for (int32_t a = 0; a <= kExportMaxByte; ++a) {
        tables->inverse[a] = static_cast<uint8_t>(kExportMaxByte - a);
        for (int32_t c = 0; c <= kExportMaxByte; ++c) {
            int32_t value = 0;
            if (a == 0)
                value = c > 0 ? kExportMaxByte : 0;
            else
                value = std::min(kExportMaxByte, static_cast<int32_t>(c * 255.0 / a + 0.5));
            tables->unshape[c][a] = static_cast<uint8_t>(value);
        }
    }
    return tables;
}

uint8_t ExportDivided(uint8_t colour, double factor)
{
    return static_cast<uint8_t>(std::min(static_cast<double>(kExportMaxByte), colour * factor + 0.5));
}

size_t PixelCount(int32_t width, int32_t height)
{
    return width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
}

} // namespace

const ExportAlphaTables& BuildAlphaTables()
{
    static const std::unique_ptr<ExportAlphaTables> tables = MakeMediaAlphaTables();
    return *tables;
}

void ConvertAlpha(uint8_t* pixels, int32_t width, int32_t height, bool unpremultiply, bool invertAlpha,
                  bool alphaToGrey)
{
    const size_t count = PixelCount(width, height);
    if (!pixels || count == 0 || !(unpremultiply || invertAlpha || alphaToGrey))
        return;
    const ExportAlphaTables& tables = BuildAlphaTables();
    for (uint8_t* pixel = pixels; pixel != pixels + count * 4; pixel += 4) {
        if (unpremultiply) {
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = tables.unshape[pixel[channel]][pixel[3]];
        }
        if (invertAlpha)
            pixel[3] = tables.inverse[pixel[3]];
        if (alphaToGrey)
            std::fill(pixel, pixel + 3, pixel[3]);
    }
}

void UnpremultiplyAndSwap(uint8_t* pixels, int32_t width, int32_t height, bool hasAlpha)
{
    const size_t count = PixelCount(width, height);
    if (!pixels || count == 0)
        return;
    const size_t bytes = hasAlpha ? 4 : 3;
    for (uint8_t* pixel = pixels; pixel != pixels + count * bytes; pixel += bytes) {
        if (!hasAlpha) {
            std::swap(pixel[0], pixel[2]);
            continue;
        }
        const double factor = pixel[3] == 0 ? 0.0 : 255.0 / pixel[3];
        const uint8_t first = pixel[0];
        pixel[0] = ExportDivided(pixel[2], factor);
        pixel[1] = ExportDivided(pixel[1], factor);
        pixel[2] = ExportDivided(first, factor);
    }
}

void CopyField(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height, bool hasAlpha)
{
    if (!source || !destination || PixelCount(width, height) == 0)
        return;
    const size_t rowBytes = static_cast<size_t>(width) * (hasAlpha ? 4 : 3);
    for (int32_t row = 0; row < height; row += 2) {
        const size_t offset = static_cast<size_t>(row) * rowBytes;
        std::memcpy(destination + offset, source + offset, rowBytes);
    }
}

void CopyRows(const uint8_t* source, uint8_t* destination, int32_t destinationStride, int32_t rowBytes,
              int32_t rows)
{
    if (!source || !destination || rowBytes <= 0 || rows <= 0)
        return;
    for (int32_t row = 0; row < rows; ++row) {
        std::memcpy(destination + static_cast<std::ptrdiff_t>(row) * destinationStride,
                    source + static_cast<size_t>(row) * static_cast<size_t>(rowBytes), static_cast<size_t>(rowBytes));
    }
}

bool ClassifyCodec(uint32_t fourCharCode, bool* sdOnly)
{
    if (fourCharCode == CodecFourCc('m', 'j', 'p', 'g')) {
        if (sdOnly)
            *sdOnly = false;
        return true;
    }
    for (const uint32_t code : {CodecFourCc('d', 'v', 's', 'd'), CodecFourCc('d', 'v', '2', '5'),
                                CodecFourCc('d', 'v', '5', '0'), CodecFourCc('m', 'm', 'e', 's')}) {
        if (fourCharCode == code) {
            if (sdOnly)
                *sdOnly = true;
            return true;
        }
    }
    return false;
}

QString CompressionName(int32_t compression)
{
    return compression == kExportRleCompression ? QStringLiteral("RLE") : QStringLiteral("None");
}

bool IsRleCompression(const QString& name)
{
    return name.compare(QStringLiteral("RLE"), Qt::CaseInsensitive) == 0;
}

std::string GetErrorText(int32_t code)
{
    // Each call has its own buffer: a text another thread asks for at the
    // same time cannot overwrite it.
    std::array<char, kExportErrorTextSize> buffer{};
    const char* text = strerror_r(code, buffer.data(), buffer.size());
    return text ? std::string(text) : std::string();
}

bool WriteFieldOrder(const QString& path, bool interlaced, bool upperFieldFirst)
{
    const char* order = !interlaced ? "Progressive" : upperFieldFirst ? "Upper" : "Lower";
    const QByteArray name = path.toUtf8();
    try {
        XmpWriter xmp;
        if (!xmp.OpenFile(name.toStdString()))
            return false;
        xmp.SetFieldOrder(order);
        if (xmp.Save())
            return true;
        CLogger::Instance().Log(7, "Movies", "%s cannot hold its field order", name.constData());
    } catch (const std::exception& error) {
        CLogger::Instance().Log(7, "Movies", "The field order of %s could not be written: %s", name.constData(),
                                error.what());
    }
    return false;
}

bool ReadCanvasPixels(ICanvasPixels& canvas, const CanvasPixelRequest& request)
{
    if (canvas.HasOffscreenCapture())
        return canvas.CapturePixels(request);
    CanvasPixelRequest draw = request;
    draw.pixels = nullptr;
    draw.format = GL_RGBA;
    if (!canvas.CapturePixels(draw))
        return false;
    if (request.renderOnly || !request.pixels)
        return true;
    const int32_t x = request.origin ? request.origin[0] : 0;
    const int32_t y = request.origin ? request.origin[1] : 0;
    const int32_t width = request.size ? request.size[0] : request.width;
    const int32_t height = request.size ? request.size[1] : request.height;
    // Errors of earlier calls are not this read's.
    for (int32_t i = 0; i < kExportStaleGlErrors && glGetError() != GL_NO_ERROR; ++i) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, request.format, GL_UNSIGNED_BYTE, request.pixels);
    return glGetError() == GL_NO_ERROR;
}

bool ReadCanvasPixelsLocked(ICanvasPixels& canvas, const CanvasPixelRequest& request)
{
    canvas.SetCaptureFlag(true);
    const bool read = ReadCanvasPixels(canvas, request);
    canvas.SetCaptureFlag(false);
    return read;
}

} // namespace orvia
