// Fuzz target: a stored browser thumbnail (the bytes of a BMP file from a
// database row): ThumbnailBytesToImage on any bytes. Bytes that are no BMP
// file are refused and leave the picture alone; a picture that reads is
// not null, and stored again it fits the column or is refused.

#include "FuzzSupport.h"

#include "assetdb/Thumbnails.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A thumbnail column holds at most this much.
    if (size > static_cast<size_t>(orvia::assetdb::kThumbnailBytesLimit))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QImage image(1, 1, QImage::Format_RGB32);
    if (!orvia::assetdb::ThumbnailBytesToImage(bytes, &image)) {
        if (image.size() != QSize(1, 1))
            orvia::fuzz::Fail("refused bytes changed the picture");
        return 0;
    }
    if (image.isNull())
        orvia::fuzz::Fail("a read thumbnail is null");
    QByteArray stored("kept");
    if (orvia::assetdb::ThumbnailBytesFromImage(image, &stored)) {
        if (stored.size() > orvia::assetdb::kThumbnailBytesLimit || !stored.startsWith("BM"))
            orvia::fuzz::Fail("a stored thumbnail of %lld bytes", static_cast<long long>(stored.size()));
    } else if (stored != "kept") {
        orvia::fuzz::Fail("a refused thumbnail changed the stored bytes");
    }
    return 0;
}
