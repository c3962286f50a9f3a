#include "mainframe/MessageFileKind.h"

#include "platform/archive/LittleEndian.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orvia {

namespace {

constexpr unsigned char kCompoundSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

} // namespace

int32_t GetMessageFileKind(const QString& path, int* error)
{
    if (error)
        *error = 0;
    const QByteArray local = path.toUtf8();
    std::FILE* file = std::fopen(local.constData(), "rb");
    if (!file) {
        if (error)
            *error = errno;
        return filekind::kMissing;
    }
    unsigned char head[8] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    const bool failed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        // A folder opens but cannot be read.
        if (error)
            *error = readError;
        return filekind::kMissing;
    }
    if (got == sizeof head && std::memcmp(head, kCompoundSignature, sizeof head) == 0)
        return filekind::kCompound;
    if (got < 4)
        return filekind::kTooShort;
    const uint32_t word = ReadLittleEndian32(head);
    const uint32_t low = word & 0xFFFFu;
    if (low == 0x4D27u)
        return filekind::kMacro;
    if (low != 0)
        return static_cast<int32_t>(word >> 16);
    return static_cast<int32_t>(word);
}

} // namespace orvia
