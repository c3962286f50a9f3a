#include "app/ProcessHandleReport.h"

#include "app/ProcessHeapReport.h"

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
    std::string text = "Counting GUI Resources\nGDIObject Count is 0\nUserObject Count is 0\n";
    if (handles >= 0)
        text += QString::asprintf("Process Handle Count is %d\n", handles).toStdString();
    WriteNewPrivateFile(name, text);
    return name;
}

} // namespace orvia
