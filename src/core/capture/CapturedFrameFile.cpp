#include "core/capture/CapturedFrameFile.h"

#include "platform/registry/SaveFileCommit.h"

#include <Magick++.h>

#include <QByteArray>
#include <QFileInfo>

#include <array>
#include <mutex>

namespace orvia {

namespace {

// The file kinds and the coder each selects.
struct CapturedFrameKind
{
    const char* extension;
    const char* coder;
};
constexpr std::array<CapturedFrameKind, 4> kCapturedFrameKinds{
    {{"bmp", "BMP"}, {"jpg", "JPEG"}, {"tif", "TIFF"}, {"tga", "TGA"}}};

const char* CapturedFrameCoder(const QString& extension)
{
    for (const CapturedFrameKind& kind : kCapturedFrameKinds) {
        if (extension == QLatin1String(kind.extension))
            return kind.coder;
    }
    return nullptr;
}

void StartCapturedFrameCoders()
{
    static std::once_flag once;
    std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
}

// Written whole or not at all: a failed write keeps an older picture.
bool WriteCapturedFrameBytes(const QString& path, const Magick::Blob& blob)
{
    return SaveWhole(path, QByteArray(static_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.length())));
}

} // namespace

bool IsCapturedFrameExtension(const QString& lowerCaseExtension)
{
    return CapturedFrameCoder(lowerCaseExtension) != nullptr;
}

CapturedFrameWrite WriteCapturedFrame(const QString& path, const CapturedFrameImage& frame)
{
    const char* coder = CapturedFrameCoder(QFileInfo(path).suffix().toLower());
    if (!coder)
        return CapturedFrameWrite::BadExtension;
    if (!frame.pixels || frame.width < 1 || frame.height < 1)
        return CapturedFrameWrite::PixelsRefused;
    StartCapturedFrameCoders();
    Magick::Image image;
    try {
        image.read(static_cast<size_t>(frame.width), static_cast<size_t>(frame.height),
                   frame.rgbaOrder ? "RGBA" : "BGRA", Magick::CharPixel, frame.pixels);
    } catch (const std::exception&) {
        return CapturedFrameWrite::PixelsRefused;
    }
    try {
        if (frame.bottomUp)
            image.flip();
        image.magick(coder);
        image.matte(frame.alpha);
        Magick::Blob encoded;
        image.write(&encoded);
        return WriteCapturedFrameBytes(path, encoded) ? CapturedFrameWrite::Done : CapturedFrameWrite::FileNotWritten;
    } catch (const std::exception&) {
        return CapturedFrameWrite::FileNotWritten;
    }
}

} // namespace orvia
