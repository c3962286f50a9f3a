#include "document/export/AnimationExporter.h"

#include "media/export/ExportHelpers.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/compositor/FrameBufferContexts.h"
#include "output/compositor/OutputFrameCapture.h"
#include "output/compositor/RenderOutputItems.h"
#include "output/virtual/OutputFrameSink.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"


#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace orvia {

namespace {

// The number the export's off-screen context goes by in the log.
constexpr int32_t kExportContextNumber = 99;

// Keeps the one frame it is given as a picture: rows top-down, straight
// RGBA (the read-back is premultiplied BGRA, bottom row first).
class CImageSink : public IOutputFrameSink
{
public:
    bool WriteFrame(const OutputFrame& frame) override
    {
        Image picture(frame.width, frame.height);
        for (int32_t y = 0; y < frame.height; ++y) {
            const uint8_t* source = frame.pixels + static_cast<size_t>(frame.height - 1 - y) * frame.stride;
            uint8_t* target = picture.Row(y);
            std::memcpy(target, source, static_cast<size_t>(frame.width) * 4);
            UnpremultiplyAndSwap(target, frame.width, 1, true);
        }
        image = std::move(picture);
        return true;
    }
    bool Finish() override { return true; }
    QString LastError() const override { return {}; }
    Image image;
};

} // namespace

CAnimationExporter::CAnimationExporter(CSceneGraph& scene, CFrameBuffer& buffer) : m_scene(scene), m_buffer(buffer)
{
}

bool CAnimationExporter::Fail(const QString& text)
{
    m_error = text;
    CLogger::Instance().Log(7, "Main", "Export failed: %s", text.toUtf8().constData());
    return false;
}

bool CAnimationExporter::DrawFrame(COutputFrameCapture& capture, int32_t frame)
{
    if (!capture.BeginFrame())
        return Fail(QStringLiteral("The export target cannot be drawn into"));
    PrepareOutputPass(m_buffer, m_scene, frame, 0, m_width, m_height);
    m_scene.BindFrameBuffer(&m_buffer);
    m_scene.Render(-1, frame, 0, 0, false);
    m_scene.BindFrameBuffer(nullptr);
    if (!capture.EndFrame(frame))
        return Fail(QStringLiteral("Frame %1 could not be read back").arg(frame));
    return true;
}

// Hands every frame the capture has read back to the sink.
bool CAnimationExporter::Deliver(COutputFrameCapture& capture, IOutputFrameSink& sink, bool flush)
{
    std::vector<uint8_t> pixels(capture.FrameBytes());
    while (capture.HasCompleted(flush)) {
        OutputFrame frame;
        frame.frame = capture.TakeCompleted(pixels.data(), pixels.size());
        if (frame.frame < 0)
            return Fail(QStringLiteral("A frame could not be read back"));
        frame.pixels = pixels.data();
        frame.width = m_width;
        frame.height = m_height;
        frame.stride = m_width * 4;
        frame.format = GL_BGRA;
        if (!sink.WriteFrame(frame))
            return Fail(sink.LastError());
        ++m_written;
    }
    return true;
}

// A scene draws only with its output; a message not yet on any output
// borrows the buffer while it is drawn, when the text windows' host holds
// the buffer's text view (else its text windows had no layout).
bool CAnimationExporter::BorrowOutput(bool* borrowed)
{
    *borrowed = false;
    if (m_scene.GetDefaultFrameBuffer())
        return true;
    if (!m_buffer.HasTextWindowView())
        return Fail(QStringLiteral("The message has no output to be drawn on"));
    m_scene.SetDefaultFrameBuffer(&m_buffer);
    *borrowed = true;
    return true;
}

bool CAnimationExporter::RenderStill(int32_t frame, Image* image)
{
    m_error.clear();
    m_written = 0;
    m_width = m_buffer.GetWidth();
    m_height = m_buffer.GetHeight();
    if (!image || m_width < 1 || m_height < 1)
        return Fail(QStringLiteral("The frame buffer has no picture size"));
    bool borrowed = false;
    if (!BorrowOutput(&borrowed))
        return false;
    CImageSink sink;
    const bool ok = DrawInto(sink, std::max(frame, 0), std::max(frame, 0)) && !sink.image.IsEmpty();
    if (borrowed)
        m_scene.SetDefaultFrameBuffer(nullptr);
    if (!ok)
        return m_error.isEmpty() ? Fail(QStringLiteral("Frame %1 could not be drawn").arg(frame)) : false;
    *image = std::move(sink.image);
    return true;
}

bool CAnimationExporter::DrawInto(IOutputFrameSink& sink, int32_t first, int32_t last)
{
    CS raster;
    m_buffer.GetCS(&raster);
    raster.SetWidth(m_width);
    raster.SetHeight(m_height);
    CFrameBufferContexts contexts(kExportContextNumber);
    if (!contexts.SizeContextFromCS(raster, true))
        return Fail(QStringLiteral("No off-screen context of %1 x %2").arg(m_width).arg(m_height));
    COutputFrameCapture capture;
    bool ok = capture.Create(m_width, m_height, 0, GL_BGRA);
    if (!ok)
        Fail(QStringLiteral("No off-screen target of %1 x %2").arg(m_width).arg(m_height));
    for (int32_t frame = first; ok && frame <= last; ++frame)
        ok = DrawFrame(capture, frame) && Deliver(capture, sink, false);
    ok = ok && Deliver(capture, sink, true);
    capture.Destroy();
    contexts.ReleaseCurrent();
    return ok;
}

} // namespace orvia
