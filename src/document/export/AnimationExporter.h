#pragma once

// CAnimationExporter: one frame of a message drawn off screen the way an
// output draws its messages (the frame buffer's pass set-up and its scene
// render, over transparent black, so the picture keeps its key), as the
// browser's thumbnail of a message. The frame buffer gives the picture size
// and is the output the scene answers to while it is drawn; a scene not yet
// on any output is drawn on the buffer only while the text windows' host
// holds the buffer's text view. Runs on the user-interface thread: it makes
// its own off-screen context current and releases it at the end (the caller
// makes its own context current again). The export of frame ranges to files
// is the export engine's (AnimationSaver.h).

#include "platform/egl/Image.h"

#include <QString>

#include <cstdint>

class CSceneGraph;

namespace orvia {

class CFrameBuffer;
class COutputFrameCapture;
class IOutputFrameSink;

class CAnimationExporter
{
public:
    CAnimationExporter(CSceneGraph& scene, CFrameBuffer& buffer);

    // One frame as a picture (rows top-down, straight RGBA with its key), as
    // the browser's thumbnail of a message; false with LastError.
    bool RenderStill(int32_t frame, Image* image);
    const QString& LastError() const { return m_error; }
    int32_t GetWrittenCount() const { return m_written; }

private:
    bool Fail(const QString& text);
    // Lends the scene the buffer as its output while it has none (see above).
    bool BorrowOutput(bool* borrowed);
    // Draws frames `first` to `last` into the sink.
    bool DrawInto(IOutputFrameSink& sink, int32_t first, int32_t last);
    bool DrawFrame(COutputFrameCapture& capture, int32_t frame);
    bool Deliver(COutputFrameCapture& capture, IOutputFrameSink& sink, bool flush);

    CSceneGraph& m_scene;
    CFrameBuffer& m_buffer;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_written = 0;
    QString m_error;
};

} // namespace orvia
