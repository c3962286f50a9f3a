#include "platform/paths/UserFolders.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace orvia {

EnvLookup ProcessEnvironment()
{
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value)
            return std::nullopt;
        return std::string(value);
    };
}

std::string HomeFolder(const EnvLookup& env)
{
    if (std::optional<std::string> home = env("HOME"); home && !home->empty() && home->front() == '/')
        return *home;
    // getpwuid_r with a buffer of the size the system suggests.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir
        && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return "/";
}

std::string XdgFolder(const EnvLookup& env, const char* variable, const char* homeRelative)
{
    if (std::optional<std::string> value = env(variable); value && !value->empty() && value->front() == '/')
        return *value;
    std::string home = HomeFolder(env);
    if (home.back() != '/')
        home += '/';
    return home + homeRelative;
}

} // namespace orvia
