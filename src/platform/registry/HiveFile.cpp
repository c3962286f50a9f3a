#include "platform/registry/HiveFile.h"
#include "platform/registry/RegistryText.h"

#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryValueTypes.h"
#include "platform/registry/RegistryStore.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace orvia {

namespace {

using HiveValue = CRegistryStore::Value;
using HiveValueType = CRegistryStore::ValueType;

// The file's layout.
constexpr size_t kHiveBaseBlockBytes = 4096;
constexpr size_t kHiveBinAlignment = 4096;
constexpr size_t kHiveBinHeaderBytes = 32;
constexpr size_t kHiveCellAlignment = 8;
constexpr size_t kHiveChecksumOffset = 0x1FC;
constexpr size_t kHiveChecksumWords = kHiveChecksumOffset / 4;
constexpr uint32_t kHiveMajorVersion = 1;
constexpr uint32_t kHiveWrittenMinorVersion = 5;
constexpr uint32_t kHiveLastMinorVersion = 6;
constexpr uint32_t kHiveFirstBigDataVersion = 4; // "db" records from 1.4 on
constexpr uint32_t kHiveNoCell = 0xFFFFFFFFu;

// Base block fields.
constexpr size_t kHiveSequence1 = 0x04;
constexpr size_t kHiveSequence2 = 0x08;
constexpr size_t kHiveTimestamp = 0x0C;
constexpr size_t kHiveMajor = 0x14;
constexpr size_t kHiveMinor = 0x18;
constexpr size_t kHiveFileType = 0x1C;
constexpr size_t kHiveFileFormat = 0x20;
constexpr size_t kHiveRootCell = 0x24;
constexpr size_t kHiveBinsSize = 0x28;
constexpr size_t kHiveClustering = 0x2C;
constexpr size_t kHiveFileName = 0x30;
constexpr size_t kHiveFileNameChars = 31;

// Key node ("nk") fields, from the record's start.
constexpr size_t kHiveNkFlags = 0x02;
constexpr size_t kHiveNkTimestamp = 0x04;
constexpr size_t kHiveNkParent = 0x10;
constexpr size_t kHiveNkSubkeys = 0x14;
constexpr size_t kHiveNkSubkeyList = 0x1C;
constexpr size_t kHiveNkVolatileList = 0x20;
constexpr size_t kHiveNkValues = 0x24;
constexpr size_t kHiveNkValueList = 0x28;
constexpr size_t kHiveNkSecurity = 0x2C;
constexpr size_t kHiveNkClass = 0x30;
constexpr size_t kHiveNkMaxSubkeyName = 0x34;
constexpr size_t kHiveNkMaxValueName = 0x3C;
constexpr size_t kHiveNkMaxValueData = 0x40;
constexpr size_t kHiveNkNameLength = 0x48;
constexpr size_t kHiveNkName = 0x4C;
constexpr uint16_t kHiveKeyIsRoot = 0x0004;
constexpr uint16_t kHiveKeyNoDelete = 0x0008;
constexpr uint16_t kHiveKeyLatin1Name = 0x0020;

// Value ("vk") fields.
constexpr size_t kHiveVkNameLength = 0x02;
constexpr size_t kHiveVkDataSize = 0x04;
constexpr size_t kHiveVkData = 0x08;
constexpr size_t kHiveVkType = 0x0C;
constexpr size_t kHiveVkFlags = 0x10;
constexpr size_t kHiveVkName = 0x14;
constexpr uint16_t kHiveValueLatin1Name = 0x0001;
constexpr uint32_t kHiveDataInline = 0x80000000u;
constexpr size_t kHiveInlineBytes = 4;
constexpr size_t kHiveSegmentBytes = 16344;

// Limits the registry itself keeps.
constexpr int kHiveMaxDepth = 512;
constexpr qsizetype kHiveMaxKeyNameChars = 255;
constexpr qsizetype kHiveMaxValueNameChars = 16383;
constexpr size_t kHiveSubkeysPerList = 500;


// The security record: full key access (KEY_ALL_ACCESS), inherited by subkeys.
constexpr uint32_t kHiveKeyAllAccess = 0x000F003Fu;
constexpr uint8_t kHiveContainerInherit = 0x02;
constexpr uint16_t kHiveSelfRelativeWithDacl = 0x8004; // not a command id

uint16_t HiveRead16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t HiveRead32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

uint32_t HiveChecksum(const uint8_t* block)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < kHiveChecksumWords; ++i)
        sum ^= HiveRead32(block + 4 * i);
    if (sum == 0xFFFFFFFFu)
        return 0xFFFFFFFEu;
    return sum == 0 ? 1 : sum;
}

std::string HiveAt(const char* reason, uint32_t offset)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s at offset 0x%x", reason, offset);
    return text;
}

