#include "gl/SampleDIB.h"

#include <algorithm>

namespace orvia {

namespace {

constexpr uint32_t kColorBytes = 0x00FFFFFF;
constexpr int kMarkShift = 24;
constexpr float kPercent = 0.01f;
constexpr float kCoverageScale = 255.0f;
constexpr int32_t kOpaque = 100;

// 0x00BBGGRR as a pixel: blue, green, red bytes in memory order.
uint32_t PixelOf(uint32_t color, uint8_t mark)
{
    const uint32_t red = color & 0xFF;
    const uint32_t green = (color >> 8) & 0xFF;
    const uint32_t blue = (color >> 16) & 0xFF;
    return blue | (green << 8) | (red << 16) | (static_cast<uint32_t>(mark) << kMarkShift);
}

uint8_t Mark(uint32_t pixel)
{
    return static_cast<uint8_t>(pixel >> kMarkShift);
}

uint32_t WithMark(uint32_t pixel, uint8_t mark)
{
    return (pixel & kColorBytes) | (static_cast<uint32_t>(mark) << kMarkShift);
}

// old x (1 - alpha) + colour x alpha per colour byte, each product truncated.
uint32_t Blend(uint32_t old, uint32_t colorPixel, float alpha, uint8_t mark)
{
    uint32_t out = static_cast<uint32_t>(mark) << kMarkShift;
    for (int shift = 0; shift < kMarkShift; shift += 8) {
        const float o = static_cast<float>((old >> shift) & 0xFF);
        const float c = static_cast<float>((colorPixel >> shift) & 0xFF);
        const uint32_t v = static_cast<uint32_t>(o * (1.0f - alpha)) + static_cast<uint32_t>(c * alpha);
        out |= std::min<uint32_t>(v, 0xFF) << shift;
    }
    return out;
}

} // namespace

CSampleDIB::CSampleDIB(int32_t width, int32_t height)
    : m_width(std::max(0, width)), m_height(std::max(0, height)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0)
{
}

uint32_t CSampleDIB::Pixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

void CSampleDIB::FillRows(int32_t firstRow, int32_t rowCount, uint32_t color)
{
    if (firstRow < 0 || firstRow >= m_height || rowCount <= 0)
        return;
    const int32_t rows = std::min(rowCount, m_height - firstRow);
    const auto begin = m_pixels.begin() + static_cast<std::ptrdiff_t>(firstRow) * m_width;
    std::fill(begin, begin + static_cast<std::ptrdiff_t>(rows) * m_width, PixelOf(color, kBackgroundMark));
}

SampleClip CSampleDIB::Bounded(const SampleClip& clip) const
{
    SampleClip bounded = clip;
    bounded.left = std::max(bounded.left, 0);
    bounded.right = std::min(bounded.right, m_width);
    bounded.bottom = std::min(bounded.bottom, m_height);
    return bounded;
}

int32_t CSampleDIB::RowsAbove(int32_t y, const SampleClip& clip)
{
    const int64_t firstVisible = std::max(clip.top, 0);
    return static_cast<int32_t>(std::max<int64_t>(0, firstVisible - y));
}

bool CSampleDIB::ClipRun(const CoverageRun& run, const SampleClip& clip, int32_t* from, int32_t* to) const
{
    const int64_t start = std::max<int64_t>(run.x, clip.left);
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(run.x) + run.length, clip.right);
    if (start >= end)
        return false;
    *from = static_cast<int32_t>(start);
    *to = static_cast<int32_t>(end);
    return true;
}

uint32_t CSampleDIB::SourceColor(const SampleLayer& layer, int32_t sourceRow, int32_t column, bool* fromSource) const
{
    *fromSource = false;
    const SampleColorSource& source = layer.source;
    if (!source.pixels || column < 0 || sourceRow < 0)
        return PixelOf(layer.color, kBackgroundMark);
    const uint64_t index = static_cast<uint64_t>(sourceRow) * static_cast<uint64_t>(std::max(source.stride, 0))
                           + static_cast<uint64_t>(column);
    if (index >= source.count)
        return PixelOf(layer.color, kBackgroundMark);
    *fromSource = true;
    return source.pixels[index];
}

