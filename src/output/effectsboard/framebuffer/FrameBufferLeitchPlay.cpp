// CFrameBufferLeitch: a play to the board through its pipeline, stills,
// single frames and the captured video input.

#include "output/effectsboard/framebuffer/FrameBufferLeitch.h"

#include "output/OutputConsumer.h"
#include "output/effectsboard/CaptureColour.h"
#include "output/effectsboard/EffectsBoardVocabulary.h"
#include "output/effectsboard/YuvaTranscodeShader.h"
#include "output/effectsboard/rings/LtvPixelBuffer.h"
#include "platform/log/Logger.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace orvia {

namespace {

// Feature 3 set: the captured picture keeps the board's alpha.
constexpr int32_t kLeitchFeatureCaptureAlpha = 3;

} // namespace

bool CFrameBufferLeitch::PrepareOutputBuffers(int32_t depth)
{
    CSimulatedFrameBuffer::PrepareOutputBuffers(depth);
    CLeitchRenderer* renderer = Renderer();
    m_inAnimation = false;
    m_displayStarted = false;
    m_queuedThisPlay = 0;
    m_prerollFieldWaits.store(0);
    m_pluginAudio.Begin(GetFrameRate());
    if (!renderer)
        return true;
    renderer->SetAbortEvent(false);
    SetPreroll(depth);
    m_inAnimation = renderer->HasAnimateRing();
    CLogger::Instance().Log(1, "Pipeline", "FB%d: %d frames of pre-roll, %d shared-copy slots, %d display slots%s",
                            GetNumber(), m_preroll, renderer->SharedCopySlots(), renderer->DisplaySlots(),
                            renderer->HasTranscodeRing() ? ", transcoded" : "");
    if (renderer->UsesJitLibrary())
        CLogger::Instance().Log(1, "Pipeline", "FB%d: to the JIT graphics library in %d parts, %d event slots",
                                GetNumber(), renderer->AnimateStreams(), renderer->EventSlots());
    return true;
}

FrameStart CFrameBufferLeitch::BeginOutputFrame(OutputFrameStep& step, CompositeTarget& target)
{
    if (step.items && Renderer()) {
        // The scene manager's play draws in the board's own context unless
        // it brought one; DeliverFrame reads the frame back from it.
        m_playContext.Begin(GetNumber(), GetWidth(), GetHeight());
        // The sound of the frame's audio clips to the family's plug-in.
        if (IOutputAudio* audio = GetAudioOutput())
            PlayAudioClips(*step.items, *audio);
    }
    return CSimulatedFrameBuffer::BeginOutputFrame(step, target);
}

bool CFrameBufferLeitch::StartOutput(int32_t limit)
{
    CSimulatedFrameBuffer::StartOutput(limit);
    if (!m_inAnimation && Renderer())
        PrepareOutputBuffers(m_preroll);
    return m_inAnimation;
}

void CFrameBufferLeitch::PaceFrame(int32_t frame)
{
    // A play to the board is paced by its pipeline: the wait for an empty animate slot.
    if (!m_inAnimation)
        CSimulatedFrameBuffer::PaceFrame(frame);
}

bool CFrameBufferLeitch::DeliverFrame(const OutputFrame& frame)
{
    const bool delivered = CSimulatedFrameBuffer::DeliverFrame(frame);
    CLeitchRenderer* renderer = Renderer();
    if (!m_inAnimation || !renderer || frame.width != GetWidth() || frame.height != GetHeight())
        return delivered;
    CLtvPixelBuffer* buffer = WaitForAnimateBuffer(*renderer);
    if (!buffer) {
        m_droppedFrames.fetch_add(1);
        return delivered;
    }
    const bool readBack = !(frame.pixels && frame.stride == frame.width * 4);
    if (!PutAnimateFrame(*renderer, buffer, readBack ? nullptr : frame.pixels, frame.frame, readBack))
        return delivered;
    if (m_queuedThisPlay < m_preroll)
        WaitPrerollField(*renderer);
    if (++m_queuedThisPlay >= m_preroll && !m_displayStarted) {
        renderer->StartDisplay();
        m_displayStarted = true;
    }
    return delivered;
}

void CFrameBufferLeitch::WaitPrerollField(CLeitchRenderer& renderer)
{
    // The pipeline fills at the board's pace before the display starts.
    if (Failed(renderer.WaitOneField()))
        return;
    m_prerollFieldWaits.fetch_add(1);
}

CLtvPixelBuffer* CFrameBufferLeitch::WaitForAnimateBuffer(CLeitchRenderer& renderer)
{
    CLtvPixelBuffer* buffer = nullptr;
    // Bounded by the play: a stop or an abort ends the wait.
    while (!buffer && !IsCancelRequested() && !renderer.IsStopping() && !renderer.IsAborted())
        buffer = renderer.GetEmptyAnimateBuffer(CLeitchRenderer::kStepMs);
    return buffer;
}

