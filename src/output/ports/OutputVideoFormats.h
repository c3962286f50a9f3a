#pragma once

// IOutputVideoFormats: the video formats of the outputs as the main frame
// keeps them in the profile. A new message made for a frame buffer first
// has the buffer's table of video resolutions loaded, so that the picture
// it takes (CFrameBuffer::GetCS) is the one configured for the buffer. The
// main frame's video-format support implements it and installs it as a
// service; without one the buffers keep the pictures they have.
// User-interface thread.
//
// Implemented by: mainframe/MainFrameVideoFormats.cpp (CMainFrame), installed at start-up

#include <cstdint>

namespace orvia {

class IFrameBufferManager;

class IOutputVideoFormats
{
public:
    virtual ~IOutputVideoFormats() = default;
    // Loads the video resolution table of the buffer at `bufferIndex` (its
    // number less one) of `manager`.
    virtual void LoadVideoFormats(int32_t bufferIndex, IFrameBufferManager& manager) = 0;
};

} // namespace orvia
