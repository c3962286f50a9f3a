// The type of a stored message file from its first bytes.

#include "automation/root/MessageFileType.h"

#include <QFile>

#include <array>
#include <cstring>

namespace orvia::automation {

namespace {

// The signature that opens every structured-storage (compound) file.
constexpr std::array<unsigned char, 8> kStructuredStorageSignature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// A first word whose low 16 bits are this is its own kind code.
constexpr uint32_t kWholeWordLowCode = 19751;

struct KindType
{
    int64_t code;
    int32_t type;
};

constexpr std::array<KindType, 11> kKindTypes{{
    {0, 0},
    {0x1200, 1},
    {0x2700, 2},
    {0x4D27, 3},
    {0xC2020000, 4},
    {0xC2040000, 4},
    {CMessageFileType::kStructuredStorage, 5},
    {0x1234, 6},
    {0x525, 7},
    {0x42000000, 8},
    {0x29A, 9},
}};

} // namespace

int64_t CMessageFileType::KindCode(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return kCannotOpen;
    const QByteArray head = file.read(static_cast<qint64>(kStructuredStorageSignature.size()));
    if (head.size() == static_cast<qsizetype>(kStructuredStorageSignature.size())
        && std::memcmp(head.constData(), kStructuredStorageSignature.data(), kStructuredStorageSignature.size()) == 0)
        return kStructuredStorage;
    if (head.size() < 4)
        return kTooShort;
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= static_cast<uint32_t>(static_cast<unsigned char>(head[i])) << (8 * i);
    const uint32_t low = word & 0xFFFF;
    if (low == kWholeWordLowCode)
        return kWholeWordLowCode;
    if (low != 0)
        return word >> 16;
    return word;
}

int32_t CMessageFileType::TypeOfKindCode(int64_t code)
{
    for (const KindType& entry : kKindTypes) {
        if (entry.code == code)
            return entry.type;
    }
    return kUnknownType;
}

} // namespace orvia::automation