bool CFrameBufferLeitch::PutAnimateFrame(CLeitchRenderer& renderer, CLtvPixelBuffer* buffer, const uint8_t* pixels,
                                         int32_t frame, bool readBack)
{
    // The slot's streams share the picture (the JIT library's halves) or stream 0 holds it all.
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    const int32_t parts = std::max(buffer->StreamCount(), 1);
    const int32_t lines = height / parts;
    const size_t rowBytes = static_cast<size_t>(width) * 4u;
    GLint alignment = 4;
    readBack = readBack && !pixels;
    if (readBack) {
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }
    for (int32_t part = 0; part < parts; ++part) {
        CLtvPixelBuffer* target = buffer->StreamBuffer(part);
        const size_t bytes = rowBytes * static_cast<size_t>(lines);
        if (!target || !target->GetMemory() || target->GetSize() < bytes)
            continue;
        if (pixels)
            std::memcpy(target->GetMemory(), pixels + static_cast<size_t>(part * lines) * rowBytes, bytes);
        else if (readBack)
            glReadPixels(0, part * lines, width, lines, kFrameFormatBgra, GL_UNSIGNED_BYTE, target->GetMemory());
        target->SetFrameTag(frame);
    }
    if (readBack)
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    buffer->SetFrameTag(frame);
    if (Failed(renderer.PutAnimationFrame(buffer, false))) {
        m_droppedFrames.fetch_add(1);
        return false;
    }
    m_framesQueued.fetch_add(1);
    return true;
}

bool CFrameBufferLeitch::FinishOutput(int32_t framesPlayed, uint32_t flags)
{
    CLeitchRenderer* renderer = Renderer();
    if (m_inAnimation && renderer) {
        // A play shorter than the pre-roll still reaches air.
        if (!m_displayStarted)
            renderer->StartDisplay();
        if (IsCancelRequested())
            renderer->StopPipeline();
        renderer->SendFinalFrame();
        // Until the last frame has been shown, or the play is stopped or aborted.
        if (Failed(renderer->WaitPipelineIdleOrStop()))
            CLogger::Instance().Log(3, "FB", "FB%d: the play ended before the pipeline was idle", GetNumber());
    }
    m_inAnimation = false;
    m_displayStarted = false;
    const bool finished = CSimulatedFrameBuffer::FinishOutput(framesPlayed, flags);
    m_playContext.End();
    return finished;
}

bool CFrameBufferLeitch::Stop(bool erase)
{
    const bool stopped = CSimulatedFrameBuffer::Stop(erase);
    if (CLeitchRenderer* renderer = Renderer()) {
        renderer->StopPipeline();
        if (erase)
            renderer->ClearFramestore(nullptr);
    }
    return stopped;
}

void CFrameBufferLeitch::AbortPlay(int32_t argument)
{
    CSimulatedFrameBuffer::AbortPlay(argument);
    if (CLeitchRenderer* renderer = Renderer())
        renderer->AbortPipeline();
}

bool CFrameBufferLeitch::WriteFrameNow(const uint8_t* pixels, int32_t frame)
{
    CLeitchRenderer* renderer = Renderer();
    if (!renderer || !pixels || IsPlaying())
        return false;
    const size_t bytes = static_cast<size_t>(GetWidth()) * static_cast<size_t>(GetHeight()) * 4u;
    return Succeeded(renderer->WriteFrameNow(pixels, bytes, frame));
}

bool CFrameBufferLeitch::ShowPicture(const uint8_t* pixels)
{
    return WriteFrameNow(pixels, -1);
}

bool CFrameBufferLeitch::PrepareTranscode(bool force)
{
    if (!m_transcode)
        m_transcode = std::make_unique<CYuvaTranscodeShader>();
    return m_transcode->Prepare(GetWidth(), GetHeight(), force);
}

bool CFrameBufferLeitch::TranscodeYuva()
{
    return PrepareTranscode(false) && m_transcode->Transcode(GetWidth(), GetHeight());
}

bool CFrameBufferLeitch::CaptureVideoFrame()
{
    CLeitchRenderer* renderer = Renderer();
    CLtvPixelBuffer* frame = renderer ? renderer->GetTransferFrame() : nullptr;
    if (!frame || !frame->GetMemory())
        return false;
    const bool keepAlpha = GetFeature(kLeitchFeatureCaptureAlpha) != 0;
    if (Failed(renderer->CaptureVideo(frame->GetMemory(), frame->GetSize(), keepAlpha ? 0u : 16u)))
        return false;
    const size_t pixels = frame->GetSize() / 4u;
    uint8_t* data = frame->GetMemory();
    if (!keepAlpha)
        for (size_t i = 0; i < pixels; ++i)
            data[i * 4 + 3] = 255;
    if (IsHD() && renderer->IsVexo2())
        ConvertCapturedYCbCrToBgr(data, pixels);
    m_captured = true;
    return true;
}

const uint8_t* CFrameBufferLeitch::GetCapturedFrameData() const
{
    CLeitchRenderer* renderer = Renderer();
    CLtvPixelBuffer* frame = m_captured && renderer ? renderer->GetTransferFrame() : nullptr;
    return frame ? frame->GetMemory() : nullptr;
}

bool CFrameBufferLeitch::CaptureSample(int32_t)
{
    return CaptureVideoFrame();
}

bool CFrameBufferLeitch::DisplaySample(int32_t)
{
    std::vector<uint32_t> grab;
    // A copy: the write goes through the transfer frame the grab is in.
    return GetCapturedPixels(&grab) && WriteFrameNow(reinterpret_cast<const uint8_t*>(grab.data()), -1);
}

bool CFrameBufferLeitch::ClearSample(int32_t)
{
    m_captured = false;
    Stop(false);
    return true;
}

bool CFrameBufferLeitch::GetCapturedPixels(std::vector<uint32_t>* pixels)
{
    CLeitchRenderer* renderer = Renderer();
    CLtvPixelBuffer* frame = m_captured && renderer ? renderer->GetTransferFrame() : nullptr;
    const size_t count = static_cast<size_t>(GetWidth()) * static_cast<size_t>(GetHeight());
    if (!pixels || !frame || !frame->GetMemory() || frame->GetSize() < count * 4u)
        return false;
    pixels->resize(count);
    std::memcpy(pixels->data(), frame->GetMemory(), count * 4u);
    return true;
}

} // namespace orvia
