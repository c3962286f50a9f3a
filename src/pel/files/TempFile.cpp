#include "pel/files/TempFile.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvia::pel {

int CreateTempFile(std::string& path)
{
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = (folder && *folder) ? folder : "/tmp";
    if (pattern.back() != '/')
        pattern.push_back('/');
    pattern += "PELXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const mode_t old = ::umask(077);
    const int fd = ::mkstemp(name.data());
    ::umask(old);
    if (fd < 0)
        return -1;
    ::fchmod(fd, 0600);
    path = name.data();
    return fd;
}

} // namespace orvia::pel
