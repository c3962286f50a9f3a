#include "mainframe/MessageFileKind.h"

#include "platform/archive/LittleEndian.h"
#include "platform/archive/RegularFile.h"

#include <cstring>
#include <string>

namespace orvia {

namespace {

constexpr unsigned char kCompoundSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

} // namespace

int32_t GetMessageFileKind(const QString& path, int* error)
{
    if (error)
        *error = 0;
    std::string head;
    const int failure = ReadRegularFileHead(path.toUtf8().toStdString(), sizeof kCompoundSignature, head);
    if (failure != 0) {
        if (error)
            *error = failure;
        return filekind::kMissing;
    }
    if (head.size() == sizeof kCompoundSignature &&
        std::memcmp(head.data(), kCompoundSignature, sizeof kCompoundSignature) == 0)
        return filekind::kCompound;
    if (head.size() < 4)
        return filekind::kTooShort;
    const uint32_t word = ReadLittleEndian32(reinterpret_cast<const unsigned char*>(head.data()));
    const uint32_t low = word & 0xFFFFu;
    if (low == 0x4D27u)
        return filekind::kMacro;
    if (low != 0)
        return static_cast<int32_t>(word >> 16);
    return static_cast<int32_t>(word);
}

} // namespace orvia
