#include "platform/archive/WholeFile.h"

#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/log/Logger.h"
#include "platform/registry/AtomicFile.h"

#include <QString>

#include <cerrno>
#include <string>
#include <string_view>

namespace orvia {

void WriteWholeFile(const QString& path, std::span<const uint8_t> bytes)
{
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!AtomicFile::Write(path.toStdString(), text, &error)) {
        const int cause = errno;
        CLogger::Instance().Log(7, "Files", "Cannot write %s: %s", path.toUtf8().constData(), error.c_str());
        CFileException::ThrowOsError(cause != 0 ? cause : EIO, path);
    }
}

void WriteWholeFile(const QString& path, const CMemFile& memory)
{
    WriteWholeFile(path, memory.GetData());
}

} // namespace orvia
