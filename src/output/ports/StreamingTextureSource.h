#pragma once

// IStreamingTextureSource: a streaming video source whose current picture a
// surface of a scene can show as its texture. Whoever makes a source
// registers it with the frame buffers that show it
// (CFrameBuffer::GetTextureSources) and removes it before destroying it.
// Asked on the thread that draws or edits a scene of the output.
//
// Around every rendered frame the output locks each source (LockFrame, so
// the picture stays fixed while the frame is drawn) and unlocks it after;
// around a play each drawing thread registers with it (BeginUse, EndUse).
// A source without such steps keeps the defaults.
//
// Implemented by: the live inputs of device libraries
// (src/output/external/StreamingVideoTextureSource.h)

#include "scene/ports/OutputTextureSources.h"

#include <QString>

#include <cstdint>

namespace orvia {

class IStreamingTextureSource
{
public:
    virtual ~IStreamingTextureSource() = default;
    // The name by which surfaces choose the source.
    virtual QString GetName() const = 0;
    // The texture the source shows now, with its two values.
    virtual StreamingTexture GetCurrentTexture() = 0;
    // Whether the source can give a picture now (a device that is open).
    virtual bool IsAvailable() const { return true; }
    // The name the source has when its own is not known ("Capture Stream 1").
    virtual QString GetDefaultName() const { return GetName(); }
    // The calling thread starts drawing from the source; `handle` is 0 on
    // entry, a nonzero value afterwards a descriptor that becomes readable
    // once the source is ready.
    virtual int32_t BeginUse(uint32_t* handle)
    {
        (void)handle;
        return 0;
    }
    virtual int32_t EndUse() { return 0; }
    virtual int32_t LockFrame() { return 0; }
    virtual int32_t UnlockFrame() { return 0; }
    virtual int32_t CheckFrame() { return 0; }
};

} // namespace orvia
