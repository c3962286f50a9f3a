#include "ImagePrimitiveSupport.h"

#include "objects2d/Objects2dLog.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"

namespace orvia::test {

ImageLogLines::ImageLogLines()
{
    SetObjects2dLogSink([this](int32_t level, const std::string& channel, const std::string& line) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.emplace_back(level, channel, line);
    });
}

ImageLogLines::~ImageLogLines()
{
    SetObjects2dLogSink(nullptr);
}

std::vector<std::tuple<int, std::string, std::string>> ImageLogLines::Lines() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

std::string WritePng(const std::string& path, int width, int height, uint32_t rgba)
{
    Image image(width, height);
    image.Fill(rgba);
    orvia::WritePng(path, image);
    return path;
}

} // namespace orvia::test
