#include "output/compositor/YuvaTranscode.h"

#include "platform/egl/GLHeaders.h"

#include <algorithm>
#include <cmath>

namespace orvia {

namespace {

constexpr int32_t kStandardDefinitionLines = 576;

struct LumaWeights
{
    double red;
    double blue;
};

constexpr LumaWeights kBt709{0.2126, 0.0722};
constexpr LumaWeights kBt601{0.299, 0.114};

uint8_t ToByte(double value, double low, double high)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, low, high)));
}

} // namespace

CYuvaTranscode::Yuva CYuvaTranscode::Convert(uint8_t r, uint8_t g, uint8_t b, uint8_t a, int32_t height)
{
    const LumaWeights w = height > kStandardDefinitionLines ? kBt709 : kBt601;
    const double red = r / 255.0;
    const double green = g / 255.0;
    const double blue = b / 255.0;
    const double luma = w.red * red + (1.0 - w.red - w.blue) * green + w.blue * blue;
    const double cb = (blue - luma) / (2.0 * (1.0 - w.blue));
    const double cr = (red - luma) / (2.0 * (1.0 - w.red));
    Yuva out;
    out.y = ToByte(16.0 + 219.0 * luma, 16.0, 235.0);
    out.cb = ToByte(128.0 + 224.0 * cb, 16.0, 240.0);
    out.cr = ToByte(128.0 + 224.0 * cr, 16.0, 240.0);
    out.a = a;
    return out;
}

CYuvaTranscode& CYuvaTranscode::ForThread()
{
    thread_local CYuvaTranscode transcode;
    return transcode;
}

bool CYuvaTranscode::TranscodeTarget(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) {
        return false;
    }
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (m_pixels.size() < bytes) {
        m_pixels.resize(bytes);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
    for (size_t i = 0; i < bytes; i += 4) {
        const Yuva yuva = Convert(m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3], height);
        m_pixels[i] = yuva.y;
        m_pixels[i + 1] = yuva.cb;
        m_pixels[i + 2] = yuva.cr;
        m_pixels[i + 3] = yuva.a;
    }
    // Written back unchanged by the drawing state: no test, no blend, the
    // raster at the origin in a pixel projection.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_PIXEL_MODE_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2i(0, 0);
    glPixelZoom(1.0f, 1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    return true;
}

} // namespace orvia
