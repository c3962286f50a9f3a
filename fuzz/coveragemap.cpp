// Fuzz target: the glyph coverage maps of the font sample surface
// (CCoverageMapReader through CSampleDIB::DrawCoverage and
// CSampleDIB::DrawCoverageWithEdge).
//
// Input:
//   byte     surface width (1 to 64) and byte height (1 to 64)
//   2 bytes  x and y of the glyph, signed bytes
//   byte     transparency (% 101)
//   2 bytes  length L of the face map (little-endian)
//   L bytes  the face map; the rest is the edge map
// Checked besides crashes: no pixel outside the clip changes.

#include "FuzzSupport.h"

#include "gl/SampleDIB.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using orvia::fuzz::Fail;

namespace {

constexpr std::size_t kHeader = 7;
constexpr int kMaxSide = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    const int width = data[0] % kMaxSide + 1;
    const int height = data[1] % kMaxSide + 1;
    const int x = static_cast<int8_t>(data[2]);
    const int y = static_cast<int8_t>(data[3]);
    const int transparency = data[4] % 101;
    std::size_t faceLength = static_cast<std::size_t>(data[5]) | (static_cast<std::size_t>(data[6]) << 8);
    const uint8_t* face = data + kHeader;
    const std::size_t rest = size - kHeader;
    faceLength = faceLength > rest ? rest : faceLength;
    const uint8_t* edge = face + faceLength;
    const std::size_t edgeLength = rest - faceLength;

    const orvia::SampleClip clip{1, 1, width - 1, height - 1};
    orvia::SampleLayer faceLayer{face, faceLength, 0x00FFFFFF, transparency, {}};
    orvia::SampleLayer edgeLayer{edge, edgeLength, 0x000000FF, transparency, {}};
    const std::vector<uint32_t> source(static_cast<std::size_t>(width) * 2, 0x00123456);
    edgeLayer.source = orvia::SampleColorSource{source.data(), source.size(), width};

    orvia::CSampleDIB surface(width, height);
    surface.DrawCoverage(faceLayer, x, y, clip);
    surface.DrawCoverage(edgeLayer, x, y, clip);
    surface.DrawCoverageWithEdge(faceLayer, edgeLayer, height, x, y, clip);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const bool inside = column >= clip.left && column < clip.right && row >= clip.top && row < clip.bottom;
            if (!inside && surface.Pixel(column, row) != 0)
                Fail("a pixel outside the clip changed");
        }
    }
    return 0;
}
