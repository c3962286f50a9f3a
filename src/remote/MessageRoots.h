#pragma once

// MessageRoots: the folders the M command may move the message directory
// into: the "MESSAGES" folder and those the "Message Roots" setting lists
// (separated by semicolons). A folder is inside when it is a root or lies
// below one, both taken with their links resolved, so that neither ".." nor
// a link inside a root leads out of it. Without any root no folder is
// inside.

#include <string>
#include <string_view>
#include <vector>

class MessageRoots
{
public:
    MessageRoots() = default;
    // `folders` are local folders; a folder that does not exist (yet) is
    // kept and counts once it does.
    explicit MessageRoots(std::vector<std::string> folders);

    // The roots of the "MESSAGES" folder and the setting's text.
    static MessageRoots FromSetting(const std::string& messagesFolder, std::string_view setting);

    // Whether the existing folder `path` is a root or lies below one.
    bool Contains(const std::string& path) const;
    const std::vector<std::string>& Folders() const { return m_folders; }

private:
    std::vector<std::string> m_folders;
};
