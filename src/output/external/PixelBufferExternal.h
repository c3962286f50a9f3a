#pragma once

// CPixelBufferExternal: one frame as a device library receives it: a pixel
// buffer of a ring (its slot's storage: own memory, a pixel-buffer object
// or a frame of the output's shared frames) with the frame's flags, its
// format record, its texture name (texture output) and its audio buffer
// (not owned). DeviceView is the frame as the device sees it
// (OrviaDevPixelBuffer). Whoever holds the slot owns the buffer; the device
// may use it only while the call that handed it runs.

#include "media/ipc/PixelBuffer.h"
#include "output/external/abi/OrviaDeviceLibrary.h"

#include <atomic>
#include <cstdint>

namespace orvia {

class IAudioBuffer;
template <class Sample>
class AudioBuffer;

class CPixelBufferExternal : public CPixelBuffer
{
public:
    static constexpr uint32_t kBgraFormat = 0x80E1; // GL_BGRA (not a command id)
    static constexpr uint32_t kBytesPerPixel = 4;
    // The frame number that ends a play.
    static constexpr int32_t kEndMarker = 0x7FFFFFFF;

    struct Format
    {
        uint32_t width = 0;
        uint32_t pitch = 0;
        uint32_t height = 0;
        uint32_t size = 0;
        uint32_t format = 0;
    };

    CPixelBufferExternal();
    ~CPixelBufferExternal() override;

    // E_FAIL when width x 4 x height exceeds the buffer; else the record
    // (pitch width x 4, size pitch x height).
    int32_t SetFormat(uint32_t width, uint32_t height, uint32_t format);
    const Format& GetFormat() const { return m_format; }

    uint8_t* GetPixels() const { return GetMemory(); }
    void AddFlags(uint32_t flags) { m_flags.fetch_or(flags); }
    uint32_t TakeFlags() { return m_flags.exchange(0); }
    uint32_t GetTexture() const { return m_texture; }
    void SetTexture(uint32_t name) { m_texture = name; }
    AudioBuffer<short>* GetAudioBuffer() const { return m_audio; }
    void SetAudioBuffer(AudioBuffer<short>* buffer) { m_audio = buffer; }

    OrviaDevPixelBuffer* DeviceView() { return &m_view.c; }

private:
    struct View
    {
        OrviaDevPixelBuffer c;
        CPixelBufferExternal* owner;
    };

    std::atomic<uint32_t> m_flags{0};
    Format m_format;
    uint32_t m_texture = 0;
    AudioBuffer<short>* m_audio = nullptr;
    View m_view;
};

} // namespace orvia
