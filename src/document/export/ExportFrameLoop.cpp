#include "document/export/ExportFrameLoop.h"

#include "document/export/AnimationSaver.h"
#include "document/export/ExportPixels.h"
#include "output/compositor/FrameBufferContexts.h"
#include "output/compositor/OutputFrameCapture.h"
#include "output/compositor/RenderOutputItems.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/ports/EventTimelineRole.h"

#include <cstring>

namespace orvia {

namespace {

// The number the export's off-screen context goes by in the log.
constexpr int32_t kExportLoopContextNumber = 99;
// The field selectors: the first field drawn, the second, a whole frame.
constexpr int32_t kFirstFieldDrawn = 2;
constexpr int32_t kSecondFieldDrawn = 1;
constexpr int32_t kWholeFrame = 0;
// The frame-buffer event of a written frame.
constexpr int32_t kFrameWrittenEvent = 5;

// The pauses and loops of the message's events do not hold an export: the
// buffer's message says they are passed over.
void CheckLoopsAndPauses(CSceneGraph& scene, CFrameBuffer& buffer, int32_t first, int32_t last)
{
    for (CNode* node = scene.GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene.GetNextNodeInTransform(node, nullptr)) {
        auto* events = dynamic_cast<IEventTimelineRole*>(node->GetPrimitive());
        if (!events)
            continue;
        if (node->FindNextPause(first, 1) >= 0 || node->FindNextPause(first, 2) >= 0) {
            buffer.SetErrorMessage(QStringLiteral("Removing PAUSE from save"));
            return;
        }
        for (int32_t frame = first; frame <= last; ++frame) {
            if (events->GetLoopAt(frame)) {
                buffer.SetErrorMessage(QStringLiteral("Removing LOOP from save"));
                break;
            }
        }
    }
}

} // namespace

CExportFrameLoop::CExportFrameLoop(CSceneGraph& scene, CFrameBuffer& buffer, const ExportHost& host,
                                   const AnimationSaveParams& request)
    : m_scene(scene), m_buffer(buffer), m_host(host), m_request(request)
{
}

CExportFrameLoop::~CExportFrameLoop()
{
    if (m_capture)
        m_capture->Destroy();
    if (m_contexts)
        m_contexts->ReleaseCurrent();
}

bool CExportFrameLoop::Begin(QString* error)
{
    // The request's canvas size; the buffer's own without one.
    m_width = m_request.canvasWidth > 0 ? m_request.canvasWidth : m_buffer.GetWidth();
    m_height = m_request.canvasHeight > 0 ? m_request.canvasHeight : m_buffer.GetHeight();
    CS raster;
    m_buffer.GetCS(&raster);
    raster.SetWidth(m_width);
    raster.SetHeight(m_height);
    m_contexts = std::make_unique<CFrameBufferContexts>(kExportLoopContextNumber);
    if (!m_contexts->SizeContextFromCS(raster, true)) {
        *error = QStringLiteral("No off-screen context of %1 x %2").arg(m_width).arg(m_height);
        return false;
    }
    m_capture = std::make_unique<COutputFrameCapture>();
    if (!m_capture->Create(m_width, m_height, 0, GL_RGBA)) {
        *error = QStringLiteral("No off-screen target of %1 x %2").arg(m_width).arg(m_height);
        return false;
    }
    m_first.assign(FrameBytes(), 0);
    m_second.assign(FrameBytes(), 0);
    const bool part = m_request.outputWidth > 0 && m_request.outputHeight > 0
                      && (m_request.outputWidth != m_width || m_request.outputHeight != m_height);
    m_crop = m_cropsToOutput && part;
    if (m_crop) {
        if (m_request.outputX < 0 || m_request.outputY < 0 || m_request.outputX + m_request.outputWidth > m_width
            || m_request.outputY + m_request.outputHeight > m_height) {
            *error = QStringLiteral("The %1 x %2 rectangle at %3, %4 is not inside the %5 x %6 canvas")
                         .arg(m_request.outputWidth)
                         .arg(m_request.outputHeight)
                         .arg(m_request.outputX)
                         .arg(m_request.outputY)
                         .arg(m_width)
                         .arg(m_height);
            return false;
        }
        m_output.assign(static_cast<size_t>(m_request.outputWidth) * static_cast<size_t>(m_request.outputHeight) * 4, 0);
    }
    return true;
}

// The output rectangle of the drawn frame, bottom row first like the frame.
void CExportFrameLoop::CropToOutput()
{
    const size_t canvasRow = static_cast<size_t>(m_width) * 4;
    const size_t outputRow = static_cast<size_t>(m_request.outputWidth) * 4;
    const uint8_t* from = m_frame + static_cast<size_t>(m_request.outputY) * canvasRow
                          + static_cast<size_t>(m_request.outputX) * 4;
    for (int32_t row = 0; row < m_request.outputHeight; ++row, from += canvasRow)
        std::memcpy(m_output.data() + static_cast<size_t>(row) * outputRow, from, outputRow);
    m_frame = m_output.data();
}

// Draws one frame (one field of it) and reads it into `into`; with no
// `into` the frame is drawn and not read (the pre-roll).
bool CExportFrameLoop::Draw(int32_t frame, int32_t field, uint8_t* into)
{
    if (!m_capture->BeginFrame())
        return false;
    m_buffer.SetTransportMode(field);
    PrepareOutputPass(m_buffer, m_scene, frame, field, m_width, m_height);
    m_scene.BindFrameBuffer(&m_buffer);
    m_scene.Render(-1, frame, field, 0, false);
    m_scene.BindFrameBuffer(nullptr);
    if (!into)
        return true;
    return m_capture->EndFrameInto(into, FrameBytes());
}

bool CExportFrameLoop::ReadFrame(int32_t frame, bool split)
{
    if (!split) {
        m_frame = m_first.data();
        return Draw(frame, kWholeFrame, m_first.data());
    }
    if (!Draw(frame, kFirstFieldDrawn, m_first.data()) || !Draw(frame, kSecondFieldDrawn, m_second.data()))
        return false;
    const bool swap = m_request.Has(AnimationSaveParams::kStandard625) != m_request.Has(AnimationSaveParams::kInvertFields);
    if (swap) {
        CopyField(m_second.data(), m_first.data(), m_width, m_height, true);
        m_frame = m_first.data();
    } else {
        CopyField(m_first.data(), m_second.data(), m_width, m_height, true);
        m_frame = m_second.data();
    }
    return true;
}

bool CExportFrameLoop::Run(const QString& statusFormat, FieldFrames fields, const FrameWriter& write)
{
    const int32_t start = m_request.startFrame;
    const int32_t end = m_request.endFrame;
    const bool multiFrame = end > start;
    CheckLoopsAndPauses(m_scene, m_buffer, start, end);
    m_transform = m_scene.GetActiveTransformName();
    // Events that fire once per render to a file fire again in this one.
    m_scene.ResetKind8PlaybackEvents();
    if (multiFrame) {
        for (int32_t frame = 0; frame < start; ++frame) {
            m_buffer.SetCueFrame(frame);
            if (!Draw(frame, kWholeFrame, nullptr)) {
                m_readFailed = true;
                Restore();
                return false;
            }
        }
    }
    const bool interlaced = m_request.Has(AnimationSaveParams::kFieldRender) && m_buffer.IsInterlaced();
    QString seen = m_transform;
    bool ok = true;
    for (int32_t f = start; ok && f <= end; ++f) {
        int32_t drawn = f;
        if (multiFrame && f != start) {
            const QString now = m_scene.GetActiveTransformName();
            drawn = now == seen ? m_buffer.GetCueFrame() + 1 : 0;
            seen = now;
        }
        m_buffer.SetCueFrame(drawn);
        if (m_request.Controls(AnimationSaveParams::kInteractive) && m_host.escapeDown && m_host.escapeDown()) {
            m_cancelled = true;
            ok = false;
            break;
        }
        if (m_host.status)
            m_host.status(statusFormat.arg(f));
        const bool split = interlaced && (fields == FieldFrames::All || (f > start && f < end));
        if (!ReadFrame(drawn, split)) {
            m_readFailed = true;
            ok = false;
            break;
        }
        if (m_crop)
            CropToOutput();
        ok = write(f, m_frame);
        if (ok && m_reportWritten)
            m_buffer.FireFrameEventAll(f, kFrameWrittenEvent);
    }
    Restore();
    return ok;
}

void CExportFrameLoop::Restore()
{
    m_buffer.SetTransportMode(kWholeFrame);
    if (m_request.endFrame > m_request.startFrame) {
        if (!m_transform.isEmpty() && m_scene.GetActiveTransformName() != m_transform)
            m_scene.ActivateTransform(m_transform, CSceneGraph::kActivateNow);
        m_buffer.SetCueFrame(0);
    }
}

} // namespace orvia
