#include "document/export/StillFiles.h"

#include "media/export/ExportHelpers.h"
#include "platform/log/Logger.h"

#include <FreeImage.h>
#include <Magick++.h>

#include <QFile>

#include <utility>
#include <vector>

namespace orvia {

namespace {

void FreeImageMessageHandler(FREE_IMAGE_FORMAT format, const char* message)
{
    if (format == FIF_UNKNOWN)
        CLogger::Instance().Log(7, "FreeImage", "Error: %s", message);
    else
        CLogger::Instance().Log(7, "FreeImage", "Format: %s Error: %s", FreeImage_GetFormatFromFIF(format), message);
}

// Magick's names of the export's extensions where they differ.
std::string MagickFormatOf(const QString& extension)
{
    const QString upper = extension.toUpper();
    if (upper == QLatin1String("TIF"))
        return "TIFF";
    if (upper == QLatin1String("PCT"))
        return "PICT";
    if (upper == QLatin1String("CAL"))
        return "CALS";
    return upper.toStdString();
}

} // namespace

bool WritePngStill(const QString& path, const uint8_t* rgba, int32_t width, int32_t height, bool alpha, int level)
{
    FreeImage_SetOutputMessage(FreeImageMessageHandler);
    // FreeImage keeps pixels B, G, R, A in memory.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint8_t> bgra(rgba, rgba + count * 4);
    for (size_t i = 0; i < count; ++i)
        std::swap(bgra[i * 4], bgra[i * 4 + 2]);
    FIBITMAP* image = FreeImage_ConvertFromRawBits(bgra.data(), width, height, width * 4, 32, FI_RGBA_RED_MASK,
                                                   FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    if (!image)
        return false;
    FIBITMAP* saved = image;
    FIBITMAP* converted = nullptr;
    if (!alpha) {
        converted = FreeImage_ConvertTo24Bits(image);
        if (converted)
            saved = converted;
    }
    const QByteArray name = QFile::encodeName(path);
    bool ok = false;
    try {
        ok = FreeImage_Save(FIF_PNG, saved, name.constData(), level) != FALSE;
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "Caught exception in FreeImage_Save for %s", name.constData());
        ok = false;
    }
    if (converted)
        FreeImage_Unload(converted);
    FreeImage_Unload(image);
    return ok;
}

void WriteMagickStill(const QString& path, const uint8_t* rgba, int32_t width, int32_t height,
                      const MagickStillOptions& options)
{
    // Top row first for ImageMagick: the read-back's rows laid upward from
    // the last row.
    const int32_t stride = width * 4;
    std::vector<uint8_t> upright(static_cast<size_t>(stride) * static_cast<size_t>(height));
    if (height > 0)
        CopyRows(rgba, upright.data() + static_cast<size_t>(height - 1) * static_cast<size_t>(stride), -stride,
                 stride, height);
    Magick::Image image;
    try {
        image.read(static_cast<size_t>(width), static_cast<size_t>(height), "RGBA", Magick::CharPixel, upright.data());
        image.magick(MagickFormatOf(options.extension));
        if (IsRleCompression(options.compression))
            image.compressType(Magick::RLECompression);
        image.matte(options.alpha);
        if (options.alpha)
            image.type(Magick::TrueColorMatteType);
        if (options.quality != -1)
            image.quality(static_cast<size_t>(options.quality));
        // The format is named in front: the temporary name's extension names none.
        image.write(MagickFormatOf(options.extension) + ":" + path.toStdString());
    } catch (const Magick::Warning& warning) {
        CLogger::Instance().Log(3, "Main", "%s", warning.what());
    } catch (const Magick::Exception& error) {
        throw MagickStillError(error.what());
    }
}

} // namespace orvia
