#include "text/engine2d/records/CompoundFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr uint32_t kMiniSectorSize = 64;
constexpr size_t kHeaderDifatEntries = 109;

uint16_t Half(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Word32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

bool CCompoundFile::Fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    m_entries.clear();
    return false;
}

uint32_t CCompoundFile::Word(size_t offset) const
{
    return Word32(&m_bytes[offset]);
}

bool CCompoundFile::OpenFile(const std::string& path, std::string* error)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return Fail(error, "the file cannot be opened");
    if (static_cast<uint64_t>(st.st_size) > kMaxFileSize)
        return Fail(error, "the file is larger than 64 MiB");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(error, "the file cannot be opened");
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return Fail(error, "the file cannot be read");
    return Open(bytes, error);
}

bool CCompoundFile::Open(std::span<const uint8_t> bytes, std::string* error)
{
    m_entries.clear();
    m_fat.clear();
    m_miniFat.clear();
    m_miniStream.clear();
    if (bytes.size() > kMaxFileSize)
        return Fail(error, "the file is larger than 64 MiB");
    if (bytes.size() < 512 || std::memcmp(bytes.data(), kSignature, sizeof(kSignature)) != 0)
        return Fail(error, "not a compound storage file");
    m_bytes.assign(bytes.begin(), bytes.end());
    const uint16_t major = Half(&m_bytes[26]);
    const uint16_t byteOrder = Half(&m_bytes[28]);
    const uint16_t sectorShift = Half(&m_bytes[30]);
    const uint16_t miniShift = Half(&m_bytes[32]);
    if (byteOrder != 0xFFFE)
        return Fail(error, "the compound file's byte order mark is wrong");
    if (!((major == 3 && sectorShift == 9) || (major == 4 && sectorShift == 12)) || miniShift != 6)
        return Fail(error, "the compound file's version or sector size is not supported");
    m_sectorSize = 1u << sectorShift;
    m_miniCutoff = Word(56);
    if (m_miniCutoff != 4096)
        return Fail(error, "the compound file's mini stream cutoff is not 4096");
    if (m_bytes.size() < m_sectorSize)
        return Fail(error, "the compound file ends inside its header");
    m_sectorCount = static_cast<uint32_t>((m_bytes.size() - m_sectorSize) / m_sectorSize);
    if (!ReadTables(error) || !ReadDirectory(error))
        return false;
    return true;
}

bool CCompoundFile::ReadTables(std::string* error)
{
    const uint32_t fatSectors = Word(44);
    const uint32_t difatStart = Word(68);
    const uint32_t difatSectors = Word(72);
    if (fatSectors == 0 || fatSectors > m_sectorCount || difatSectors > m_sectorCount)
        return Fail(error, "the compound file's allocation table has an impossible size");
    // The table's sector numbers: 109 in the header, the rest in a chain of index sectors.
    std::vector<uint32_t> fatLocations;
    for (size_t i = 0; i < kHeaderDifatEntries && fatLocations.size() < fatSectors; ++i)
        fatLocations.push_back(Word(76 + i * 4));
    const uint32_t perDifat = m_sectorSize / 4 - 1;
    uint32_t next = difatStart;
    for (uint32_t n = 0; fatLocations.size() < fatSectors; ++n) {
        if (n >= difatSectors || next >= m_sectorCount)
            return Fail(error, "the compound file's table index is broken");
        const size_t base = (static_cast<size_t>(next) + 1) * m_sectorSize;
        for (uint32_t i = 0; i < perDifat && fatLocations.size() < fatSectors; ++i)
            fatLocations.push_back(Word(base + i * 4));
        next = Word(base + perDifat * 4);
    }
    m_fat.reserve(static_cast<size_t>(fatSectors) * (m_sectorSize / 4));
    for (uint32_t location : fatLocations) {
        if (location >= m_sectorCount)
            return Fail(error, "the compound file's allocation table lies outside the file");
        const size_t base = (static_cast<size_t>(location) + 1) * m_sectorSize;
        for (uint32_t i = 0; i < m_sectorSize / 4; ++i)
            m_fat.push_back(Word(base + i * 4));
    }
    const uint32_t miniFatStart = Word(60);
    const uint32_t miniFatSectors = Word(64);
    if (miniFatSectors > m_sectorCount)
        return Fail(error, "the compound file's mini table has an impossible size");
    if (miniFatSectors > 0) {
        std::vector<uint8_t> table;
        std::string reason;
        if (!ReadChain(miniFatStart, static_cast<uint64_t>(miniFatSectors) * m_sectorSize, false, table, &reason))
            return Fail(error, reason);
        m_miniFat.resize(table.size() / 4);
        for (size_t i = 0; i < m_miniFat.size(); ++i)
            m_miniFat[i] = Word32(&table[i * 4]);
    }
    return true;
}

