// The pipeline's rings and buffers: render buffers with their audio, the
// shared-copy look-ahead, the one-slot rings, the ring and audio set-up.

#include "output/external/pipeline/FrameBufferExternalPipeline.h"

#include "core/types/SampleCadence.h"
#include "media/ipc/FastMemCopy.h"
#include "media/ipc/FrameBufferSharedMemory.h"
#include "output/external/pipeline/ExternalPipelineOwner.h"
#include "output/external/pipeline/FrameBufferExternalPipelinePrivate.h"
#include "platform/log/Logger.h"

#include <QString>

#include <algorithm>

namespace orvia {

namespace {

// Read-back buffer objects; a slot whose object cannot be made falls back to memory.
constexpr uint32_t kPboStorage = CPixelBuffer::kForceAllocation | CPixelBuffer::kPackBuffer | CPixelBuffer::kOwnMemory;
constexpr uint32_t kPboDropped = CPixelBuffer::kPackBuffer | CPixelBuffer::kUnpackBuffer;
constexpr int32_t kPboSlots = 2;
constexpr uint32_t kStandardNumberMask = 0xF;
constexpr int32_t kBgraBytes = 4;

std::unique_ptr<CPixelRingBufferExternal> NamedRing(const char* format, int32_t board)
{
    auto ring = std::make_unique<CPixelRingBufferExternal>();
    ring->SetName(QString::asprintf(format, board).toStdString());
    return ring;
}

} // namespace

CFrameBufferExternalPipeline::CFrameBufferExternalPipeline(IExternalPipelineOwner& owner)
    : m_data(std::make_unique<Data>(owner))
{
    CreateThreads();
}

CFrameBufferExternalPipeline::~CFrameBufferExternalPipeline()
{
    StopThreads(kDefaultStopTimeoutMs);
    DestroyRings();
}

bool CFrameBufferExternalPipeline::GetFrameRateFraction(uint32_t scan, uint32_t code, uint32_t* numerator,
                                                        uint32_t* denominator)
{
    static constexpr uint32_t kFractions[][2] = {{60000, 1000}, {60000, 1001}, {50000, 1000}, {30000, 1000},
                                                 {30000, 1001}, {25000, 1000}, {24000, 1000}, {24000, 1001}};
    if (code < 1 || code > std::size(kFractions) || !numerator || !denominator)
        return false;
    *numerator = kFractions[code - 1][0];
    *denominator = kFractions[code - 1][1];
    // A rate that counts fields gives half as many frames.
    if (scan == 1)
        *numerator /= 2;
    return true;
}

CPixelBufferExternal* CFrameBufferExternalPipeline::GetRenderBuffer(uint32_t timeoutMs)
{
    Data& d = *m_data;
    if (!d.animate)
        return nullptr;
    int32_t index = -1;
    if (timeoutMs == 0) {
        index = d.animate->GetEmpty(0);
    } else if (timeoutMs == kNoLimit) {
        // No limit, but a stop or an abort ends the wait: the frame is dropped.
        while ((index = d.animate->GetEmpty(kWaitStepMs)) < 0) {
            if (d.stop.IsSet() || d.abort.IsSet())
                return nullptr;
        }
    } else {
        for (uint32_t left = timeoutMs; left > 0 && index < 0;) {
            const uint32_t slice = std::min(left, kWaitStepMs);
            index = d.animate->GetEmpty(slice);
            left -= slice;
        }
    }
    CPixelBufferExternal* buffer = index >= 0 ? d.animate->GetBuffer(index) : nullptr;
    if (!buffer)
        return nullptr;
    AudioBuffer<short>* audio = nullptr;
    if (d.audio) {
        audio = d.audio->GetBuffer(d.audio->NextIndex());
        if (audio)
            audio->Clear();
    }
    buffer->SetAudioBuffer(audio);
    return buffer;
}

CPixelBufferExternal* CFrameBufferExternalPipeline::PeekSharedBuffer()
{
    Data& d = *m_data;
    if (!d.sharedCopy)
        return nullptr;
    // Waits until the copy thread took the slot looked at before, in steps
    // that a stop or an abort ends.
    for (;;) {
        const int32_t index = d.sharedCopy->PeekEmpty(kWaitStepMs);
        if (index >= 0)
            return d.sharedCopy->GetBuffer(index);
        if (d.stop.IsSet() || d.abort.IsSet())
            return nullptr;
    }
}

HRESULT CFrameBufferExternalPipeline::MakeTransferRings(int32_t count, uint32_t frameBytes)
{
    Data& d = *m_data;
    const int32_t board = d.owner.GetPipelineBoardNumber();
    auto make = [&](std::unique_ptr<CPixelRingBufferExternal>& ring, const char* name) {
        if (!ring)
            ring = NamedRing(name, board);
        return ring->Create(frameBytes, CPixelBuffer::kOwnMemory, count);
    };
    HRESULT hr = make(d.transfer, "FB%d Transfer Buffer");
    if (Succeeded(hr))
        hr = make(d.output, "FB%d Output Buffer");
    if (Succeeded(hr) && d.owner.HasPipelineFeature(10))
        hr = make(d.transferTranscode, "FB%d Transfer Transcode Buffer");
    return hr;
}

namespace {

// The bytes of one frame of the owner's current standard (0: unknown).
uint32_t CurrentFrameBytes(IExternalPipelineOwner& owner)
{
    uint32_t word = 0;
    int32_t width = 0;
    int32_t height = 0;
    if (!owner.GetPipelineStandard(&word) ||
        !owner.GetPipelinePictureSize(static_cast<int32_t>(word & kStandardNumberMask), &width, &height))
        return 0;
    return static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * kBgraBytes;
}

} // namespace

CPixelBufferExternal* CFrameBufferExternalPipeline::GetStillBuffer()
{
    Data& d = *m_data;
    if (!d.transfer) {
        CreateThreads();
        const uint32_t bytes = CurrentFrameBytes(d.owner);
        if (bytes == 0 || Failed(MakeTransferRings(1, bytes)))
            return nullptr;
    }
    return d.transfer->GetBuffer(0);
}

CPixelBufferExternal* CFrameBufferExternalPipeline::GetLastFrameBuffer()
{
    Data& d = *m_data;
    if (!d.output) {
        CreateThreads();
        const uint32_t bytes = CurrentFrameBytes(d.owner);
        if (bytes == 0 || Failed(MakeTransferRings(1, bytes)))
            return nullptr;
    }
    return d.output->GetBuffer(0);
}

CPixelBufferExternal* CFrameBufferExternalPipeline::GetFlipBuffer()
{
    return m_data->transferTranscode ? m_data->transferTranscode->GetBuffer(0) : nullptr;
}

HRESULT CFrameBufferExternalPipeline::QueueRenderBuffer(CPixelBufferExternal* buffer)
{
    Data& d = *m_data;
    if (!buffer || !d.animate)
        return E_POINTER;
    const int32_t index = d.animate->GetSlotOf(buffer);
    HRESULT hr = E_POINTER;
    do {
        hr = d.animate->PutFull(index, kWaitStepMs);
    } while (hr == E_ABORT && !d.stop.IsSet() && !d.abort.IsSet());
    return hr;
}

HRESULT CFrameBufferExternalPipeline::ShowBuffer(CPixelBufferExternal* buffer)
{
    return buffer ? m_data->owner.ShowFrame(buffer) : E_POINTER;
}

HRESULT CFrameBufferExternalPipeline::CopyToLastFrame(const uint8_t* pixels, size_t bytes)
{
    CPixelBufferExternal* last = GetLastFrameBuffer();
    if (!last || !last->GetPixels() || !pixels)
        return E_POINTER;
    FastMemCopy(last->GetPixels(), pixels, std::min(bytes, last->GetSize()));
    return S_OK;
}

void CFrameBufferExternalPipeline::SetSharedMemory(CFrameBufferSharedMemory* block)
{
    m_data->shared = block;
}

HRESULT CFrameBufferExternalPipeline::SetupRings(uint32_t flags, int32_t count, uint32_t audioFrames,
                                                 uint32_t standard)
{
    Data& d = *m_data;
    if (const HRESULT made = CreateThreads(); Failed(made))
        return made;
    if (standard == 0 && !d.owner.GetPipelineStandard(&standard))
        return E_FAIL;
    int32_t width = 0;
    int32_t height = 0;
    if (!d.owner.GetPipelinePictureSize(static_cast<int32_t>(standard & kStandardNumberMask), &width, &height))
        return E_FAIL;
    const uint32_t frameBytes = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * kBgraBytes;
    const int32_t board = d.owner.GetPipelineBoardNumber();
    uint32_t storage = flags & ~(kAnimatePath | kTransferRings);
    if (flags & kAnimatePath) {
        int32_t slots = std::max(count, 1);
        if (d.owner.UsesPixelBufferObjects()) {
            storage |= kPboStorage;
            slots = kPboSlots;
        } else {
            storage = (storage & ~kPboDropped) | CPixelBuffer::kOwnMemory;
        }
        if (!d.animate)
            d.animate = NamedRing("FB%d Animate Buffer", board);
        if (const HRESULT hr = d.animate->Create(frameBytes, storage | CRingBuffer::kSingleFull, slots); Failed(hr))
            return hr;
        // Each frame in flight (in a render slot or a shared frame) keeps
        // its own audio buffer until the device has taken it.
        SetupAudioRing(audioFrames + static_cast<uint32_t>(slots));
        if (!d.sharedCopy)
            d.sharedCopy = NamedRing("FB%d Shared Copy Buffer", board);
        if (!d.shared || Failed(d.sharedCopy->CreateShared(*d.shared, CRingBuffer::kSingleFull)))
            return E_FAIL;
        if (const HRESULT hr = ResumeThreads(); Failed(hr))
            return hr;
    }
    if (flags & kTransferRings) {
        if (const HRESULT hr = MakeTransferRings(std::max(count, 1), frameBytes); Failed(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CFrameBufferExternalPipeline::SetupAudioRing(uint32_t frames)
{
    Data& d = *m_data;
    if (frames == 0)
        return E_INVALIDARG;
    const int32_t channels = d.owner.GetPipelineAudioChannels();
    const int32_t rate = d.owner.GetPipelineAudioRate();
    if (channels <= 0 || rate <= 0) {
        if (!d.audio)
            return S_FALSE;
        d.audio.reset();
        return S_OK;
    }
    uint32_t word = 0;
    if (!d.owner.GetPipelineStandard(&word))
        return E_FAIL;
    AudioFormat format;
    if (!GetFrameRateFraction((word >> 4) & 0xF, (word >> 8) & 0xF, &format.numerator, &format.denominator))
        return E_FAIL;
    format.rate = static_cast<uint32_t>(rate);
    format.cadence = BuildSampleCadence(format.numerator, format.denominator, format.rate);
    if (!d.audio)
        d.audio = std::make_unique<AudioBufferRing<short>>();
    return d.audio->Create(frames, format, static_cast<uint32_t>(channels), 0);
}

uint64_t CFrameBufferExternalPipeline::GetAudioSampleCount(int64_t lastFrame, uint32_t frameCount) const
{
    const Data& d = *m_data;
    return d.audio ? SumSampleCadence(d.audio->GetFormat().cadence, lastFrame, frameCount) : 0;
}

bool CFrameBufferExternalPipeline::RendersIntoBufferObjects() const
{
    const Data& d = *m_data;
    CPixelBufferExternal* first = d.animate ? d.animate->GetBuffer(0) : nullptr;
    return first && first->IsPBO();
}

bool CFrameBufferExternalPipeline::HasAudioRing() const
{
    return m_data->audio != nullptr;
}

HRESULT CFrameBufferExternalPipeline::SendEndMarker()
{
    Data& d = *m_data;
    d.abort.Reset();
    d.owner.PresentFrame(nullptr);
    // The frames before the marker keep their sound: the audio ring starts
    // again with the next play's set-up, not here (its first buffer may
    // still be a frame in flight), and the marker carries none.
    CPixelBufferExternal* buffer = GetRenderBuffer(kNoLimit);
    if (!buffer)
        return E_POINTER;
    buffer->SetAudioBuffer(nullptr);
    buffer->SetFrameTag(kEndMarker);
    return QueueRenderBuffer(buffer);
}

void CFrameBufferExternalPipeline::DeleteAnimateRing()
{
    m_data->animate.reset();
}

void CFrameBufferExternalPipeline::DestroyRings()
{
    Data& d = *m_data;
    d.transfer.reset();
    d.output.reset();
    d.transferTranscode.reset();
    d.animate.reset();
    d.audio.reset();
    d.sharedCopy.reset();
}

} // namespace orvia
