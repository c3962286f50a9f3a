#include "core/files/DragStreams.h"

#include "platform/archive/File.h"
#include "platform/archive/MemFile.h"

#include <array>

namespace orvia {

namespace {

constexpr std::size_t kDragWordBytes = 4;
constexpr int kDragByteBits = 8;

// The bytes a seekable file still holds; unknown for a stream.
bool BytesLeft(const CFile& file, uint64_t* left)
{
    if (!file.IsSeekable())
        return false;
    const uint64_t length = file.GetLength();
    const uint64_t position = file.GetPosition();
    *left = length > position ? length - position : 0;
    return true;
}

} // namespace

void WriteArchiveDWord(CFile& file, uint32_t value)
{
    std::array<uint8_t, kDragWordBytes> bytes{};
    for (std::size_t i = 0; i < kDragWordBytes; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (kDragByteBits * i));
    file.Write(bytes.data(), bytes.size());
}

bool ReadArchiveDWord(CFile& file, uint32_t* out)
{
    std::array<uint8_t, kDragWordBytes> bytes{};
    if (file.Read(bytes.data(), bytes.size()) != bytes.size())
        return false;
    uint32_t value = 0;
    for (std::size_t i = 0; i < kDragWordBytes; ++i)
        value |= static_cast<uint32_t>(bytes[i]) << (kDragByteBits * i);
    *out = value;
    return true;
}

void WriteArchiveString(CFile& file, const std::string& text)
{
    WriteArchiveDWord(file, static_cast<uint32_t>(text.size()));
    file.Write(text.data(), text.size());
}

bool ReadArchiveString(CFile& file, std::string* out)
{
    uint32_t length = 0;
    if (!ReadArchiveDWord(file, &length))
        return false;
    uint64_t left = 0;
    if (BytesLeft(file, &left) && length > left)
        return false;
    // A stream of unknown length is read in pieces: only bytes that came are kept.
    constexpr std::size_t kPiece = 4096;
    std::string text;
    std::array<char, kPiece> piece{};
    for (uint64_t remaining = length; remaining > 0;) {
        const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(remaining, kPiece));
        const std::size_t got = file.Read(piece.data(), want);
        text.append(piece.data(), got);
        if (got != want)
            return false;
        remaining -= got;
    }
    *out = std::move(text);
    return true;
}

QString DraggedFilesMime(int32_t assetKind)
{
    return QStringLiteral("application/x-orvia-assets;kind=%1").arg(assetKind);
}

std::vector<uint8_t> WriteDraggedFiles(const std::vector<std::string>& paths)
{
    CMemFile memory;
    WriteArchiveDWord(memory, static_cast<uint32_t>(paths.size()));
    for (const std::string& path : paths)
        WriteArchiveString(memory, path);
    const auto data = memory.GetData();
    return std::vector<uint8_t>(data.begin(), data.end());
}

bool ReadDraggedFiles(const std::vector<uint8_t>& bytes, std::vector<std::string>* paths)
{
    CMemFile memory(std::span<const uint8_t>(bytes.data(), bytes.size()));
    uint32_t count = 0;
    if (!ReadArchiveDWord(memory, &count))
        return false;
    // Every path takes at least its length word.
    if (count > (bytes.size() - kDragWordBytes) / kDragWordBytes)
        return false;
    std::vector<std::string> read;
    for (uint32_t i = 0; i < count; ++i) {
        std::string path;
        if (!ReadArchiveString(memory, &path))
            return false;
        read.push_back(std::move(path));
    }
    *paths = std::move(read);
    return true;
}

} // namespace orvia
