#pragma once

// The state of CFrameBufferExternal; included only by its own folder.

#include "output/external/ExternalFrameAudio.h"
#include "output/external/StreamingVideoTextureSource.h"
#include "output/external/framebuffer/FrameBufferExternal.h"
#include "output/external/pipeline/FrameBufferExternalPipeline.h"
#include "output/playout/OwnPlayContext.h"

#include <atomic>
#include <memory>
#include <vector>

namespace orvia {

struct CFrameBufferExternal::Data
{
    explicit Data(CExternalLibrarySet& set) : libraries(set) {}

    CExternalLibrarySet& libraries;
    std::atomic<bool> downstream{false};
    // Made on first need, deleted by Close; playout and user-interface
    // threads reach it only while the buffer is open.
    std::unique_ptr<CFrameBufferExternalPipeline> pipeline;
    // The device's own capture streams, registered with the buffer's sources.
    std::vector<std::unique_ptr<CStreamingVideoTextureSource>> captureSources;
    QString associatedPlugin;
    std::atomic<int32_t> appliedStandard{-1};
    std::atomic<int32_t> preroll{1};
    std::atomic<uint32_t> pendingFlags{0};
    std::atomic<bool> drawingItems{false};
    std::atomic<bool> devicePlay{false}; // the pipeline carries this play's frames
    std::atomic<bool> bufferObjects{false}; // its render buffers are pixel-pack buffer objects
    // The output's own context a play draws in (made on the first play, at
    // the picture's size; current on the playout thread while a play runs).
    COwnPlayContext playContext{"external output"};
    std::atomic<bool> inputsAttached{false};
    // The sound of the movies and audio clips the buffer plays, frame by frame.
    CExternalFrameAudio frameAudio;
};

} // namespace orvia
