#pragma once

// CExportFrameLoop: the frame stepping every export writer shares (included
// by the export engine's own files only). It draws the message off screen
// at the request's canvas size (the frame buffer's without one), first the frames before the range
// without reading them back, then each frame of the range: read back
// bottom row first as premultiplied RGBA, two fields interleaved when the
// request renders fields on an interlaced buffer, handed to the writer, and
// reported to the plug-ins as written. A transform the animation activates
// is followed from its frame 0. Escape (interactive requests) cancels.
// A request whose output rectangle is a part of the canvas (Clip to Safe
// Title) hands the writer only that part, unless the writer crops itself.

#include "document/export/AnimationSaveParams.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CSceneGraph;

namespace orvia {

class CFrameBuffer;
class CFrameBufferContexts;
class COutputFrameCapture;
struct ExportHost;

class CExportFrameLoop
{
public:
    // Fields on every frame of the range, or only strictly inside it (the
    // first and last frame of an AVI stay whole).
    enum class FieldFrames { All, InsideRange };
    using FrameWriter = std::function<bool(int32_t frame, uint8_t* rgba)>;

    CExportFrameLoop(CSceneGraph& scene, CFrameBuffer& buffer, const ExportHost& host,
                     const AnimationSaveParams& request);
    ~CExportFrameLoop();
    CExportFrameLoop(const CExportFrameLoop&) = delete;
    CExportFrameLoop& operator=(const CExportFrameLoop&) = delete;

    // The off-screen context and target; false with `error`.
    bool Begin(QString* error);
    // The pre-roll and the range; false when cancelled or a write failed.
    // `statusFormat` takes the frame number ("Saving Frame %1, ...").
    bool Run(const QString& statusFormat, FieldFrames fields, const FrameWriter& write);
    // Whether each written frame is reported to every plug-in (on by
    // default; a writer that reports its frames itself turns it off).
    void SetReportsWrittenFrames(bool on) { m_reportWritten = on; }
    // Whether the writer is handed only the request's output rectangle (on
    // by default; a writer that crops the whole canvas itself turns it off
    // before Begin).
    void SetCropsToOutput(bool on) { m_cropsToOutput = on; }
    bool Cancelled() const { return m_cancelled; }
    bool ReadFailed() const { return m_readFailed; }
    // The size of the frames the writer is handed.
    int32_t Width() const { return m_crop ? m_request.outputWidth : m_width; }
    int32_t Height() const { return m_crop ? m_request.outputHeight : m_height; }
    // The bytes of one drawn canvas frame.
    size_t FrameBytes() const { return static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4; }

private:
    bool Draw(int32_t frame, int32_t field, uint8_t* into);
    bool ReadFrame(int32_t frame, bool split);
    void CropToOutput();
    void Restore();

    CSceneGraph& m_scene;
    CFrameBuffer& m_buffer;
    const ExportHost& m_host;
    const AnimationSaveParams& m_request;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_cancelled = false;
    bool m_reportWritten = true;
    bool m_readFailed = false;
    bool m_cropsToOutput = true;
    bool m_crop = false;
    QString m_transform;
    std::unique_ptr<CFrameBufferContexts> m_contexts;
    std::unique_ptr<COutputFrameCapture> m_capture;
    std::vector<uint8_t> m_first;
    std::vector<uint8_t> m_second;
    std::vector<uint8_t> m_output;
    uint8_t* m_frame = nullptr;
};

} // namespace orvia
