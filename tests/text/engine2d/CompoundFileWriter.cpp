#include "CompoundFileWriter.h"

#include <algorithm>
#include <cstring>

namespace orvia::test {

namespace {

constexpr uint32_t kSector = 512;
constexpr uint32_t kMini = 64;
constexpr uint32_t kEnd = 0xFFFFFFFE;
constexpr uint32_t kFree = 0xFFFFFFFF;
constexpr uint32_t kFatMark = 0xFFFFFFFD;
constexpr uint32_t kNone = 0xFFFFFFFF;

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Sectors(size_t bytes, uint32_t unit)
{
    return static_cast<uint32_t>((bytes + unit - 1) / unit);
}

void Chain(std::vector<uint32_t>& table, uint32_t start, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        table[start + i] = i + 1 == count ? kEnd : start + i + 1;
}

void PutEntry(std::vector<uint8_t>& dir, size_t index, const QString& name, uint8_t type, uint32_t child,
              uint32_t right, uint32_t start, uint32_t size)
{
    const size_t at = index * 128;
    const std::u16string units = name.toStdU16String();
    for (size_t i = 0; i < units.size() && i < 31; ++i)
        Put16(dir, at + i * 2, units[i]);
    Put16(dir, at + 64, static_cast<uint16_t>((std::min<size_t>(units.size(), 31) + 1) * 2));
    dir[at + 66] = type;
    dir[at + 67] = 1;   // black
    Put32(dir, at + 68, kNone);
    Put32(dir, at + 72, right);
    Put32(dir, at + 76, child);
    Put32(dir, at + 116, start);
    Put32(dir, at + 120, size);
}

} // namespace

CompoundFileImage WriteCompoundFile(const std::vector<std::pair<QString, std::vector<uint8_t>>>& streams)
{
    CompoundFileImage image;
    // The mini stream and its table.
    std::vector<uint8_t> miniStream;
    std::vector<uint32_t> miniFat;
    for (const auto& [name, data] : streams) {
        const bool mini = data.size() < 4096;
        image.streamInMini.push_back(mini);
        if (!mini || data.empty()) {
            image.streamStart.push_back(mini ? kEnd : 0);
            continue;
        }
        const uint32_t start = static_cast<uint32_t>(miniStream.size() / kMini);
        const uint32_t count = Sectors(data.size(), kMini);
        image.streamStart.push_back(start);
        miniStream.insert(miniStream.end(), data.begin(), data.end());
        miniStream.resize(static_cast<size_t>(start + count) * kMini, 0);
        miniFat.resize(start + count, kFree);
        Chain(miniFat, start, count);
    }
    const uint32_t dirSectors = Sectors((streams.size() + 1) * 128, kSector);
    const uint32_t miniFatSectors = Sectors(miniFat.size() * 4, kSector);
    const uint32_t miniStreamSectors = Sectors(miniStream.size(), kSector);
    uint32_t bigSectors = 0;
    for (size_t i = 0; i < streams.size(); ++i) {
        if (!image.streamInMini[i])
            bigSectors += Sectors(streams[i].second.size(), kSector);
    }
    const uint32_t rest = dirSectors + miniFatSectors + miniStreamSectors + bigSectors;
    uint32_t fatSectors = 1;
    while (fatSectors * (kSector / 4) < fatSectors + rest)
        ++fatSectors;
    const uint32_t total = fatSectors + rest;
    std::vector<uint32_t> fat(fatSectors * (kSector / 4), kFree);
    for (uint32_t i = 0; i < fatSectors; ++i)
        fat[i] = kFatMark;
    uint32_t next = fatSectors;
    image.directorySector = next;
    Chain(fat, next, dirSectors);
    next += dirSectors;
    const uint32_t miniFatStart = miniFatSectors ? next : kEnd;
    Chain(fat, next, miniFatSectors);
    next += miniFatSectors;
    const uint32_t miniStreamStart = miniStreamSectors ? next : kEnd;
    Chain(fat, next, miniStreamSectors);
    next += miniStreamSectors;
    for (size_t i = 0; i < streams.size(); ++i) {
        if (image.streamInMini[i])
            continue;
        const uint32_t count = Sectors(streams[i].second.size(), kSector);
        image.streamStart[i] = next;
        Chain(fat, next, count);
        next += count;
    }

    std::vector<uint8_t>& b = image.bytes;
    b.assign(static_cast<size_t>(total + 1) * kSector, 0);
    const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(b.data(), signature, 8);
    Put16(b, 24, 0x3E);
    Put16(b, 26, 3);
    Put16(b, 28, 0xFFFE);
    Put16(b, 30, 9);
    Put16(b, 32, 6);
    Put32(b, 44, fatSectors);
    Put32(b, 48, image.directorySector);
    Put32(b, 56, 4096);
    Put32(b, 60, miniFatStart);
    Put32(b, 64, miniFatSectors);
    Put32(b, 68, kEnd);
    Put32(b, 72, 0);
    for (uint32_t i = 0; i < 109; ++i)
        Put32(b, 76 + i * 4, i < fatSectors ? i : kFree);
    auto sectorAt = [](uint32_t sector) { return static_cast<size_t>(sector + 1) * kSector; };
    for (size_t i = 0; i < fat.size(); ++i)
        Put32(b, sectorAt(0) + i * 4, fat[i]);
    image.fatSector = 0;
    std::vector<uint8_t> dir(static_cast<size_t>(dirSectors) * kSector, 0);
    for (size_t i = 0; i < dir.size() / 128; ++i) {
        Put32(dir, i * 128 + 68, kNone);
        Put32(dir, i * 128 + 72, kNone);
        Put32(dir, i * 128 + 76, kNone);
    }
    PutEntry(dir, 0, QStringLiteral("Root Entry"), 5, streams.empty() ? kNone : 1, kNone, miniStreamStart,
             static_cast<uint32_t>(miniStream.size()));
    for (size_t i = 0; i < streams.size(); ++i) {
        const uint32_t right = i + 1 < streams.size() ? static_cast<uint32_t>(i + 2) : kNone;
        PutEntry(dir, i + 1, streams[i].first, 2, kNone, right, image.streamStart[i],
                 static_cast<uint32_t>(streams[i].second.size()));
    }
    std::memcpy(&b[sectorAt(image.directorySector)], dir.data(), dir.size());
    for (size_t i = 0; i < miniFat.size(); ++i)
        Put32(b, sectorAt(miniFatStart) + i * 4, miniFat[i]);
    if (!miniStream.empty())
        std::memcpy(&b[sectorAt(miniStreamStart)], miniStream.data(), miniStream.size());
    for (size_t i = 0; i < streams.size(); ++i) {
        if (!image.streamInMini[i] && !streams[i].second.empty())
            std::memcpy(&b[sectorAt(image.streamStart[i])], streams[i].second.data(), streams[i].second.size());
    }
    return image;
}

} // namespace orvia::test
