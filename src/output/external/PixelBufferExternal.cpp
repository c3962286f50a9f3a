#include "output/external/PixelBufferExternal.h"

#include "output/external/AudioBuffer.h"

namespace orvia {

namespace {

CPixelBufferExternal& FrameOf(OrviaDevPixelBuffer* self)
{
    struct ViewRecord
    {
        OrviaDevPixelBuffer c;
        CPixelBufferExternal* owner;
    };
    return *reinterpret_cast<ViewRecord*>(self)->owner;
}

const OrviaDevPixelBufferFns kPixelViewFns = {
    [](OrviaDevPixelBuffer*) {},
    [](OrviaDevPixelBuffer* s) { return FrameOf(s).GetPixels(); },
    [](OrviaDevPixelBuffer* s, uint32_t flags) { FrameOf(s).AddFlags(flags); },
    [](OrviaDevPixelBuffer* s) { return FrameOf(s).TakeFlags(); },
    [](OrviaDevPixelBuffer* s) { return FrameOf(s).GetTexture(); },
    [](OrviaDevPixelBuffer* s) -> OrviaDevAudioBuffer* {
        AudioBuffer<short>* audio = FrameOf(s).GetAudioBuffer();
        return audio ? audio->DeviceView() : nullptr;
    },
    [](OrviaDevPixelBuffer* s, OrviaDevPixelFormat* format) {
        if (!format)
            return;
        const CPixelBufferExternal::Format& f = FrameOf(s).GetFormat();
        *format = OrviaDevPixelFormat{f.width, f.pitch, f.height, f.size, f.format};
    },
    [](OrviaDevPixelBuffer* s) { return FrameOf(s).GetFrameTag(); },
};

} // namespace

CPixelBufferExternal::CPixelBufferExternal() : m_view{{&kPixelViewFns}, this} {}

CPixelBufferExternal::~CPixelBufferExternal() = default;

int32_t CPixelBufferExternal::SetFormat(uint32_t width, uint32_t height, uint32_t format)
{
    const uint64_t pitch = static_cast<uint64_t>(width) * kBytesPerPixel;
    if (pitch * height > GetSize())
        return ORVIA_DEV_E_FAIL;
    m_format = Format{width, static_cast<uint32_t>(pitch), height, static_cast<uint32_t>(pitch * height), format};
    return ORVIA_DEV_S_OK;
}

} // namespace orvia
