#pragma once

// IStreamingTextureSource: a streaming video source whose current picture a
// surface of a scene can show as its texture. The media subsystem makes the
// sources and registers each with the frame buffers that show it
// (CFrameBuffer::GetTextureSources); it removes a source before destroying
// it. Asked on the thread that draws or edits a scene of the output.
//
// Implemented by: the media subsystem, not built yet

#include "scene/ports/OutputTextureSources.h"

#include <QString>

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
};

} // namespace orvia