uint64_t HiveLittleEndian(const std::vector<uint8_t>& bytes)
{
    uint64_t number = 0;
    for (size_t i = bytes.size(); i-- > 0;)
        number = number << 8 | bytes[i];
    return number;
}

// The value that a type and its data bytes stand for; data that does not fit
// its type stays raw bytes with the type number (as the .reg reader keeps it).
HiveValue HiveDecodeValue(uint32_t type, std::vector<uint8_t> bytes)
{
    switch (type) {
    case registry::kRegSz:
    case registry::kRegExpandSz:
        if (std::optional<QString> text = registry::Utf16RegistryText(bytes))
            return type == registry::kRegSz ? HiveValue::FromString(*text) : HiveValue::FromExpandString(*text);
        break;
    case registry::kRegMultiSz:
        if (std::optional<QString> all = registry::Utf16RegistryText(bytes)) {
            if (!all->isEmpty() && all->back() == u'\0')
                all->chop(1);
            return HiveValue::FromMultiString(all->isEmpty() ? QStringList{} : all->split(u'\0'));
        }
        break;
    case registry::kRegDword:
        if (bytes.size() == 4)
            return HiveValue::FromDword(static_cast<uint32_t>(HiveLittleEndian(bytes)));
        break;
    case registry::kRegQword:
        if (bytes.size() == 8)
            return HiveValue::FromQword(HiveLittleEndian(bytes));
        break;
    default:
        break;
    }
    HiveValue value = HiveValue::FromBinary(std::move(bytes));
    value.binaryType = type;
    return value;
}

void HiveAppendUtf16(std::vector<uint8_t>& bytes, QStringView text)
{
    for (QChar c : text) {
        bytes.push_back(static_cast<uint8_t>(c.unicode() & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c.unicode() >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
}

// The type number and data bytes a value is stored with.
uint32_t HiveEncodeValue(const HiveValue& value, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    switch (value.type) {
    case HiveValueType::String:
        HiveAppendUtf16(bytes, value.text);
        return registry::kRegSz;
    case HiveValueType::ExpandString:
        HiveAppendUtf16(bytes, value.text);
        return registry::kRegExpandSz;
    case HiveValueType::MultiString:
        for (const QString& item : value.list)
            HiveAppendUtf16(bytes, item);
        bytes.push_back(0);
        bytes.push_back(0);
        return registry::kRegMultiSz;
    case HiveValueType::Dword:
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value.number >> (8 * i)));
        return registry::kRegDword;
    case HiveValueType::Qword:
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>(value.number >> (8 * i)));
        return registry::kRegQword;
    case HiveValueType::Binary:
        bytes = value.bytes;
        return value.binaryType;
    }
    return value.binaryType;
}

