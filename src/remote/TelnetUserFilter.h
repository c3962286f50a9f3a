#pragma once

// TelnetUserFilter: which users of this machine may open a telnet session.
// Programs of Orvia's own user always may; those of other users only when
// the "Telnet Allowed Users" setting lists them, by name or by uid
// (separated by commas, semicolons or blanks). A name is looked up when the
// filter is made.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

class TelnetUserFilter
{
public:
    // Orvia's own user only.
    TelnetUserFilter();
    explicit TelnetUserFilter(std::string_view allowedUsers);

    bool Allows(uid_t uid) const;
    // The entries of the setting that name no user (logged by the caller).
    const std::vector<std::string>& Rejected() const { return m_rejected; }

private:
    uid_t m_own;
    std::vector<uid_t> m_allowed;
    std::vector<std::string> m_rejected;
};
