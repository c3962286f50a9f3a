#include "core/files/BrowserDragBlock.h"

#include "core/files/DragStreams.h"
#include "platform/archive/MemFile.h"

#include <unistd.h>

namespace orvia {

namespace {

std::vector<uint8_t> DragMemoryBytes(const CMemFile& memory)
{
    const auto data = memory.GetData();
    return std::vector<uint8_t>(data.begin(), data.end());
}

} // namespace

QString BrowserDragFormatName(int32_t kind)
{
    switch (kind) {
    case kDragBitmapKind: return QStringLiteral("OrviaBitmap");
    case kDragMessageKind: return QStringLiteral("OrviaMessage");
    case kDragFontKind: return QStringLiteral("OrviaFont");
    case kDragQueltaKind: return QStringLiteral("OrviaQuelta");
    case kDragVaranoxKind: return QStringLiteral("OrviaVaranox");
    default: return QStringLiteral("OrviaUnknown");
    }
}

uint32_t CurrentDragProcessId()
{
    return static_cast<uint32_t>(getpid());
}

std::vector<uint8_t> WriteBrowserDragBlock(const BrowserDragBlock& block)
{
    CMemFile memory;
    WriteArchiveDWord(memory, block.record);
    WriteArchiveDWord(memory, block.frame);
    WriteArchiveDWord(memory, block.processId);
    return DragMemoryBytes(memory);
}

bool ReadBrowserDragBlock(const std::vector<uint8_t>& bytes, BrowserDragBlock* block)
{
    CMemFile memory(std::span<const uint8_t>(bytes.data(), bytes.size()));
    BrowserDragBlock read;
    if (!ReadArchiveDWord(memory, &read.record) || !ReadArchiveDWord(memory, &read.frame) ||
        !ReadArchiveDWord(memory, &read.processId))
        return false;
    *block = read;
    return true;
}

bool ReadOwnBrowserDragBlock(const std::vector<uint8_t>& bytes, BrowserDragBlock* block)
{
    BrowserDragBlock read;
    if (!ReadBrowserDragBlock(bytes, &read) || read.processId != CurrentDragProcessId())
        return false;
    *block = read;
    return true;
}

std::vector<uint8_t> WriteBrowserListBlock(const std::vector<std::string>& entries)
{
    CMemFile memory;
    WriteArchiveDWord(memory, static_cast<uint32_t>(entries.size()));
    WriteArchiveDWord(memory, 0);
    for (const std::string& entry : entries)
        WriteArchiveString(memory, entry);
    return DragMemoryBytes(memory);
}

std::vector<std::string> ReadBrowserListBlock(const std::vector<uint8_t>& bytes)
{
    CMemFile memory(std::span<const uint8_t>(bytes.data(), bytes.size()));
    uint32_t count = 0;
    uint32_t unused = 0;
    std::vector<std::string> entries;
    if (!ReadArchiveDWord(memory, &count) || !ReadArchiveDWord(memory, &unused))
        return entries;
    // ReadArchiveString checks each length against the bytes left, so a
    // count larger than the block holds only ends the list early.
    for (uint32_t i = 0; i < count; ++i) {
        std::string entry;
        if (!ReadArchiveString(memory, &entry))
            break;
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace orvia
