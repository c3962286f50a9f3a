#include "remote/TelnetUserFilter.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr size_t kUserEntryBufferSize = 16384;

std::optional<uid_t> UidNumber(const std::string& entry)
{
    if (entry.empty() || !std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    errno = 0;
    const unsigned long long value = std::strtoull(entry.c_str(), nullptr, 10);
    if (errno != 0 || value > static_cast<unsigned long long>(static_cast<uid_t>(-1) - 1))
        return std::nullopt;
    return static_cast<uid_t>(value);
}

std::optional<uid_t> UidOfUserNamed(const std::string& name)
{
    passwd entry {};
    passwd* found = nullptr;
    std::vector<char> buffer(kUserEntryBufferSize);
    if (::getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return found->pw_uid;
}

} // namespace

TelnetUserFilter::TelnetUserFilter() : m_own(::geteuid())
{
}

TelnetUserFilter::TelnetUserFilter(std::string_view allowedUsers) : m_own(::geteuid())
{
    size_t at = 0;
    while (at < allowedUsers.size()) {
        const size_t end = allowedUsers.find_first_of(",; \t", at);
        const std::string entry(allowedUsers.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        at = end == std::string_view::npos ? allowedUsers.size() : end + 1;
        if (entry.empty())
            continue;
        std::optional<uid_t> uid = UidNumber(entry);
        if (!uid)
            uid = UidOfUserNamed(entry);
        if (uid)
            m_allowed.push_back(*uid);
        else
            m_rejected.push_back(entry);
    }
}

bool TelnetUserFilter::Allows(uid_t uid) const
{
    return uid == m_own || std::find(m_allowed.begin(), m_allowed.end(), uid) != m_allowed.end();
}
