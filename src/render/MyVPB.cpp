#include "render/MyVPB.h"

#include "platform/registry/AtomicFile.h"

#include <cstring>

namespace {

constexpr char kVpbMagic[4] = {'O', 'V', 'P', 'B'};
constexpr uint16_t kVpbVersion = 1;
constexpr int32_t kVpbMaxSide = 65535;
constexpr size_t kVpbHeaderBytes = 16;

void AppendVpbWord(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

} // namespace

int CMyVPB::SaveToDisk(const std::string& name, const uint8_t* pixels, bool withAlpha, int32_t width, int32_t height)
{
    if (name.empty() || !pixels || width < 1 || height < 1 || width > kVpbMaxSide || height > kVpbMaxSide) {
        m_lastError = "no still to write";
        return kBadImage;
    }
    const int channels = withAlpha ? 4 : 3;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::string bytes;
    bytes.reserve(kVpbHeaderBytes + count * static_cast<size_t>(channels));
    bytes.append(kVpbMagic, sizeof kVpbMagic);
    AppendVpbWord(bytes, kVpbVersion, 2);
    AppendVpbWord(bytes, static_cast<uint32_t>(channels), 2);
    AppendVpbWord(bytes, static_cast<uint32_t>(width), 4);
    AppendVpbWord(bytes, static_cast<uint32_t>(height), 4);
    if (withAlpha) {
        bytes.append(reinterpret_cast<const char*>(pixels), count * 4);
    } else {
        for (size_t i = 0; i < count; ++i)
            bytes.append(reinterpret_cast<const char*>(pixels + i * 4), 3);
    }
    std::string error;
    if (!orvia::AtomicFile::Write(name, bytes, &error)) {
        m_lastError = error;
        return kWriteFailed;
    }
    m_lastError.clear();
    return kSaved;
}
