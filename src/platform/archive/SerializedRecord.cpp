#include "platform/archive/SerializedRecord.h"

#include "platform/archive/Archive.h"
#include "platform/archive/Exception.h"
#include "platform/archive/File.h"
#include "platform/archive/LittleEndian.h"

#include <QUuid>

#include <cstring>

namespace orvia {

namespace {

constexpr uint16_t kRecordVersion = 1;
constexpr std::size_t kKeyBlock = 10;   // the key flag and nine zero bytes
constexpr std::size_t kTrailer = 20;    // start offset and end marker
constexpr std::array<uint8_t, 16> kEndMarker = {0x40, 0xF8, 0xBA, 0xBD, 0x34, 0x58, 0x91, 0x4B,
                                                0x93, 0xFE, 0x36, 0xB4, 0xA2, 0xEF, 0x34, 0x74};

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

bool ReadExact(CFile& file, void* buffer, std::size_t count)
{
    return file.Read(buffer, count) == count;
}

// Gives the file position back when the search ends.
class PositionKeeper
{
public:
    explicit PositionKeeper(CFile& file) : m_file(file), m_position(file.GetPosition()) {}
    ~PositionKeeper()
    {
        try {
            m_file.Seek(static_cast<int64_t>(m_position), CFile::begin);
        } catch (...) {
        }
    }
    PositionKeeper(const PositionKeeper&) = delete;
    PositionKeeper& operator=(const PositionKeeper&) = delete;

private:
    CFile& m_file;
    uint64_t m_position;
};

std::optional<std::vector<uint8_t>> Find(CFile& file, const std::array<uint8_t, 16>& wanted, uint64_t maxLength)
{
    uint64_t end = file.GetLength();
    // Each step moves strictly backwards, so a chain of records ends.
    while (end >= kTrailer + 16) {
        uint8_t trailer[kTrailer];
        file.Seek(static_cast<int64_t>(end - kTrailer), CFile::begin);
        if (!ReadExact(file, trailer, kTrailer) || std::memcmp(trailer + 4, kEndMarker.data(), 16) != 0) {
            return std::nullopt;
        }
        const uint64_t start = ReadLittleEndian32(trailer);
        if (start + 16 > end - kTrailer) {
            return std::nullopt;
        }
        std::array<uint8_t, 16> guid{};
        file.Seek(static_cast<int64_t>(start), CFile::begin);
        if (!ReadExact(file, guid.data(), guid.size())) {
            return std::nullopt;
        }
        if (guid == wanted) {
            uint8_t version[2];
            if (!ReadExact(file, version, 2)) {
                return std::nullopt;
            }
            uint64_t length = 0;
            const uint16_t word = static_cast<uint16_t>(version[0] | (version[1] << 8));
            if (word == kRecordVersion) {
                uint8_t header[kKeyBlock + 4];
                if (!ReadExact(file, header, sizeof header)) {
                    return std::nullopt;
                }
                length = ReadLittleEndian32(header + kKeyBlock);
            } else {
                // The older form: a 24-bit length, its high byte last.
                uint8_t high = 0;
                if (!ReadExact(file, &high, 1)) {
                    return std::nullopt;
                }
                length = word | (uint64_t{high} << 16);
            }
            const uint64_t dataStart = file.GetPosition();
            if (length > maxLength || dataStart + length > end - kTrailer) {
                return std::nullopt;
            }
            std::vector<uint8_t> data(static_cast<std::size_t>(length));
            if (length && !ReadExact(file, data.data(), data.size())) {
                return std::nullopt;
            }
            return data;
        }
        end = start;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::array<uint8_t, 16>> GuidFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1Char('{')) || !trimmed.endsWith(QLatin1Char('}')) || trimmed.size() != 38) {
        return std::nullopt;
    }
    const QUuid id(trimmed);
    if (id.isNull() && trimmed != QStringLiteral("{00000000-0000-0000-0000-000000000000}")) {
        return std::nullopt;
    }
    std::array<uint8_t, 16> bytes{};
    const uint32_t d1 = id.data1;
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(d1 >> (8 * i));
    }
    bytes[4] = static_cast<uint8_t>(id.data2);
    bytes[5] = static_cast<uint8_t>(id.data2 >> 8);
    bytes[6] = static_cast<uint8_t>(id.data3);
    bytes[7] = static_cast<uint8_t>(id.data3 >> 8);
    std::memcpy(bytes.data() + 8, id.data4, 8);
    return bytes;
}

bool WriteSerializedRecord(CArchive& ar, const QString& guid, const uint8_t* data, std::size_t length)
{
    const auto id = GuidFromText(guid);
    if (!id || length > UINT32_MAX || (length && !data)) {
        return false;
    }
    ar.Flush();
    CFile* file = ar.GetFile();
    if (!file) {
        return false;
    }
    const uint64_t start = file->GetPosition();
    if (start > UINT32_MAX) {
        return false;
    }
    std::vector<uint8_t> head(id->begin(), id->end());
    head.push_back(static_cast<uint8_t>(kRecordVersion));
    head.push_back(0);
    head.insert(head.end(), kKeyBlock, 0);   // no key
    Put32(head, static_cast<uint32_t>(length));
    ar.Write(head.data(), head.size());
    if (length) {
        ar.Write(data, length);
    }
    std::vector<uint8_t> tail;
    Put32(tail, static_cast<uint32_t>(start));
    tail.insert(tail.end(), kEndMarker.begin(), kEndMarker.end());
    ar.Write(tail.data(), tail.size());
    ar.Flush();
    return true;
}

std::optional<std::vector<uint8_t>> FindSerializedRecord(CArchive& ar, const QString& guid, uint64_t maxLength)
{
    const auto id = GuidFromText(guid);
    if (!id) {
        return std::nullopt;
    }
    ar.Flush();
    CFile* file = ar.GetFile();
    if (!file || !file->IsSeekable()) {
        return std::nullopt;
    }
    PositionKeeper keep(*file);
    try {
        return Find(*file, *id, maxLength);
    } catch (const CException&) {
        // A seek or read the file refuses ends the search.
        return std::nullopt;
    }
}

} // namespace orvia
