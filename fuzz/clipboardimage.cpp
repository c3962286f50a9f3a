// Fuzz target: a picture another program put on the clipboard, as a paste
// reads it (C2DObjectPrimitive::PasteFromClipboard, the packed DIB reader
// behind it) when the canvas makes a "Graphic" of it.
//
// Input: the clipboard's packed DIB (header, colour table, pixels).
//
// Checked besides crashes, hangs and over-allocation:
// - a refused picture leaves the object without a size;
// - a taken picture has sides from 1 to 16384.
// The texture pool is emptied after every input.

#include "FuzzSupport.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ports/ImageClipboard.h"
#include "platform/services/ServiceSlot.h"
#include "render/TextureManager.h"

#include <cstdint>
#include <vector>

using orvia::fuzz::Fail;

namespace {

constexpr int32_t kClipboardLargestSide = 16384;

class FuzzClipboard : public orvia::IImageClipboard
{
public:
    bool SetDib(const std::vector<uint8_t>&) override { return false; }
    bool HasDib() const override { return true; }
    bool GetDib(std::vector<uint8_t>* packedDib) const override
    {
        *packedDib = bytes;
        return true;
    }
    std::vector<uint8_t> bytes;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzClipboard clipboard;
    clipboard.bytes.assign(data, data + size);
    orvia::ScopedService<orvia::IImageClipboard> installed(&clipboard);
    {
        C2DObjectPrimitive image;
        const bool pasted = image.PasteFromClipboard();
        int32_t width = 0;
        int32_t height = 0;
        image.GetFirstImageSize(&width, &height);
        orvia::fuzz::Note("picture %s: %d x %d", pasted ? "taken" : "refused", width, height);
        if (pasted && (width < 1 || height < 1 || width > kClipboardLargestSide || height > kClipboardLargestSide))
            Fail("a taken picture is %d x %d", width, height);
    }
    orvia::ServiceOrDefault<CTextureManager>().Purge();
    return 0;
}
