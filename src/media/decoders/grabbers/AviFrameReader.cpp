#include "media/decoders/grabbers/AviFrameReader.h"

#include "media/decoders/ffmpeg/FfInProc.h"

#include <cmath>
#include <cstring>

namespace orvia {

namespace {

// The rate as a fraction of whole numbers, as AVI headers carry it.
constexpr uint32_t kRateScale = 1000;

} // namespace

CFfAviReader::CFfAviReader() : m_decoder(std::make_unique<CFfInProc>()) {}

CFfAviReader::~CFfAviReader()
{
    m_decoder->Shutdown();
}

HRESULT CFfAviReader::Open(const std::string& path, AviStreamShape* shape)
{
    if (!shape)
        return E_POINTER;
    HRESULT hr = m_decoder->Initialize();
    if (Succeeded(hr))
        hr = m_decoder->Open(path.c_str());
    if (Failed(hr))
        return hr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t count = 0;
    float rate = 0.0f;
    m_decoder->GetWidth(&width);
    m_decoder->GetHeight(&height);
    m_decoder->GetBitDepth(&depth);
    m_decoder->GetFrameCount(&count);
    m_decoder->GetFrameRate(&rate);
    m_frameBytes = m_decoder->GetFrameSize();
    if (m_frameBytes == 0)
        return E_FAIL;
    shape->width = static_cast<int32_t>(width);
    shape->height = static_cast<int32_t>(height);
    shape->bitDepth = static_cast<int32_t>(depth);
    shape->imageSize = static_cast<uint32_t>(m_frameBytes);
    shape->rate = rate > 0.0f ? static_cast<uint32_t>(std::lround(rate * kRateScale)) : 0;
    shape->scale = kRateScale;
    shape->length = static_cast<int32_t>(count);
    return S_OK;
}

HRESULT CFfAviReader::ReadFrame(int32_t frame, uint8_t* buffer, size_t size)
{
    if (!buffer || size < m_frameBytes)
        return E_INVALIDARG;
    void* pixels = nullptr;
    const HRESULT hr = m_decoder->Fetch(frame, &pixels);
    if (Failed(hr) || !pixels)
        return Failed(hr) ? hr : E_FAIL;
    std::memcpy(buffer, pixels, m_frameBytes);
    m_decoder->Release();
    return S_OK;
}

} // namespace orvia