bool HiveFitsLatin1(QStringView name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// A name's stored bytes: Latin-1 where every character fits, else UTF-16LE.
std::vector<uint8_t> HiveNameBytes(QStringView name, bool* latin1)
{
    std::vector<uint8_t> bytes;
    *latin1 = HiveFitsLatin1(name);
    for (QChar c : name) {
        bytes.push_back(static_cast<uint8_t>(c.unicode() & 0xFF));
        if (!*latin1)
            bytes.push_back(static_cast<uint8_t>(c.unicode() >> 8));
    }
    return bytes;
}

// The registry's order of subkeys and the lists' hash: by upper-case name.
QString HiveUpperName(const QString& name)
{
    QString upper = name;
    for (QChar& c : upper)
        c = c.toUpper();
    return upper;
}

uint32_t HiveNameHash(const QString& upper)
{
    uint32_t hash = 0;
    for (QChar c : upper)
        hash = hash * 37 + c.unicode();
    return hash;
}

// ---- reading ----

class HiveReader
{
public:
    explicit HiveReader(std::string_view file) : m_file(file) {}

    std::optional<RegKey> Run(std::string* error)
    {
        RegKey root;
        if (!ReadBaseBlock() || !ReadKey(m_rootCell, 0, root)) {
            if (error)
                *error = m_error;
            return std::nullopt;
        }
        return root;
    }

private:
    bool Fail(std::string reason)
    {
        m_error = std::move(reason);
        return false;
    }

    bool ReadBaseBlock()
    {
        if (m_file.size() < kHiveBaseBlockBytes)
            return Fail("not a registry hive: shorter than its base block");
        if (m_file.size() > HiveFile::kMaxFileBytes)
            return Fail("the hive is larger than a profile can be");
        const auto* block = reinterpret_cast<const uint8_t*>(m_file.data());
        if (std::memcmp(block, "regf", 4) != 0)
            return Fail("not a registry hive: no \"regf\" signature");
        if (HiveRead32(block + kHiveChecksumOffset) != HiveChecksum(block))
            return Fail("the hive's base block is damaged (checksum)");
        m_minor = HiveRead32(block + kHiveMinor);
        if (HiveRead32(block + kHiveMajor) != kHiveMajorVersion || m_minor > kHiveLastMinorVersion)
            return Fail("the hive has a format version this reader does not know");
        if (HiveRead32(block + kHiveFileType) != 0)
            return Fail("the file is a hive's log, not the hive");
        const uint32_t binsSize = HiveRead32(block + kHiveBinsSize);
        if (binsSize % kHiveBinAlignment != 0 || binsSize > m_file.size() - kHiveBaseBlockBytes)
            return Fail("the hive's bins run past the end of the file");
        m_bins = reinterpret_cast<const uint8_t*>(m_file.data()) + kHiveBaseBlockBytes;
        m_binsSize = binsSize;
        m_budget = binsSize;
        m_rootCell = HiveRead32(block + kHiveRootCell);
        return true;
    }

    // The record of the cell in use at `offset`, at least `minBytes` long.
    const uint8_t* Cell(uint32_t offset, size_t minBytes, size_t* bytes)
    {
        if (offset == kHiveNoCell || offset % kHiveCellAlignment != 0 || offset < kHiveBinHeaderBytes ||
            static_cast<size_t>(offset) + 4 > m_binsSize) {
            Fail(HiveAt("a reference to a cell outside the bins", offset));
            return nullptr;
        }
        const auto size = static_cast<int32_t>(HiveRead32(m_bins + offset));
        if (size >= 0) {
            Fail(HiveAt("a reference to a free cell", offset));
            return nullptr;
        }
        const size_t cellBytes = static_cast<size_t>(-static_cast<int64_t>(size));
        if (cellBytes < 4 + minBytes || cellBytes > m_binsSize - offset) {
            Fail(HiveAt("a cell too small for its record or past the bins", offset));
            return nullptr;
        }
        *bytes = cellBytes - 4;
        return m_bins + offset + 4;
    }

    // Decoded bytes are charged to the bins' size: a file whose cells point
    // at the same data again and again cannot grow without bound.
    bool Spend(size_t bytes, uint32_t offset)
    {
        if (bytes > m_budget)
            return Fail(HiveAt("more data than the hive holds", offset));
        m_budget -= bytes;
        return true;
    }

    std::optional<QString> Name(const uint8_t* at, size_t length, bool latin1, uint32_t offset)
    {
        QString name;
        if (latin1) {
            name = QString::fromLatin1(reinterpret_cast<const char*>(at), static_cast<qsizetype>(length));
        } else {
            if (length % 2 != 0) {
                Fail(HiveAt("a UTF-16 name of an odd number of bytes", offset));
                return std::nullopt;
            }
            for (size_t i = 0; i < length; i += 2)
                name.append(QChar(HiveRead16(at + i)));
        }
        if (!RegKey::IsStorableName(name)) {
            Fail(HiveAt("a name with a line break, NUL or broken UTF-16", offset));
            return std::nullopt;
        }
        return name;
    }

    bool ReadKey(uint32_t offset, int depth, RegKey& key)
    {
        if (depth > kHiveMaxDepth)
            return Fail(HiveAt("keys nested deeper than the registry allows", offset));
        if (!m_keysSeen.insert(offset).second)
            return Fail(HiveAt("a key reached twice", offset));
        size_t bytes = 0;
        const uint8_t* nk = Cell(offset, kHiveNkName, &bytes);
        if (!nk)
            return false;
        if (nk[0] != 'n' || nk[1] != 'k')
            return Fail(HiveAt("no key record", offset));
        const size_t nameLength = HiveRead16(nk + kHiveNkNameLength);
        if (kHiveNkName + nameLength > bytes)
            return Fail(HiveAt("a key name past its cell", offset));
        if (depth > 0) {
            const bool latin1 = (HiveRead16(nk + kHiveNkFlags) & kHiveKeyLatin1Name) != 0;
            std::optional<QString> name = Name(nk + kHiveNkName, nameLength, latin1, offset);
            if (!name)
                return false;
            if (name->isEmpty() || name->contains(u'\\'))
                return Fail(HiveAt("a key name that is empty or holds a backslash", offset));
            key = RegKey(*name);
        }
        const uint32_t values = HiveRead32(nk + kHiveNkValues);
        const uint32_t valueList = HiveRead32(nk + kHiveNkValueList);
        const uint32_t subkeys = HiveRead32(nk + kHiveNkSubkeys);
        const uint32_t subkeyList = HiveRead32(nk + kHiveNkSubkeyList);
        return (values == 0 || ReadValues(valueList, values, key)) &&
               (subkeys == 0 || ReadSubkeys(subkeyList, subkeys, depth, key));
    }

    bool ReadValues(uint32_t listOffset, uint32_t count, RegKey& key)
    {
        size_t bytes = 0;
        const uint8_t* list = Cell(listOffset, 0, &bytes);
        if (!list)
            return false;
        if (count > bytes / 4)
            return Fail(HiveAt("a value list shorter than its count", listOffset));
        QSet<QString> names;
        for (uint32_t i = 0; i < count; ++i) {
            if (!ReadValue(HiveRead32(list + 4 * i), key, names))
                return false;
        }
        return true;
    }

    bool ReadValue(uint32_t offset, RegKey& key, QSet<QString>& names)
    {
        size_t bytes = 0;
        const uint8_t* vk = Cell(offset, kHiveVkName, &bytes);
        if (!vk)
            return false;
        if (vk[0] != 'v' || vk[1] != 'k')
            return Fail(HiveAt("no value record", offset));
        const size_t nameLength = HiveRead16(vk + kHiveVkNameLength);
        if (kHiveVkName + nameLength > bytes)
            return Fail(HiveAt("a value name past its cell", offset));
        if (!Spend(nameLength, offset))
            return false;
        const bool latin1 = (HiveRead16(vk + kHiveVkFlags) & kHiveValueLatin1Name) != 0;
        std::optional<QString> name = Name(vk + kHiveVkName, nameLength, latin1, offset);
        if (!name)
            return false;
        const qsizetype before = names.size();
        names.insert(name->toCaseFolded());
        if (names.size() == before)
            return Fail(HiveAt("two values of one name", offset));
        std::vector<uint8_t> data;
        if (!ReadData(vk, offset, data))
            return false;
        key.AppendNewValue(*name, HiveDecodeValue(HiveRead32(vk + kHiveVkType), std::move(data)));
        return true;
    }

    bool ReadData(const uint8_t* vk, uint32_t offset, std::vector<uint8_t>& data)
    {
        const uint32_t sizeField = HiveRead32(vk + kHiveVkDataSize);
        const uint32_t dataCell = HiveRead32(vk + kHiveVkData);
        if (sizeField & kHiveDataInline) {
            const size_t size = sizeField & ~kHiveDataInline;
            if (size > kHiveInlineBytes)
                return Fail(HiveAt("more than four bytes of data inside a value record", offset));
            data.assign(vk + kHiveVkData, vk + kHiveVkData + size);
            return true;
        }
        if (sizeField == 0)
            return true;
        if (!Spend(sizeField, offset))
            return false;
        if (m_minor >= kHiveFirstBigDataVersion && sizeField > kHiveSegmentBytes)
            return ReadBigData(dataCell, sizeField, data);
        size_t bytes = 0;
        const uint8_t* cell = Cell(dataCell, sizeField, &bytes);
        if (!cell)
            return false;
        data.assign(cell, cell + sizeField);
        return true;
    }

    bool ReadBigData(uint32_t offset, uint32_t size, std::vector<uint8_t>& data)
    {
        size_t bytes = 0;
        const uint8_t* db = Cell(offset, 8, &bytes);
        if (!db)
            return false;
        if (db[0] != 'd' || db[1] != 'b')
            return Fail(HiveAt("no big-data record for a value of more than 16344 bytes", offset));
        const uint32_t segments = HiveRead16(db + 2);
        const uint32_t listOffset = HiveRead32(db + 4);
        if (static_cast<uint64_t>(segments) * kHiveSegmentBytes < size)
            return Fail(HiveAt("too few big-data segments for the value's size", offset));
        const uint8_t* list = Cell(listOffset, static_cast<size_t>(segments) * 4, &bytes);
        if (!list)
            return false;
        data.reserve(size);
        for (uint32_t i = 0; i < segments && data.size() < size; ++i) {
            const size_t take = std::min<size_t>(kHiveSegmentBytes, size - data.size());
            const uint8_t* segment = Cell(HiveRead32(list + 4 * i), take, &bytes);
            if (!segment)
                return false;
            data.insert(data.end(), segment, segment + take);
        }
        return true;
    }

    bool ReadSubkeys(uint32_t listOffset, uint32_t count, int depth, RegKey& key)
    {
        std::vector<uint32_t> keys;
        if (!ReadSubkeyList(listOffset, true, keys))
            return false;
        if (keys.size() != count)
            return Fail(HiveAt("a subkey list that does not hold the key's number of subkeys", listOffset));
        QSet<QString> names;
        for (uint32_t child : keys) {
            RegKey read;
            if (!ReadKey(child, depth + 1, read))
                return false;
            const qsizetype before = names.size();
            names.insert(read.Name().toCaseFolded());
            if (names.size() == before)
                return Fail(HiveAt("two subkeys of one name", child));
            key.AppendNewChild(std::move(read));
        }
        return true;
    }

    // The key cells of a subkey list; an index ("ri") holds lists, not
    // further indexes.
    bool ReadSubkeyList(uint32_t offset, bool indexAllowed, std::vector<uint32_t>& keys)
    {
        size_t bytes = 0;
        const uint8_t* list = Cell(offset, 4, &bytes);
        if (!list)
            return false;
        const size_t count = HiveRead16(list + 2);
        const bool pairs = (list[0] == 'l' && (list[1] == 'f' || list[1] == 'h'));
        const bool plain = (list[0] == 'l' && list[1] == 'i');
        const bool index = (list[0] == 'r' && list[1] == 'i');
        if (!pairs && !plain && !(index && indexAllowed))
            return Fail(HiveAt("no subkey list", offset));
        const size_t stride = pairs ? 8 : 4;
        if (count > (bytes - 4) / stride)
            return Fail(HiveAt("a subkey list shorter than its count", offset));
        for (size_t i = 0; i < count; ++i) {
            const uint32_t entry = HiveRead32(list + 4 + stride * i);
            if (index) {
                if (!ReadSubkeyList(entry, false, keys))
                    return false;
            } else {
                keys.push_back(entry);
            }
        }
        return true;
    }

    std::string_view m_file;
    const uint8_t* m_bins = nullptr;
    size_t m_binsSize = 0;
    size_t m_budget = 0;
    uint32_t m_minor = 0;
    uint32_t m_rootCell = kHiveNoCell;
    std::unordered_set<uint32_t> m_keysSeen;
    std::string m_error;
};

// ---- writing ----

std::vector<uint8_t> HiveSid(std::initializer_list<uint32_t> subAuthorities)
{
    constexpr uint8_t kNtAuthority = 5;
    std::vector<uint8_t> sid = {1, static_cast<uint8_t>(subAuthorities.size()), 0, 0, 0, 0, 0, kNtAuthority};
    for (uint32_t sub : subAuthorities) {
        for (int i = 0; i < 4; ++i)
            sid.push_back(static_cast<uint8_t>(sub >> (8 * i)));
    }
    return sid;
}

void HivePut16(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void HivePut32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

void HivePut64(std::vector<uint8_t>& bytes, size_t at, uint64_t value)
{
    HivePut32(bytes, at, static_cast<uint32_t>(value));
    HivePut32(bytes, at + 4, static_cast<uint32_t>(value >> 32));
}

// A self-relative security descriptor: owner the administrators, group the
// local system, and a list granting full access to the local system, the
// administrators and interactive users, inherited by every subkey.
std::vector<uint8_t> HiveSecurityDescriptor()
{
    const std::vector<uint8_t> system = HiveSid({18});
    const std::vector<uint8_t> admins = HiveSid({32, 544});
    const std::vector<uint8_t> interactive = HiveSid({4});
    std::vector<uint8_t> acl(8, 0);
    uint16_t aces = 0;
    for (const std::vector<uint8_t>* sid : {&system, &admins, &interactive}) {
        const size_t at = acl.size();
        acl.resize(at + 8 + sid->size(), 0);
        acl[at] = 0; // access allowed
        acl[at + 1] = kHiveContainerInherit;
        HivePut16(acl, at + 2, static_cast<uint16_t>(8 + sid->size()));
        HivePut32(acl, at + 4, kHiveKeyAllAccess);
        std::copy(sid->begin(), sid->end(), acl.begin() + static_cast<std::ptrdiff_t>(at + 8));
        ++aces;
    }
    acl[0] = 2; // revision
    HivePut16(acl, 2, static_cast<uint16_t>(acl.size()));
    HivePut16(acl, 4, aces);

    constexpr size_t kHeader = 20;
    std::vector<uint8_t> sd(kHeader, 0);
    sd[0] = 1;
    HivePut16(sd, 2, kHiveSelfRelativeWithDacl);
    const size_t daclAt = kHeader;
    const size_t ownerAt = daclAt + acl.size();
    const size_t groupAt = ownerAt + admins.size();
    HivePut32(sd, 4, static_cast<uint32_t>(ownerAt));
    HivePut32(sd, 8, static_cast<uint32_t>(groupAt));
    HivePut32(sd, 16, static_cast<uint32_t>(daclAt));
    sd.insert(sd.end(), acl.begin(), acl.end());
    sd.insert(sd.end(), admins.begin(), admins.end());
    sd.insert(sd.end(), system.begin(), system.end());
    return sd;
}

uint64_t HiveFileTimeNow()
{
    constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ull; // 1601 to 1970 in 100 ns
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochAsFileTime +
           static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100);
}

class HiveWriter
{
public:
    std::optional<std::string> Run(const RegKey& key, const QString& rootName, std::string* error)
    {
        m_time = HiveFileTimeNow();
        m_security = WriteSecurity();
        uint32_t root = 0;
        if (!WriteKey(key, rootName, kHiveNoCell, true, root)) {
            if (error)
                *error = m_error;
            return std::nullopt;
        }
        HivePut32(m_bins, m_security + 4 + 0x0C, m_keys); // the security record's reference count
        CloseBin();
        std::vector<uint8_t> block(kHiveBaseBlockBytes, 0);
        std::memcpy(block.data(), "regf", 4);
        HivePut32(block, kHiveSequence1, 1);
        HivePut32(block, kHiveSequence2, 1);
        HivePut64(block, kHiveTimestamp, m_time);
        HivePut32(block, kHiveMajor, kHiveMajorVersion);
        HivePut32(block, kHiveMinor, kHiveWrittenMinorVersion);
        HivePut32(block, kHiveFileType, 0);
        HivePut32(block, kHiveFileFormat, 1);
        HivePut32(block, kHiveRootCell, root);
        HivePut32(block, kHiveBinsSize, static_cast<uint32_t>(m_bins.size()));
        HivePut32(block, kHiveClustering, 1);
        const QString fileName = rootName.right(kHiveFileNameChars);
        for (qsizetype i = 0; i < fileName.size(); ++i)
            HivePut16(block, kHiveFileName + 2 * static_cast<size_t>(i), fileName[i].unicode());
        HivePut32(block, kHiveChecksumOffset, HiveChecksum(block.data()));
        std::string file(reinterpret_cast<const char*>(block.data()), block.size());
        file.append(reinterpret_cast<const char*>(m_bins.data()), m_bins.size());
        return file;
    }

private:
    bool Fail(std::string reason)
    {
        m_error = std::move(reason);
        return false;
    }

    // A new cell in use for a record of `recordBytes`, zero-filled; returns
    // its offset. A cell never crosses a bin: a bin too full for it is
    // closed and a new one, as large as the cell needs, begun.
    uint32_t Allocate(size_t recordBytes)
    {
        const size_t cellBytes = (4 + recordBytes + kHiveCellAlignment - 1) / kHiveCellAlignment * kHiveCellAlignment;
        if (m_used + cellBytes > m_bins.size()) {
            CloseBin();
            const size_t binStart = m_bins.size();
            const size_t binBytes =
                (kHiveBinHeaderBytes + cellBytes + kHiveBinAlignment - 1) / kHiveBinAlignment * kHiveBinAlignment;
            m_bins.resize(binStart + binBytes, 0);
            std::memcpy(m_bins.data() + binStart, "hbin", 4);
            HivePut32(m_bins, binStart + 4, static_cast<uint32_t>(binStart));
            HivePut32(m_bins, binStart + 8, static_cast<uint32_t>(binBytes));
            HivePut64(m_bins, binStart + 0x14, m_time);
            m_used = binStart + kHiveBinHeaderBytes;
        }
        const size_t offset = m_used;
        HivePut32(m_bins, offset, static_cast<uint32_t>(-static_cast<int32_t>(cellBytes)));
        m_used += cellBytes;
        return static_cast<uint32_t>(offset);
    }

    // The rest of the current bin becomes one free cell.
    void CloseBin()
    {
        if (m_used < m_bins.size())
            HivePut32(m_bins, m_used, static_cast<uint32_t>(m_bins.size() - m_used));
        m_used = m_bins.size();
    }

    size_t Record(uint32_t cell) const { return static_cast<size_t>(cell) + 4; }

    uint32_t WriteSecurity()
    {
        const std::vector<uint8_t> descriptor = HiveSecurityDescriptor();
        const uint32_t cell = Allocate(0x14 + descriptor.size());
        const size_t at = Record(cell);
        m_bins[at] = 's';
        m_bins[at + 1] = 'k';
        HivePut32(m_bins, at + 0x04, cell); // the list of security records: this one alone
        HivePut32(m_bins, at + 0x08, cell);
        HivePut32(m_bins, at + 0x10, static_cast<uint32_t>(descriptor.size()));
        std::copy(descriptor.begin(), descriptor.end(), m_bins.begin() + static_cast<std::ptrdiff_t>(at + 0x14));
        return cell;
    }

    bool WriteKey(const RegKey& key, const QString& name, uint32_t parent, bool root, uint32_t& cell)
    {
        if (name.size() > kHiveMaxKeyNameChars)
            return Fail("the key name \"" + name.left(40).toStdString() + "...\" is longer than 255 characters");
        bool latin1 = false;
        const std::vector<uint8_t> nameBytes = HiveNameBytes(name, &latin1);
        cell = Allocate(kHiveNkName + nameBytes.size());
        ++m_keys;
        const size_t at = Record(cell);
        m_bins[at] = 'n';
        m_bins[at + 1] = 'k';
        uint16_t flags = latin1 ? kHiveKeyLatin1Name : 0;
        if (root)
            flags |= kHiveKeyIsRoot | kHiveKeyNoDelete;
        HivePut16(m_bins, at + kHiveNkFlags, flags);
        HivePut64(m_bins, at + kHiveNkTimestamp, m_time);
        HivePut32(m_bins, at + kHiveNkParent, parent);
        HivePut32(m_bins, at + kHiveNkSubkeyList, kHiveNoCell);
        HivePut32(m_bins, at + kHiveNkVolatileList, kHiveNoCell);
        HivePut32(m_bins, at + kHiveNkValueList, kHiveNoCell);
        HivePut32(m_bins, at + kHiveNkSecurity, m_security);
        HivePut32(m_bins, at + kHiveNkClass, kHiveNoCell);
        HivePut16(m_bins, at + kHiveNkNameLength, static_cast<uint16_t>(nameBytes.size()));
        std::copy(nameBytes.begin(), nameBytes.end(), m_bins.begin() + static_cast<std::ptrdiff_t>(at + kHiveNkName));
        return WriteValues(key, cell) && WriteSubkeys(key, cell);
    }

    bool WriteValues(const RegKey& key, uint32_t keyCell)
    {
        if (key.Values().empty())
            return true;
        std::vector<uint32_t> cells;
        uint32_t longestName = 0;
        uint32_t largestData = 0;
        for (const RegKey::NamedValue& value : key.Values()) {
            uint32_t dataBytes = 0;
            uint32_t valueCell = 0;
            if (!WriteValue(value, valueCell, dataBytes))
                return false;
            cells.push_back(valueCell);
            longestName = std::max(longestName, static_cast<uint32_t>(value.name.size() * 2));
            largestData = std::max(largestData, dataBytes);
        }
        const uint32_t list = Allocate(cells.size() * 4);
        for (size_t i = 0; i < cells.size(); ++i)
            HivePut32(m_bins, Record(list) + 4 * i, cells[i]);
        const size_t at = Record(keyCell);
        HivePut32(m_bins, at + kHiveNkValues, static_cast<uint32_t>(cells.size()));
        HivePut32(m_bins, at + kHiveNkValueList, list);
        HivePut32(m_bins, at + kHiveNkMaxValueName, longestName);
        HivePut32(m_bins, at + kHiveNkMaxValueData, largestData);
        return true;
    }

    bool WriteValue(const RegKey::NamedValue& value, uint32_t& cell, uint32_t& dataBytes)
    {
        if (value.name.size() > kHiveMaxValueNameChars)
            return Fail("the value name \"" + value.name.left(40).toStdString() +
                        "...\" is longer than 16383 characters");
        std::vector<uint8_t> data;
        const uint32_t type = HiveEncodeValue(value.value, data);
        if (data.size() >= kHiveDataInline)
            return Fail("the value \"" + value.name.toStdString() + "\" holds 2 GB or more");
        dataBytes = static_cast<uint32_t>(data.size());
        bool latin1 = false;
        const std::vector<uint8_t> nameBytes = HiveNameBytes(value.name, &latin1);
        // The data first: writing it may begin a new bin.
        uint32_t sizeField = dataBytes;
        uint32_t dataField = kHiveNoCell;
        std::array<uint8_t, kHiveInlineBytes> inlineData{};
        if (data.empty()) {
            sizeField = 0;
        } else if (data.size() <= kHiveInlineBytes) {
            sizeField = dataBytes | kHiveDataInline;
            std::copy(data.begin(), data.end(), inlineData.begin());
        } else {
            dataField = WriteData(data);
        }
        cell = Allocate(kHiveVkName + nameBytes.size());
        const size_t at = Record(cell);
        m_bins[at] = 'v';
        m_bins[at + 1] = 'k';
        HivePut16(m_bins, at + kHiveVkNameLength, static_cast<uint16_t>(nameBytes.size()));
        HivePut32(m_bins, at + kHiveVkDataSize, sizeField);
        if (sizeField & kHiveDataInline)
            std::copy(inlineData.begin(), inlineData.end(), m_bins.begin() + static_cast<std::ptrdiff_t>(at + kHiveVkData));
        else
            HivePut32(m_bins, at + kHiveVkData, dataField);
        HivePut32(m_bins, at + kHiveVkType, type);
        HivePut16(m_bins, at + kHiveVkFlags, latin1 ? kHiveValueLatin1Name : 0);
        std::copy(nameBytes.begin(), nameBytes.end(), m_bins.begin() + static_cast<std::ptrdiff_t>(at + kHiveVkName));
        return true;
    }

    // One cell, or beyond 16344 bytes a big-data record over segments.
    uint32_t WriteData(const std::vector<uint8_t>& data)
    {
        auto copyInto = [&](uint32_t cell, size_t from, size_t count) {
            std::copy(data.begin() + static_cast<std::ptrdiff_t>(from),
                      data.begin() + static_cast<std::ptrdiff_t>(from + count),
                      m_bins.begin() + static_cast<std::ptrdiff_t>(Record(cell)));
        };
        if (data.size() <= kHiveSegmentBytes) {
            const uint32_t cell = Allocate(data.size());
            copyInto(cell, 0, data.size());
            return cell;
        }
        std::vector<uint32_t> segments;
        for (size_t from = 0; from < data.size(); from += kHiveSegmentBytes) {
            const size_t count = std::min(kHiveSegmentBytes, data.size() - from);
            const uint32_t cell = Allocate(count);
            copyInto(cell, from, count);
            segments.push_back(cell);
        }
        const uint32_t list = Allocate(segments.size() * 4);
        for (size_t i = 0; i < segments.size(); ++i)
            HivePut32(m_bins, Record(list) + 4 * i, segments[i]);
        const uint32_t db = Allocate(12);
        m_bins[Record(db)] = 'd';
        m_bins[Record(db) + 1] = 'b';
        HivePut16(m_bins, Record(db) + 2, static_cast<uint16_t>(segments.size()));
        HivePut32(m_bins, Record(db) + 4, list);
        return db;
    }

    struct Subkey
    {
        uint32_t cell = 0;
        uint32_t hash = 0;
    };

    uint32_t WriteHashList(const std::vector<Subkey>& subkeys, size_t from, size_t count)
    {
        const uint32_t list = Allocate(4 + 8 * count);
        const size_t at = Record(list);
        m_bins[at] = 'l';
        m_bins[at + 1] = 'h';
        HivePut16(m_bins, at + 2, static_cast<uint16_t>(count));
        for (size_t i = 0; i < count; ++i) {
            HivePut32(m_bins, at + 4 + 8 * i, subkeys[from + i].cell);
            HivePut32(m_bins, at + 8 + 8 * i, subkeys[from + i].hash);
        }
        return list;
    }

    bool WriteSubkeys(const RegKey& key, uint32_t keyCell)
    {
        if (key.Children().empty())
            return true;
        std::vector<std::pair<QString, const RegKey*>> sorted;
        for (const RegKey& child : key.Children())
            sorted.emplace_back(HiveUpperName(child.Name()), &child);
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Subkey> subkeys;
        uint32_t longestName = 0;
        for (const auto& [upper, child] : sorted) {
            Subkey written;
            if (!WriteKey(*child, child->Name(), keyCell, false, written.cell))
                return false;
            written.hash = HiveNameHash(upper);
            subkeys.push_back(written);
            longestName = std::max(longestName, static_cast<uint32_t>(child->Name().size() * 2));
        }
        uint32_t list = 0;
        if (subkeys.size() <= kHiveSubkeysPerList) {
            list = WriteHashList(subkeys, 0, subkeys.size());
        } else {
            std::vector<uint32_t> parts;
            for (size_t from = 0; from < subkeys.size(); from += kHiveSubkeysPerList)
                parts.push_back(WriteHashList(subkeys, from, std::min(kHiveSubkeysPerList, subkeys.size() - from)));
            list = Allocate(4 + 4 * parts.size());
            m_bins[Record(list)] = 'r';
            m_bins[Record(list) + 1] = 'i';
            HivePut16(m_bins, Record(list) + 2, static_cast<uint16_t>(parts.size()));
            for (size_t i = 0; i < parts.size(); ++i)
                HivePut32(m_bins, Record(list) + 4 + 4 * i, parts[i]);
        }
        const size_t at = Record(keyCell);
        HivePut32(m_bins, at + kHiveNkSubkeys, static_cast<uint32_t>(subkeys.size()));
        HivePut32(m_bins, at + kHiveNkSubkeyList, list);
        HivePut32(m_bins, at + kHiveNkMaxSubkeyName, longestName);
        return true;
    }

    std::vector<uint8_t> m_bins;
    size_t m_used = 0;
    uint64_t m_time = 0;
    uint32_t m_security = 0;
    uint32_t m_keys = 0;
    std::string m_error;
};

} // namespace

std::optional<RegKey> HiveFile::Parse(std::string_view bytes, std::string* error)
{
    return HiveReader(bytes).Run(error);
}

std::optional<std::string> HiveFile::Write(const RegKey& key, const QString& rootName, std::string* error)
{
    return HiveWriter().Run(key, rootName, error);
}

} // namespace orvia
