#include "app/ProcessHandleReport.h"

#include <QString>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace orvia {

int32_t OpenDescriptorCount()
{
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return -1;
    int32_t count = 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    ::closedir(folder);
    // The folder's own descriptor was open while it was read.
    return count > 0 ? count - 1 : 0;
}

std::string WriteProcessHandleReport(const std::string& folder, int32_t counter, int32_t handles)
{
    std::string name = folder;
    if (!name.empty() && name.back() != '/')
        name += '/';
    name += QString::asprintf("PROCESS_HANDLE_LOG%d.txt", counter).toStdString();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return name;
    std::string text = "Counting GUI Resources\nGDIObject Count is 0\nUserObject Count is 0\n";
    if (handles >= 0)
        text += QString::asprintf("Process Handle Count is %d\n", handles).toStdString();
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return name;
}

} // namespace orvia
