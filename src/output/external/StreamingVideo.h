#pragma once

// IStreamingVideo: one live video input of a device library, as the host
// uses it. The texture source that shows the input attaches it for its
// life, registers each drawing thread (BeginUse, EndUse) and holds one frame
// of it per rendered frame (LockFrame, UnlockFrame). Frame values are the
// stream's own (a texture name); 0 means none.

#include <cstdint>

namespace orvia {

class IStreamingVideo
{
public:
    virtual ~IStreamingVideo() = default;
    virtual int32_t Attach() = 0;
    virtual int32_t Detach() = 0;
    // `handle` is 0 on entry; a nonzero value afterwards is a file
    // descriptor that becomes readable when the stream is ready.
    virtual int32_t BeginUse(uint32_t* handle) = 0;
    virtual int32_t EndUse() = 0;
    virtual int32_t LockFrame(uint32_t* frame) = 0;
    virtual int32_t UnlockFrame(uint32_t* frame) = 0;
    virtual int32_t CheckFrame() = 0;
    virtual int32_t GetDefaultFrame(uint32_t* frame) = 0;
    // Into a buffer of 256 UTF-16 units, zero-terminated.
    virtual int32_t GetName(char16_t* text) = 0;
};

} // namespace orvia
