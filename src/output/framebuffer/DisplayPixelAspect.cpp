#include "output/framebuffer/DisplayPixelAspect.h"

#include "gl/CS.h"
#include "output/framebuffer/FrameBuffer.h"
#include "text/engine2d/elements/MyDisplayData.h"

namespace orvia {

namespace {

constexpr int32_t kImportOneToOne = 1;
constexpr double kSquarePixels = 1.0;

} // namespace

void UpdateDisplayPixelAspect(const CFrameBuffer& buffer)
{
    if (buffer.GetImportPixelAspect() == kImportOneToOne) {
        CMyDisplayData::SetPixelAspect(kSquarePixels);
        return;
    }
    CS standard;
    buffer.GetCS(&standard);
    CMyDisplayData::SetPixelAspect(standard.GetPixelAspect());
}

} // namespace orvia
