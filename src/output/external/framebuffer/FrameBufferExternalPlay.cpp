// CFrameBufferExternal: the pre-roll and the pipeline's set-up, a play's
// frames handed to the pipeline (or presented as a texture), its end, and
// stills and blank frames shown at once.

#include "output/external/framebuffer/FrameBufferExternal.h"

#include "media/ipc/FastMemCopy.h"
#include "output/OutputConsumer.h"
#include "output/external/AudioBuffer.h"
#include "output/external/ExternalLibrarySet.h"
#include "output/external/FrameBufferExternalCaller.h"
#include "output/external/PixelBufferExternal.h"
#include "output/external/framebuffer/FrameBufferExternalPrivate.h"
#include "output/external/pipeline/FrameBufferExternalPipeline.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLEntries.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1 // not a command id
#endif

namespace orvia {

namespace {

// How long the end of a play waits for the device to take its last frames.
constexpr uint32_t kPlayEndWaitMs = 5000;
constexpr uint32_t kRgbaBytes = 4;

int32_t AtLeastOne(int32_t count)
{
    return std::max(count, 1);
}

// Copies a frame's rows in reverse order (last row first).
void CopyRowsReversed(uint8_t* target, const uint8_t* source, uint32_t pitch, uint32_t height)
{
    for (uint32_t row = 0; row < height; ++row)
        FastMemCopy(target + static_cast<size_t>(height - 1 - row) * pitch, source + static_cast<size_t>(row) * pitch,
                    pitch);
}

// Errors left by earlier calls, at most this many, are dropped before a
// read-back so that its own are its own.
constexpr int kStaleErrorsDropped = 8;

void DropGlErrors()
{
    for (int i = 0; i < kStaleErrorsDropped && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// Whether the calling thread's context can read frames into buffer objects.
bool ContextHasPackBuffers()
{
    const GLEntries& gl = ProcessGL();
    return EglContext::Current() && gl.GenBuffers && gl.BindBuffer && gl.BufferData && gl.MapBuffer &&
           gl.UnmapBuffer && gl.DeleteBuffers;
}

// Reads the frame drawn on the current context into `buffer`. A buffer
// object is bound (which unmaps the frame it held before), the frame goes
// into it without the call waiting for the pixels, and it is mapped for
// reading: the copy thread then reads the mapping (it stays mapped while the
// slot travels; the pack binding goes back to 0). A mapping refused twice
// drops the frame. A buffer in memory is read into directly.
bool ReadBackFrame(CPixelBufferExternal& buffer, int32_t width, int32_t height)
{
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    bool read = false;
    if (buffer.IsPBO()) {
        DropGlErrors();
        if (buffer.Bind(true)) {
            glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
            read = buffer.Map(GL_READ_ONLY) || (buffer.Bind(true) && buffer.Map(GL_READ_ONLY));
        }
        if (!read)
            DropGlErrors();
        ProcessGL().BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    } else if (buffer.GetPixels()) {
        glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, buffer.GetPixels());
        read = true;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return read;
}

} // namespace

bool CFrameBufferExternal::UsesPixelBufferObjects() const
{
    return ContextHasPackBuffers();
}

int32_t CFrameBufferExternal::GetMaxBufferDepth() const
{
    CFrameBufferExternalCaller* device = Device();
    return device ? AtLeastOne(device->GetPreloadLimit()) : 0;
}

int32_t CFrameBufferExternal::GetMinBufferDepth() const
{
    CFrameBufferExternalCaller* device = Device();
    return device ? AtLeastOne(device->GetMinimumPreroll()) : 0;
}

int32_t CFrameBufferExternal::GetPreroll() const
{
    return std::max(m_data->preroll.load(), GetMinBufferDepth());
}

bool CFrameBufferExternal::SetPreroll(int32_t count)
{
    // The device's limits; when they cross, the upper one wins.
    count = std::min(std::max(count, GetMinBufferDepth()), GetMaxBufferDepth());
    m_data->preroll = count;
    CFrameBufferExternalCaller* device = Device();
    if (!device || Failed(device->SetPreroll(count)))
        return false;
    CFrameBufferExternalPipeline& pipeline = Pipeline();
    const int32_t total = count + std::max(device->GetExtraPreroll(), 0);
    uint32_t flags = CFrameBufferExternalPipeline::kAnimatePath;
    if (device->GetFeature(ORVIA_DEV_FEATURE_TEXTURE_OUTPUT) == S_OK) {
        flags &= ~CFrameBufferExternalPipeline::kAnimatePath;
    } else {
        // The frames the device reads lie in the output's shared frames.
        CreateSharedMemory(total);
        pipeline.SetSharedMemory(GetSharedMemory());
    }
    // The render buffers are buffer objects of the context current here (the
    // play's own on the playout thread) when it has them.
    const bool ready = Succeeded(pipeline.SetupRings(flags, count, static_cast<uint32_t>(total), 0));
    m_data->bufferObjects = ready && pipeline.RendersIntoBufferObjects();
    return ready;
}

bool CFrameBufferExternal::PrepareOutputBuffers(int32_t depth)
{
    CSimulatedFrameBuffer::PrepareOutputBuffers(depth);
    // The rings' buffer objects are made on the output's own context, which
    // the play's frames are drawn and read back in (BeginOutputFrame).
    const bool madeCurrent = Device() && m_data->playContext.Begin(GetNumber(), GetWidth(), GetHeight());
    const bool ready = SetPreroll(depth);
    if (madeCurrent)
        m_data->playContext.End();
    m_data->devicePlay = ready && !TextureOutput();
    if (m_data->devicePlay && m_data->bufferObjects)
        CLogger::Instance().Log(3, "External", "FB%d reads its frames back through pixel-buffer objects", GetNumber());
    m_data->frameAudio.Begin(GetFrameRate(), static_cast<uint32_t>(std::max(GetAudioSampleRate(), 0)),
                             static_cast<uint32_t>(std::max(GetAudioChannels(), 0)));
    return ready || !Device();
}

bool CFrameBufferExternal::StartOutput(int32_t limit)
{
    CSimulatedFrameBuffer::StartOutput(limit);
    if (m_data->devicePlay && m_data->pipeline)
        m_data->pipeline->SignalStart();
    return true;
}

IOutputAudio* CFrameBufferExternal::GetAudioOutput()
{
    return m_data->devicePlay && m_data->pipeline && m_data->pipeline->HasAudioRing() ? &m_data->frameAudio : nullptr;
}

FrameStart CFrameBufferExternal::BeginOutputFrame(OutputFrameStep& step, CompositeTarget& target)
{
    const std::vector<CPlayItem*>* items = step.items;
    m_data->drawingItems = items != nullptr;
    // Drawn in the output's own context unless the play brought one.
    if (items && Device())
        m_data->playContext.Begin(GetNumber(), GetWidth(), GetHeight());
    if (items && step.frame == 0) {
        if (CFrameBufferExternalCaller* device = Device())
            device->StartSequence();
    }
    // The sound of the audio clips (a movie's extracted sound among them)
    // joins the frame's sound before the movies draw and add theirs.
    if (items && GetAudioOutput())
        PlayAudioClips(*items, m_data->frameAudio);
    return CSimulatedFrameBuffer::BeginOutputFrame(step, target);
}

void CFrameBufferExternal::PaceFrame(int32_t frame)
{
    // The device paces a play it carries.
    if (!m_data->devicePlay)
        CSimulatedFrameBuffer::PaceFrame(frame);
}

bool CFrameBufferExternal::DeliverFrame(const ::orvia::OutputFrame& frame)
{
    const bool delivered = CSimulatedFrameBuffer::DeliverFrame(frame);
    CFrameBufferExternalCaller* device = Device();
    if (!m_data->drawingItems || !device || frame.width != GetWidth() || frame.height != GetHeight())
        return delivered;
    const uint32_t width = static_cast<uint32_t>(frame.width);
    const uint32_t height = static_cast<uint32_t>(frame.height);
    if (TextureOutput()) {
        // The frame drawn on the play's context goes into the device's texture.
        uint32_t texture = 0;
        if (Succeeded(device->GetOutputTexture(&texture)) && texture != 0) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA, 0, 0, frame.width, frame.height, 0);
            CPixelBufferExternal presented;
            presented.AddFlags(m_data->pendingFlags.exchange(0));
            presented.SetTexture(texture);
            presented.SetFrameTag(frame.frame);
            device->PresentFrame(presented.DeviceView());
        }
        return delivered;
    }
    if (!m_data->devicePlay || !m_data->pipeline)
        return delivered;
    CFrameBufferExternalPipeline& pipeline = *m_data->pipeline;
    CPixelBufferExternal* buffer = pipeline.GetRenderBuffer(CFrameBufferExternalPipeline::kNoLimit);
    if (!buffer || Failed(buffer->SetFormat(width, height, kFrameFormatBgra))) {
        m_data->frameAudio.Discard();
        // A slot taken and not filled goes back, so that the ring keeps all its slots.
        if (buffer)
            buffer->Release();
        return delivered;
    }
    if (!ReadBackFrame(*buffer, frame.width, frame.height)) {
        CLogger::Instance().Log(7, "External", "FB%d: frame %d could not be read back", GetNumber(), frame.frame);
        m_data->frameAudio.Discard();
        buffer->Release();
        return delivered;
    }
    // The frame's movie and clip sound joins the frame's audio buffer.
    m_data->frameAudio.MixInto(buffer->GetAudioBuffer());
    buffer->SetFrameTag(frame.frame);
    // The slot this frame will occupy in the shared frames is shown first.
    if (CPixelBufferExternal* next = pipeline.PeekSharedBuffer()) {
        next->AddFlags(m_data->pendingFlags.exchange(0));
        next->SetAudioBuffer(buffer->GetAudioBuffer());
        device->PresentFrame(next->DeviceView());
    }
    pipeline.QueueRenderBuffer(buffer);
    if (IsCancelRequested())
        pipeline.CopyToLastFrame(buffer->GetPixels(), buffer->GetSize());
    return delivered;
}

bool CFrameBufferExternal::FinishOutput(int32_t framesPlayed, uint32_t flags)
{
    if (m_data->devicePlay.exchange(false) && m_data->pipeline) {
        CFrameBufferExternalPipeline& pipeline = *m_data->pipeline;
        pipeline.SendEndMarker();
        // The device hears of the end once its threads have handed it every frame.
        if (Failed(pipeline.WaitUntilIdle(kPlayEndWaitMs)))
            CLogger::Instance().Log(7, "External", "FB%d: the device did not take the play's end in time",
                                    GetNumber());
        if (CFrameBufferExternalCaller* device = Device())
            device->EndPlayout();
        pipeline.SetStop(true);
        // Reads after the play go into memory again.
        if (ContextHasPackBuffers())
            ProcessGL().BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    }
    const bool finished = CSimulatedFrameBuffer::FinishOutput(framesPlayed, flags);
    m_data->playContext.End();
    return finished;
}

bool CFrameBufferExternal::ShowPicture(const uint8_t* pixels)
{
    if (IsRunning() || IsPlaying() || !Device())
        return false;
    CPixelBufferExternal* still = Pipeline().GetStillBuffer();
    const uint32_t width = static_cast<uint32_t>(GetWidth());
    const uint32_t height = static_cast<uint32_t>(GetHeight());
    if (!still || Failed(still->SetFormat(width, height, kFrameFormatBgra)))
        return false;
    const uint32_t pitch = width * kRgbaBytes;
    if (pixels) {
        if (GetFeature(ORVIA_DEV_FEATURE_BOTTOM_UP))
            CopyRowsReversed(still->GetPixels(), pixels, pitch, height);
        else
            FastMemCopy(still->GetPixels(), pixels, static_cast<size_t>(pitch) * height);
    } else if (GetFeature(ORVIA_DEV_FEATURE_BOTTOM_UP)) {
        // Drawn into the flip buffer, handed over with its rows reversed.
        CPixelBufferExternal* flip = m_data->pipeline->GetFlipBuffer();
        if (!flip || !RenderCanvasStill(flip->GetPixels(), GetWidth(), GetHeight(), kFrameFormatBgra))
            return false;
        CopyRowsReversed(still->GetPixels(), flip->GetPixels(), pitch, height);
    } else if (!RenderCanvasStill(still->GetPixels(), GetWidth(), GetHeight(), kFrameFormatBgra)) {
        return false;
    }
    ReportStreamError();
    const bool shown = Succeeded(m_data->pipeline->ShowBuffer(still));
    m_data->pipeline->CopyToLastFrame(pixels ? pixels : still->GetPixels(), still->GetSize());
    return shown;
}

void CFrameBufferExternal::Erase()
{
    // While a play runs the next frame carries the erase.
    if (IsRunning()) {
        AddPendingFrameFlags(kEraseFrameFlags);
        return;
    }
    if (!Device())
        return;
    CPixelBufferExternal* blank = Pipeline().GetStillBuffer();
    if (!blank)
        return;
    std::memset(blank->GetPixels(), 0, blank->GetSize());
    blank->SetFormat(static_cast<uint32_t>(GetWidth()), static_cast<uint32_t>(GetHeight()), kFrameFormatBgra);
    blank->AddFlags(kBlankFrameFlags);
    m_data->pipeline->ShowBuffer(blank);
}

void CFrameBufferExternal::AbortPlay(int32_t argument)
{
    CSimulatedFrameBuffer::AbortPlay(argument);
    if (m_data->pipeline)
        m_data->pipeline->SetAbort(true);
}

int32_t CFrameBufferExternal::DeletePBuffer()
{
    if (IsRunning())
        return kOutputBusy;
    if (CFrameBufferExternalCaller* device = Device())
        device->ReleaseOutputResources();
    if (m_data->pipeline)
        m_data->pipeline->DeleteAnimateRing();
    return CSimulatedFrameBuffer::DeletePBuffer();
}

// ---- the device's calls for the pipeline ----

int32_t CFrameBufferExternal::BeginPlayout()
{
    CFrameBufferExternalCaller* device = Device();
    return device ? device->BeginPlayout() : E_POINTER;
}

int32_t CFrameBufferExternal::OutputFrame(CPixelBufferExternal* buffer)
{
    CFrameBufferExternalCaller* device = Device();
    return device ? device->OutputFrame(buffer ? buffer->DeviceView() : nullptr) : E_POINTER;
}

int32_t CFrameBufferExternal::ShowFrame(CPixelBufferExternal* buffer)
{
    CFrameBufferExternalCaller* device = Device();
    return device ? device->ShowFrame(buffer ? buffer->DeviceView() : nullptr) : E_POINTER;
}

int32_t CFrameBufferExternal::PresentFrame(CPixelBufferExternal* buffer)
{
    CFrameBufferExternalCaller* device = Device();
    return device ? device->PresentFrame(buffer ? buffer->DeviceView() : nullptr) : E_POINTER;
}

int32_t CFrameBufferExternal::OnDeviceFrameEvent(int32_t frame, int32_t kind)
{
    if (kind == 1)
        FireFrameEventChain(frame, 1, 0);
    else if (kind == 2)
        SignalStreamError(frame);
    return 0;
}

} // namespace orvia
