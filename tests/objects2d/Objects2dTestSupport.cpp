#include "Objects2dTestSupport.h"

#include "render/TextureLog.h"

#include <bit>
#include <span>

namespace orvia::test {

Bytes StoreBytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return Bytes(data.begin(), data.end());
}

size_t LoadBytes(const Bytes& bytes, const std::function<void(CArchive&)>& read, bool seekable)
{
    UnseekableMemFile pipe(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CFile* source = seekable ? static_cast<CFile*>(&file) : static_cast<CFile*>(&pipe);
    CArchive ar(source, CArchive::load);
    read(ar);
    // What is left: the read-ahead plus the rest of the file.
    size_t left = 0;
    uint8_t byte = 0;
    while (ar.Read(&byte, 1) == 1)
        ++left;
    ar.Close();
    return left;
}

void PutU16(Bytes& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutI32(Bytes& out, int32_t value)
{
    PutU32(out, static_cast<uint32_t>(value));
}

void PutF64(Bytes& out, double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

TextureLogLines::TextureLogLines()
{
    SetTextureLogSink([this](int32_t level, const std::string& line) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_lines.emplace_back(level, line);
    });
}

TextureLogLines::~TextureLogLines()
{
    SetTextureLogSink(nullptr);
}

std::vector<std::pair<int, std::string>> TextureLogLines::Lines() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lines;
}

} // namespace orvia::test
