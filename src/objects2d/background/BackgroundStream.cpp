// The stream form of a background, as the 2D CG library exchanges it: 212
// little-endian bytes, alpha (float), drawing case, type, render target,
// colour, then the twelve 16-byte anchors. No version and no base primitive
// part: both ends of the exchange are this program.

#include "objects2d/background/Background.h"

#include "pel/stream/Stream.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr std::size_t kAnchorBytes = 16;
constexpr std::size_t kStreamBytes = 5 * 4 + kAnchorCount * kAnchorBytes;
using StreamBytes = std::array<uint8_t, kStreamBytes>;

void PutWord(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetWord(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16)
        | (static_cast<uint32_t>(at[3]) << 24);
}

void PutAnchor(uint8_t* at, const AnchorInformation& a)
{
    at[0] = a.red;
    at[1] = a.green;
    at[2] = a.blue;
    at[3] = a.colorFlags;
    PutWord(at + 4, static_cast<uint32_t>(a.alpha));
    PutWord(at + 8, std::bit_cast<uint32_t>(a.position));
    at[12] = a.tie;
    at[13] = a.inUse;
    at[14] = a.reserved[0];
    at[15] = a.reserved[1];
}

AnchorInformation GetAnchor(const uint8_t* at)
{
    AnchorInformation a;
    a.red = at[0];
    a.green = at[1];
    a.blue = at[2];
    a.colorFlags = at[3];
    a.alpha = static_cast<int32_t>(GetWord(at + 4));
    a.position = std::bit_cast<float>(GetWord(at + 8));
    a.tie = at[12];
    a.inUse = at[13];
    a.reserved[0] = at[14];
    a.reserved[1] = at[15];
    return a;
}

// Reads until `bytes` is full; a stream may hand out less than asked for
// in one call. False when it fails or ends first.
bool ReadFull(orvia::pel::IStream* stream, StreamBytes& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        int32_t read = 0;
        const auto want = static_cast<int32_t>(bytes.size() - done);
        if (orvia::pel::Failed(stream->Read(bytes.data() + done, want, &read)) || read <= 0 || read > want)
            return false;
        done += static_cast<std::size_t>(read);
    }
    return true;
}

} // namespace

orvia::pel::HRESULT CBackground::SerializeToStream(orvia::pel::IStream* stream, bool read)
{
    if (!stream)
        return orvia::pel::PEL_E_INVALIDARG;
    StreamBytes bytes{};
    if (read) {
        // Everything is read before anything changes: a stream that ends
        // early leaves the background as it was.
        if (!ReadFull(stream, bytes))
            return orvia::pel::PEL_E_READFAULT;
        m_alpha = std::bit_cast<float>(GetWord(&bytes[0]));
        m_drawingCase = static_cast<int32_t>(GetWord(&bytes[4]));
        m_type = static_cast<int32_t>(GetWord(&bytes[8]));
        m_renderTarget = static_cast<int32_t>(GetWord(&bytes[12]));
        m_colour = GetWord(&bytes[16]);
        for (std::size_t i = 0; i < m_anchors.size(); ++i)
            m_anchors[i] = GetAnchor(&bytes[20 + i * kAnchorBytes]);
        return orvia::pel::PEL_OK;
    }
    PutWord(&bytes[0], std::bit_cast<uint32_t>(m_alpha));
    PutWord(&bytes[4], static_cast<uint32_t>(m_drawingCase));
    PutWord(&bytes[8], static_cast<uint32_t>(m_type));
    PutWord(&bytes[12], static_cast<uint32_t>(m_renderTarget));
    PutWord(&bytes[16], m_colour);
    for (std::size_t i = 0; i < m_anchors.size(); ++i)
        PutAnchor(&bytes[20 + i * kAnchorBytes], m_anchors[i]);
    int32_t written = 0;
    const orvia::pel::HRESULT hr = stream->Write(bytes.data(), static_cast<int32_t>(bytes.size()), &written);
    if (orvia::pel::Failed(hr))
        return hr;
    return written == static_cast<int32_t>(bytes.size()) ? orvia::pel::PEL_OK : orvia::pel::PEL_E_WRITEFAULT;
}
