#include "models3d/primitive/ModelFileAccess.h"

#include "models3d/wavefront/ModelText.h"
#include "platform/paths/PathService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia {

bool CanReadModelFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const std::string local = orvia::ServiceOrDefault<PathService>().ToLocal(path);
    // O_NONBLOCK: a FIFO must not wait for a writer before it is refused.
    const int fd = ::open(local.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}

bool ReadModelFileBytes(const QString& path, std::string* bytes)
{
    return !path.isEmpty() && ModelText::ReadRegularFile(orvia::ServiceOrDefault<PathService>().ToLocal(path), bytes);
}

bool HasModelExtension(const QString& path, const char* extension)
{
    return path.endsWith(QLatin1String(extension), Qt::CaseInsensitive);
}

} // namespace orvia
