#pragma once

// One logged-in FTP connection over libcurl: folder listings, file transfers
// (binary, never from a cache) and the folder and file operations of the
// still stores. Requests are synchronous and run one at a time on the
// caller's thread; the control connection stays open between them.
//
// Paths are the server's: "/a/b" from the server's root, "a/b" from the
// folder the login starts in; "/" separates folders. A path or name holding
// a carriage return, line feed or NUL byte is refused before anything is
// sent, since it would end the request line and start another. Each request
// gives up when the server stays silent (kFtpConnectTimeoutMs,
// kFtpStallTimeoutSeconds), so a lost server never hangs the caller.

#include "platform/ftp/FtpListing.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvia {

class CInternetSession;

constexpr long kFtpConnectTimeoutMs = 10000;
constexpr long kFtpStallTimeoutSeconds = 30;
// A listing longer than this is refused rather than held in memory.
constexpr std::size_t kFtpMaxListingBytes = 64u * 1024u * 1024u;

class CFtpConnection
{
public:
    // Made by CInternetSession::GetFtpConnection, which connects it; the
    // session must outlive the connection.
    CFtpConnection(CInternetSession& session, std::string server, std::string userName, std::string password,
                   int port, bool passive);
    ~CFtpConnection();
    CFtpConnection(const CFtpConnection&) = delete;
    CFtpConnection& operator=(const CFtpConnection&) = delete;

    // Connects and logs in; the folder the login starts in becomes
    // EntryFolder.
    bool Connect();

    // The entries of `folder` in the server's order (folders and files; "."
    // and ".." left out). False when the folder cannot be listed.
    bool ListFolder(const std::string& folder, std::vector<FtpEntry>* entries);

    // Copies the server's file `remotePath` to `localPath`: written under a
    // temporary name beside it and moved over it at the end, so that a
    // failed transfer leaves any earlier file whole. With `failIfExists` an
    // existing local file is an error.
    bool GetFile(const std::string& remotePath, const std::string& localPath, bool failIfExists = false);
    // Copies the local file to `remotePath`, replacing what is there.
    bool PutFile(const std::string& localPath, const std::string& remotePath);

    bool CreateDirectory(const std::string& path);
    bool RemoveDirectory(const std::string& path);
    bool Remove(const std::string& path);
    bool Rename(const std::string& fromPath, const std::string& toPath);

    // Ends the control connection; later requests connect again.
    void Close();

    const std::string& Server() const;
    int Port() const;
    // The folder the login started in, as the server names it ("/" on most).
    const std::string& EntryFolder() const;

    // The reason the last request failed (empty after a success); never
    // holds the password.
    const std::string& LastError() const;
    // The server's last reply code (226, 550...), 0 when none came.
    long LastReplyCode() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace orvia
