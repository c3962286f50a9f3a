#pragma once

// IImageClipboard: the clipboard as the 2D image uses it: a packed DIB
// (CF_DIB: the 40-byte bitmap header, then the rows) put on it or taken from
// it. The application layer implements it over the system clipboard
// (QClipboard) and installs it as the IImageClipboard service; without one
// nothing is copied or pasted.

#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <vector>

namespace orvia {

class IImageClipboard
{
public:
    virtual ~IImageClipboard() = default;

    // Puts the packed DIB on the clipboard; false when it cannot be opened.
    virtual bool SetDib(const std::vector<uint8_t>& packedDib) = 0;
    // Whether the clipboard offers a DIB, and its bytes.
    virtual bool HasDib() const = 0;
    virtual bool GetDib(std::vector<uint8_t>* packedDib) const = 0;
    // Whether it offers a metafile picture (never pasted as an image).
    virtual bool HasMetafile() const { return false; }
};

} // namespace orvia
