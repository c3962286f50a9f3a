// CFrameBuffer: the default cut effects prepared from pictures, for the
// back-ends that supply them (the outgoing effect gets what the output
// shows, the incoming one the picture that comes).

#include "output/framebuffer/FrameBuffer.h"

#include "output/ports/OutputCutEffect.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvia {

namespace {

constexpr int32_t kPictureEffectDefaultLength = 15;
constexpr int32_t kPictureEffectLongest = 1000;
// The standard view projection the extent is measured in (45 degrees,
// aspect 1, the picture plane 2 units away).
constexpr double kPictureFieldOfView = 45.0;
constexpr double kPicturePlaneDistance = 2.0;
constexpr double kPicturePi = 3.14159265358979323846;

int32_t PictureEffectFrames(const IOutputCutEffect* effect)
{
    if (!effect)
        return 0;
    return std::abs(effect->GetLength()) < kPictureEffectLongest ? effect->GetLength() : kPictureEffectDefaultLength;
}

} // namespace

int32_t CFrameBuffer::SetupEffectFromPicture(int32_t width, int32_t height, uint32_t format, const uint8_t* picture)
{
    CLogger& log = CLogger::Instance();
    if (log.IsEnabled())
        log.Log(1, "Default Effect", "SetupEffect %d x %d %p", width, height, static_cast<const void*>(picture));
    IOutputCutEffect* in = GetDefaultCutEffect(false);
    IOutputCutEffect* out = GetDefaultCutEffect(true);
    if ((!in && !out) || width <= 0 || height <= 0)
        return 0;
    if (EglContext::Current())
        glViewport(0, 0, width, height);
    const double extent = 2.0 * kPicturePlaneDistance * std::tan(kPictureFieldOfView * kPicturePi / 360.0);
    if (out) {
        std::vector<uint8_t> current;
        if (GetOutputPicture(&current, width, height, format)) {
            out->SetPicture(current.data(), width, height, format);
            out->SetExtent(extent, extent);
            out->AnimatePercent(0, 100, PictureEffectFrames(out));
        }
    }
    SetTransportMode(0);
    if (in) {
        std::vector<uint8_t> rendered;
        const uint8_t* incoming = picture;
        if (!incoming) {
            rendered.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
            if (RenderFrame(width, height, rendered.data(), format, nullptr, nullptr, nullptr, false))
                incoming = rendered.data();
        }
        if (incoming) {
            in->SetPicture(incoming, width, height, format);
            in->SetExtent(extent, extent);
            in->AnimatePercent(100, 0, PictureEffectFrames(in));
        }
    }
    if (EglContext::Current()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
    }
    const int32_t length = std::max(PictureEffectFrames(in), PictureEffectFrames(out));
    if (log.IsEnabled())
        log.Log(1, "Default Effect", "SetupEffect EXITFN %d frames", length);
    return length;
}

} // namespace orvia
