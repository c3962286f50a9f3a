#pragma once

// CAnimationExporter: the image and movie export of Save As. It draws frames
// of a scene off screen the way an output draws its messages (the frame
// buffer's pass set-up and its scene render, over transparent black, so the
// picture keeps its key) and hands each frame to a writer:
//
//   ".png"                          stills: one frame goes to the path itself;
//                                   a range to "<name>NNNNNN.png" beside it,
//                                   numbered by frame
//   ".mov" ".mp4" ".m4v" ".avi" ".mkv"  a movie at the frame buffer's rate
//                                   (".mov" keeps the key)
//
// The frame buffer gives the picture size and rate and is the output the
// scene answers to while it is drawn. A scene not yet on any output is drawn
// on the buffer only while the text windows' host holds the buffer's text
// view (as a message placed on the buffer would be); otherwise the export
// is refused. Runs on the user-interface thread: it
// makes its own off-screen context current there and releases it at the
// end (the caller makes its own context current again).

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
    enum class Kind { None, Stills, Movie };
    // The most frames one export writes (ten minutes at 60 frames a second).
    static constexpr int32_t kMaxFrames = 36000;

    CAnimationExporter(CSceneGraph& scene, CFrameBuffer& buffer);

    // The writer a path asks for by its extension (case-insensitive).
    static Kind KindOfPath(const QString& path);
    // Frames `first` to `last` (inclusive; -1 as the first: frame 0, as the
    // last: the scene's last frame). False with LastError when nothing or
    // not everything could be written; a movie that failed half-way is
    // removed.
    bool Export(const QString& path, int32_t first, int32_t last);
    // One frame as a picture (rows top-down, straight RGBA with its key), as
    // the browser's thumbnail of a message; false with LastError.
    bool RenderStill(int32_t frame, Image* image);
    const QString& LastError() const { return m_error; }
    // The XMP field order of a movie drawn progressive or field by field.
    static const char* FieldOrderOf(bool progressive, bool upperFirst);
    int32_t GetWrittenCount() const { return m_written; }

private:
    bool Fail(const QString& text);
    bool Write(const QString& path, Kind kind, int32_t first, int32_t last);
    // Writes the movie's field order into its XMP (see the .cpp).
    bool WriteFieldOrder(const QString& path);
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
