#pragma once

// QtImageClipboard: the image clipboard of the 2D images over the system
// clipboard (QClipboard). A copied picture goes on the clipboard three ways:
// as the packed DIB itself (our own format, read back first), as a BMP file
// ("image/bmp") and as an image that other programs take (PNG and the like,
// through Qt). A paste takes the first of those it finds and answers it as a
// packed 24-bit DIB (the 40-byte header, then rows bottom-up, blue-green-red,
// each padded to four bytes).
//
// It needs the program's QGuiApplication and works on its thread only; from
// another thread, or without one, the clipboard "cannot be opened": nothing
// is copied or pasted. Clipboard contents come from other programs, so every
// size is checked before it is used.

#include "objects2d/ports/ImageClipboard.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

class QClipboard;
class QMimeData;

namespace orvia {

class QtImageClipboard : public IImageClipboard
{
public:
    // The clipboard format of the packed DIB itself.
    static constexpr const char* kDibMimeType = "application/x-orvia-dib";
    // The largest side of a pasted picture.
    static constexpr int kMaxSide = 16384;

    bool SetDib(const std::vector<uint8_t>& packedDib) override;
    bool HasDib() const override;
    bool GetDib(std::vector<uint8_t>* packedDib) const override;

    // A packed 24- or 32-bit uncompressed DIB as an image; null when the
    // bytes are not one (too short, another depth, impossible sizes).
    static QImage DibToImage(const std::vector<uint8_t>& packedDib);
    // Adds the picture's three forms to clipboard data (beside what it holds).
    static void AddDib(QMimeData& mime, const std::vector<uint8_t>& packedDib);
    // An image as a packed 24-bit DIB; empty for a null or oversized image.
    static std::vector<uint8_t> ImageToDib(const QImage& image);

private:
    // The application's clipboard when this thread may use it, else null.
    static QClipboard* Clipboard();
};

} // namespace orvia
