#include "media/decoders/grabbers/Grabber.h"

#include "core/types/SampleCadence.h"

#include "media/decoders/grabbers/AudioBuffer.h"
#include "media/decoders/grabbers/FieldLines.h"
#include "media/ipc/PixelBuffer.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <algorithm>
#include <bit>
#include <string>
#include <cmath>
#include <numeric>

namespace orvia {

namespace {

constexpr const char* kGrabberLog = "Movies";
constexpr const char* kGrabberSettings = "Settings";
constexpr const char* kUsePbos = "Use PBOs for Movies";

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// Whether the renderer draws on the CPU (Mesa's llvmpipe, softpipe or
// swrast): its texture uploads copy the pixels during the call, so an
// unpack buffer only adds a copy of each frame (and new storage for it each
// frame). Asked of the first context current at an upload, once a process:
// the outputs and the canvas share one display.
bool RendererCopiesDuringUpload()
{
    static const bool software = [] {
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string name = renderer ? renderer : "";
        return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
               name.find("swrast") != std::string::npos;
    }();
    return software;
}

} // namespace

CGrabber::CGrabber(const QString& path) : m_path(path) {}

CGrabber::~CGrabber()
{
    if (m_pixelBuffer && m_pixelBuffer->GetName() != 0 && CLogger::Instance().IsEnabled())
        CLogger::Instance().Log(1, kGrabberLog, "Deleting PBO %u for %s", m_pixelBuffer->GetName(),
                                Utf8(m_path).c_str());
}

void CGrabber::SetShape(int32_t width, int32_t height, int32_t depth)
{
    m_width = width;
    m_height = height;
    m_bitDepth = depth;
    m_pixelBytes = depth / 8;
    m_pixelFormat = depth == 32 ? kFormatBGRA : kFormatBGR;
}

void CGrabber::SetFramesInWords()
{
    m_pixelBytes = 4;
    m_pixelFormat = kFormatBGRA;
}

void CGrabber::SetAudioShape(int32_t channels, int32_t sampleRate, int32_t sampleCount)
{
    m_audioChannels = channels;
    m_audioSampleRate = sampleRate;
    m_audioSampleCount = sampleCount;
}

uint32_t CGrabber::GetImageSize() const
{
    if (m_width <= 0 || m_height <= 0 || m_pixelBytes <= 0)
        return 0;
    const uint64_t row = (static_cast<uint64_t>(m_pixelBytes) * static_cast<uint64_t>(m_width) + 3) / 4 * 4;
    const uint64_t bytes = row * static_cast<uint64_t>(m_height);
    return bytes > UINT32_MAX ? 0 : static_cast<uint32_t>(bytes);
}

bool CGrabber::Open()
{
    m_usePbos = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(kGrabberSettings, kUsePbos, 1) != 0;
    const bool usePbos = m_usePbos;
    m_pixelBuffer = std::make_unique<CPixelBuffer>();
    const uint32_t size = GetImageSize();
    CLogger& log = CLogger::Instance();
    if (usePbos) {
        m_pixelBuffer->Allocate(size, CPixelBuffer::kUnpackBuffer);
        const bool ok = m_pixelBuffer->IsPBO();
        m_pixelBuffer->Bind(false);
        if (ok)
            log.Log(1, kGrabberLog, "PBO %u created for %s, size = %u (%d x %d, %d-bit, PixelStorage %d)",
                    m_pixelBuffer->GetName(), Utf8(m_path).c_str(), size, m_width, m_height, m_bitDepth,
                    m_unpackAlignment);
        else
            log.Log(7, kGrabberLog, "Failed to create PBO for %s, size = %u", Utf8(m_path).c_str(), size);
        // A context without pixel-unpack buffers uploads straight from the
        // fetched pixels: the movie still opens.
        return true;
    }
    const bool ok = Succeeded(m_pixelBuffer->Allocate(size, CPixelBuffer::kOwnMemory)) && m_pixelBuffer->GetMemory();
    if (ok)
        log.Log(1, kGrabberLog, "Buffer created for %s, size = %u (%d x %d, %d-bit, PixelStorage %d)",
                Utf8(m_path).c_str(), size, m_width, m_height, m_bitDepth, m_unpackAlignment);
    else
        log.Log(7, kGrabberLog, "Failed to create buffer for %s, size = %u", Utf8(m_path).c_str(), size);
    return ok;
}

bool CGrabber::UsesUnpackBuffer() const
{
    return m_pixelBuffer && m_pixelBuffer->GetName() != 0;
}

bool CGrabber::GetData(uint32_t texture, int32_t frame, int32_t field)
{
    if (!EglContext::Current())
        return false;
    const uint8_t* pixels = Fetch(frame);
    CLogger::Instance().LogTimed(kGrabberLog, "GetData(%d) from %s to texid %u (%p)", frame, Utf8(m_path).c_str(),
                                 texture, static_cast<void*>(this));
    const bool ok = pixels && Upload(texture, pixels, field);
    Release(pixels);
    if (ok)
        OnUploaded();
    return ok;
}

const uint8_t* CGrabber::FetchIfReady(int32_t frame, int32_t& given, bool& pending)
{
    pending = false;
    given = frame;
    return Fetch(frame);
}

CGrabber::ReadyData CGrabber::GetReadyData(uint32_t texture, int32_t frame, int32_t field, int32_t& given)
{
    if (!EglContext::Current())
        return ReadyData::kFailed;
    bool pending = false;
    given = frame;
    const uint8_t* pixels = FetchIfReady(frame, given, pending);
    if (!pixels)
        return pending ? ReadyData::kPending : ReadyData::kFailed;
    CLogger::Instance().LogTimed(kGrabberLog, "GetReadyData(%d) gave %d from %s to texid %u (%p)", frame, given,
                                 Utf8(m_path).c_str(), texture, static_cast<void*>(this));
    const bool ok = Upload(texture, pixels, field);
    Release(pixels);
    if (!ok)
        return ReadyData::kFailed;
    OnUploaded();
    return given == frame ? ReadyData::kFrame : ReadyData::kEarlier;
}

bool CGrabber::Upload(uint32_t texture, const uint8_t* pixels, int32_t field)
{
    while (glGetError() != GL_NO_ERROR) {
    }
    const size_t size = GetImageSize();
    if (size == 0)
        return false;
    glPixelStorei(GL_UNPACK_ALIGNMENT, m_unpackAlignment);
    CPixelBuffer* staging = m_pixelBuffer.get();
    // A whole frame goes up straight from the decoder's memory where the
    // renderer copies it during the call anyway.
    const bool direct = (m_fieldMode == 0 || m_height < 2) && RendererCopiesDuringUpload();
    // A movie opened without a current context (a message read on the
    // user-interface thread) gets its staging storage at its first upload
    // that goes through it, so that field rendering has somewhere to build
    // its frame: a pixel-unpack buffer when the setting allows and the
    // context can make one, else memory of its own. An upload straight from
    // the frame makes none (new storage of a frame's size costs a renderer
    // on the CPU about 6 ms, on the first frame of a movie on air).
    if (!direct && staging && !staging->IsPBO() && !staging->GetMemory()) {
        staging->Allocate(size, (m_usePbos ? CPixelBuffer::kUnpackBuffer : 0) | CPixelBuffer::kOwnMemory);
        staging->Bind(false);
    }
    uint8_t* target = nullptr;
    bool unpack = false;
    if (!direct && staging && staging->IsPBO()) {
        // New storage each frame: the copy does not wait for the transfer of
        // the frame before.
        unpack = staging->Bind(true) && staging->Orphan(GL_STREAM_DRAW) && staging->Map(GL_WRITE_ONLY);
        if (unpack)
            target = staging->GetMemory();
        else
            staging->Bind(false);
    } else if (!direct && staging) {
        target = staging->GetMemory();
    }
    const void* source = pixels;
    if (target && m_fieldMode != 0 && m_height >= 2) {
        const size_t rowBytes = static_cast<size_t>(m_pixelBytes) * static_cast<size_t>(m_width);
        const size_t stride = size / static_cast<size_t>(m_height);
        CopyFieldLines(target, pixels, rowBytes, stride, m_height, FieldMatchesMode(m_fieldMode, field));
        source = unpack ? nullptr : target;
    } else if (unpack) {
        staging->Write(pixels, size);
        source = nullptr;
    }
    if (unpack && !staging->Unmap()) {
        staging->Bind(false);
        glPixelStorei(GL_UNPACK_ALIGNMENT, kDefaultAlignment);
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // ARGB bytes read as one little-endian word per pixel hold B, G, R and A
    // from its top byte down: GL_BGRA with GL_UNSIGNED_INT_8_8_8_8 takes
    // them in channel order.
    static_assert(std::endian::native == std::endian::little);
    const bool argbInOrder = m_argbInOrder && m_pixelFormat == kFormatRGBA;
    const GLenum format = argbInOrder ? GL_BGRA : m_pixelFormat;
    const GLenum type = argbInOrder ? GL_UNSIGNED_INT_8_8_8_8 : GL_UNSIGNED_BYTE;
    // With the unpack buffer bound, a null source is its offset 0.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_width, m_height, format, type, source);
    if (unpack)
        staging->Bind(false);
    m_stagedUploads += source != pixels ? 1 : 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, kDefaultAlignment);
    CLogger::Instance().LogTimed(kGrabberLog, "TexSubImage2D(%u)", texture);
    return glGetError() == GL_NO_ERROR;
}

uint32_t CGrabber::GetAudioSamplesPerFrame() const
{
    if (m_audioSampleRate <= 0)
        return 0;
    const std::vector<uint32_t> cadence =
        BuildSampleCadenceForRate(m_outputFrameRate, static_cast<uint32_t>(m_audioSampleRate));
    return cadence.empty() ? 0 : *std::max_element(cadence.begin(), cadence.end());
}

uint32_t CGrabber::GetAudioFrameCount() const
{
    if (m_audioSampleRate <= 0 || m_audioSampleCount <= 0)
        return 0;
    const std::vector<uint32_t> cadence =
        BuildSampleCadenceForRate(m_outputFrameRate, static_cast<uint32_t>(m_audioSampleRate));
    const uint64_t pattern = std::accumulate(cadence.begin(), cadence.end(), uint64_t{0});
    if (pattern == 0)
        return 0;
    // Whole patterns, then the frames of the last one the rest needs.
    const auto samples = static_cast<uint64_t>(m_audioSampleCount);
    uint64_t frames = samples / pattern * cadence.size();
    uint64_t rest = samples % pattern;
    for (size_t i = 0; rest > 0 && i < cadence.size(); ++i, ++frames)
        rest -= std::min<uint64_t>(rest, cadence[i]);
    return static_cast<uint32_t>(frames);
}

HRESULT CGrabber::SetOutputFrameRate(float rate)
{
    m_outputFrameRate = rate;
    return S_OK;
}

HRESULT CGrabber::GetAudio(grabbers::IAudioBuffer* buffer)
{
    if (!m_audioBlock || m_audioBlock->IsEmpty() || !buffer)
        return E_POINTER;
    const auto count = static_cast<uint32_t>(std::max(m_audioSampleCount, 0));
    if (m_audioPosition >= count)
        return E_FAIL;
    const uint32_t frames = std::min(count - m_audioPosition, buffer->GetCapacity());
    const uint32_t channels = m_audioBlock->GetChannels();
    const int16_t* at = m_audioPosition < m_audioBlock->GetFrames()
                          ? m_audioBlock->GetSamples() + static_cast<size_t>(m_audioPosition) * channels
                          : nullptr;
    // The block may hold fewer frames than the movie announced: never more
    // than it holds from the position on.
    const uint32_t held = at ? std::min(frames, m_audioBlock->GetFrames() - m_audioPosition) : 0;
    return buffer->SetData(at ? held : frames, channels, at);
}

HRESULT CGrabber::SetAudioPosition(uint32_t position)
{
    m_audioPosition = position;
    return position > static_cast<uint32_t>(std::max(m_audioSampleCount, 0)) ? E_FAIL : S_OK;
}

HRESULT CGrabber::AdvanceAudio(uint32_t count)
{
    m_audioPosition += count;
    return m_audioPosition > static_cast<uint32_t>(std::max(m_audioSampleCount, 0)) ? E_FAIL : S_OK;
}

int32_t CGrabber::GetPrefetchCount() const
{
    return m_owner ? m_owner->GetPrefetchCount() : 0;
}

void CGrabber::SetAudioBlock(std::unique_ptr<CAudioBlock> block)
{
    if (block.get() != m_audioBlock.get())
        m_audioBlock = std::move(block);
}

} // namespace orvia