uint32_t CSampleDIB::CopiedPixel(uint32_t source, Marking marking)
{
    switch (marking) {
    case Marking::Face: return source | (static_cast<uint32_t>(kFaceMark) << kMarkShift);
    case Marking::EdgeUnderFace: return WithMark(source, kBackgroundMark);
    case Marking::Clear: break;
    }
    return source;
}

void CSampleDIB::DrawRuns(const std::vector<CoverageRun>& runs, const SampleLayer& layer, int32_t row,
                          int32_t sourceRow, int32_t x, const SampleClip& clip, Marking marking)
{
    const bool opaque = layer.transparency == 0;
    const uint8_t blendMark = marking == Marking::Face ? kFaceMark : kBackgroundMark;
    uint32_t* line = m_pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width);
    for (const CoverageRun& run : runs) {
        int32_t from = 0;
        int32_t to = 0;
        if (!ClipRun(run, clip, &from, &to))
            continue;
        const float alpha = static_cast<float>(kOpaque - layer.transparency) * kPercent
                            * static_cast<float>(run.coverage) / kCoverageScale;
        uint32_t lastOld = 0;
        uint32_t lastColor = 0;
        uint32_t lastResult = 0;
        bool haveLast = false;
        for (int32_t column = from; column < to; ++column) {
            uint32_t& pixel = line[column];
            if (marking == Marking::EdgeUnderFace && Mark(pixel) != kBackgroundMark)
                continue; // a face drawn earlier keeps its pixel
            bool fromSource = false;
            const uint32_t color = SourceColor(layer, sourceRow, column - x, &fromSource);
            if (run.coverage == kFullCoverage && opaque) {
                pixel = fromSource ? CopiedPixel(color, marking) : WithMark(color, blendMark);
                continue;
            }
            if (!(haveLast && pixel == lastOld && color == lastColor)) {
                lastOld = pixel;
                lastColor = color;
                lastResult = Blend(pixel, color, alpha, blendMark);
                haveLast = true;
            }
            pixel = lastResult;
        }
    }
}

void CSampleDIB::DrawCoverage(const SampleLayer& glyph, int32_t x, int32_t y, const SampleClip& clip)
{
    if (!glyph.map || m_pixels.empty())
        return;
    const SampleClip bounded = Bounded(clip);
    CCoverageMapReader reader(glyph.map, glyph.size);
    const int32_t skipped = RowsAbove(y, clip);
    for (int32_t i = 0; i < skipped; ++i) {
        if (!reader.SkipLine() || reader.Ended())
            return;
    }
    std::vector<CoverageRun> runs;
    for (int64_t row = static_cast<int64_t>(y) + skipped; row < bounded.bottom; ++row) {
        if (!reader.ReadLine(x, &runs))
            return;
        DrawRuns(runs, glyph, static_cast<int32_t>(row), static_cast<int32_t>(row - y), x, bounded, Marking::Clear);
        if (reader.Ended())
            return;
    }
}

void CSampleDIB::DrawCoverageWithEdge(const SampleLayer& face, const SampleLayer& edge, int32_t glyphHeight,
                                      int32_t x, int32_t y, const SampleClip& clip)
{
    if (!face.map || m_pixels.empty() || static_cast<int64_t>(y) + glyphHeight < clip.top)
        return;
    const SampleClip bounded = Bounded(clip);
    CCoverageMapReader faceReader(face.map, face.size);
    CCoverageMapReader edgeReader(edge.map, edge.size);
    const int32_t skipped = RowsAbove(y, clip);
    for (int32_t i = 0; i < skipped; ++i) {
        edgeReader.SkipLine();
        if (!faceReader.SkipLine() || faceReader.Ended())
            return;
    }
    std::vector<CoverageRun> faceRuns;
    std::vector<CoverageRun> edgeRuns;
    for (int64_t row = static_cast<int64_t>(y) + skipped; row < bounded.bottom; ++row) {
        const int32_t sourceRow = static_cast<int32_t>(row - y);
        if (edgeReader.ReadLine(x, &edgeRuns))
            DrawRuns(edgeRuns, edge, static_cast<int32_t>(row), sourceRow, x, bounded, Marking::EdgeUnderFace);
        if (!faceReader.ReadLine(x, &faceRuns))
            return;
        DrawRuns(faceRuns, face, static_cast<int32_t>(row), sourceRow, x, bounded, Marking::Face);
        if (faceReader.Ended())
            return;
    }
}

} // namespace orvia
