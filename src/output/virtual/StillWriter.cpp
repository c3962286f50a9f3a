#include "output/virtual/StillWriter.h"

#include "media/export/ExportHelpers.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orvia {

CStillWriter::CStillWriter(std::string prefix, int32_t every, int32_t limit)
    : m_prefix(std::move(prefix)), m_every(every > 1 ? every : 1), m_limit(limit)
{
}

std::string CStillWriter::PathOf(int32_t frame) const
{
    char number[16];
    std::snprintf(number, sizeof(number), "%06d", frame);
    return m_prefix + number + ".png";
}

bool CStillWriter::WriteFrame(const OutputFrame& frame)
{
    if (!m_error.isEmpty() || (m_limit > 0 && m_written >= m_limit))
        return m_error.isEmpty();
    if (m_seen++ % m_every != 0)
        return true;
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || frame.stride < frame.width * 4) {
        m_error = QStringLiteral("no picture to write");
        return false;
    }
    const bool bgra = frame.format == kFrameFormatBgra;
    Image image(frame.width, frame.height);
    for (int32_t y = 0; y < frame.height; ++y) {
        const uint8_t* source = frame.pixels + static_cast<size_t>(frame.height - 1 - y) * frame.stride;
        uint8_t* target = image.Row(y);
        std::memcpy(target, source, static_cast<size_t>(frame.width) * 4);
        // The frame is premultiplied; a still keeps straight colour, as RGBA.
        if (bgra)
            UnpremultiplyAndSwap(target, frame.width, 1, true);
        else
            ConvertAlpha(target, frame.width, 1, true, false, false);
    }
    std::string error;
    if (!WritePng(PathOf(frame.frame), image, &error)) {
        m_error = QString::fromStdString(error);
        return false;
    }
    ++m_written;
    return true;
}

} // namespace orvia