bool CCompoundFile::ReadChain(uint32_t start, uint64_t size, bool mini, std::vector<uint8_t>& out,
                              std::string* reason) const
{
    out.clear();
    const std::vector<uint32_t>& table = mini ? m_miniFat : m_fat;
    const uint32_t unit = mini ? kMiniSectorSize : m_sectorSize;
    const size_t limit = mini ? m_miniStream.size() / kMiniSectorSize : m_sectorCount;
    if (size > static_cast<uint64_t>(limit) * unit) {
        if (reason)
            *reason = "a stream of the compound file is larger than the file";
        return false;
    }
    out.reserve(static_cast<size_t>(size));
    std::vector<bool> visited(limit, false);
    uint32_t sector = start;
    while (out.size() < size) {
        if (sector > kMaxRegularSector || sector >= limit || sector >= table.size() || visited[sector]) {
            if (reason)
                *reason = "a sector chain of the compound file is broken";
            out.clear();
            return false;
        }
        const size_t take = static_cast<size_t>(std::min<uint64_t>(unit, size - out.size()));
        const uint8_t* from = mini ? &m_miniStream[static_cast<size_t>(sector) * unit]
                                   : &m_bytes[(static_cast<size_t>(sector) + 1) * unit];
        out.insert(out.end(), from, from + take);
        visited[sector] = true;
        sector = table[sector];
    }
    return true;
}

bool CCompoundFile::ReadDirectory(std::string* error)
{
    // The directory's chain: as many sectors as the table links, bounded by the file.
    const uint32_t start = Word(48);
    std::vector<uint8_t> directory;
    uint32_t sector = start;
    std::vector<bool> visited(m_sectorCount, false);
    while (sector != kEndOfChain) {
        if (sector >= m_sectorCount || sector >= m_fat.size() || visited[sector]
            || directory.size() / 128 >= kMaxDirectoryEntries)
            return Fail(error, "the compound file's directory chain is broken");
        visited[sector] = true;
        const uint8_t* from = &m_bytes[(static_cast<size_t>(sector) + 1) * m_sectorSize];
        directory.insert(directory.end(), from, from + m_sectorSize);
        sector = m_fat[sector];
    }
    const size_t count = std::min(directory.size() / 128, kMaxDirectoryEntries);
    if (count == 0)
        return Fail(error, "the compound file has no directory");
    m_entries.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = &directory[i * 128];
        Entry& entry = m_entries[i];
        const uint16_t nameBytes = Half(e + 64);
        entry.type = e[66];
        if (nameBytes >= 2 && nameBytes <= 64 && nameBytes % 2 == 0) {
            std::u16string name;
            for (uint32_t k = 0; k + 2 < nameBytes; k += 2)
                name.push_back(static_cast<char16_t>(Half(e + k)));
            entry.name = QString::fromStdU16String(name);
        }
        entry.left = Word32(e + 68);
        entry.right = Word32(e + 72);
        entry.child = Word32(e + 76);
        entry.start = Word32(e + 116);
        entry.size = Word32(e + 120);
        if (m_sectorSize == 4096)
            entry.size |= static_cast<uint64_t>(Word32(e + 124)) << 32;
    }
    if (m_entries[0].type != 5)
        return Fail(error, "the compound file's directory has no root");
    // The mini stream is the root's own stream.
    const Entry root = m_entries[0];
    if (root.size > 0 && root.start != kEndOfChain) {
        std::vector<uint8_t> mini;
        std::string reason;
        if (!ReadChain(root.start, root.size, false, mini, &reason))
            return Fail(error, reason);
        m_miniStream = std::move(mini);
    }
    return true;
}

std::vector<uint32_t> CCompoundFile::RootChildren() const
{
    std::vector<uint32_t> out;
    if (m_entries.empty())
        return out;
    std::vector<bool> seen(m_entries.size(), false);
    std::vector<uint32_t> pending{m_entries[0].child};
    while (!pending.empty()) {
        const uint32_t id = pending.back();
        pending.pop_back();
        if (id == kNoStream || id >= m_entries.size() || seen[id])
            continue;
        seen[id] = true;
        out.push_back(id);
        pending.push_back(m_entries[id].right);
        pending.push_back(m_entries[id].left);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<QString> CCompoundFile::StreamNames() const
{
    std::vector<QString> names;
    for (uint32_t id : RootChildren()) {
        if (m_entries[id].type == 2)
            names.push_back(m_entries[id].name);
    }
    return names;
}

std::optional<std::vector<uint8_t>> CCompoundFile::ReadStream(const QString& name, std::string* error) const
{
    if (error)
        error->clear();
    for (uint32_t id : RootChildren()) {
        const Entry& entry = m_entries[id];
        if (entry.type != 2 || entry.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (entry.size > kMaxStreamSize) {
            if (error)
                *error = "the stream is larger than 16 MiB";
            return std::nullopt;
        }
        std::vector<uint8_t> bytes;
        std::string reason;
        if (entry.size > 0
            && !ReadChain(entry.start, entry.size, entry.size < m_miniCutoff, bytes, &reason)) {
            if (error)
                *error = reason;
            return std::nullopt;
        }
        return bytes;
    }
    return std::nullopt;
}
