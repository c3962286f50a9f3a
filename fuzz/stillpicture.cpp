// Fuzz target: a still-store picture file (".vpb", docs/formats/vpb.md) as
// the still store's import and thumbnails read it.
//
// Checked besides crashes and over-reads:
// - a picture read has a size in range and exactly width x height x 4 bytes;
// - a refused picture leaves no pixels and gives a reason.

#include "FuzzSupport.h"

#include "devices/stillstore/StillPicture.h"

#include <cstdint>
#include <string>
#include <string_view>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace ss = orvia::stillstore;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ss::StillPicture picture;
    std::string error;
    if (!ss::ReadStillPicture(bytes, &picture, &error)) {
        if (!picture.rgba.empty() || error.empty())
            Fail("a refused picture left %zu bytes, reason \"%s\"", picture.rgba.size(), error.c_str());
        return 0;
    }
    if (picture.width < 1 || picture.height < 1 || picture.width > 65535 || picture.height > 65535 ||
        picture.rgba.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4)
        Fail("a picture read as %d x %d with %zu bytes", picture.width, picture.height, picture.rgba.size());
    return 0;
}
