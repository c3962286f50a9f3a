#pragma once

// A loopback FTP server for one test (scripts/ftp-test-server: pyftpdlib of
// the system's Python), serving a fresh temporary folder read and write to
// one user. Ended when the object goes.

#include "support/TempDir.h"

#include <string>
#include <sys/types.h>

namespace orvia::test {

class FtpTestServer
{
public:
    static constexpr const char* kUser = "orviatest";
    static constexpr const char* kPassword = "pw-loopback";

    FtpTestServer();
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // False when the server did not come up (the reason in Error).
    bool Running() const { return m_port > 0; }
    const std::string& Error() const { return m_error; }
    int Port() const { return m_port; }

    // The folder the server serves as "/".
    const std::string& Root() const { return m_root.path(); }
    // A file or folder below the root, made with its folders.
    void MakeFolder(const std::string& relative) const;
    void MakeFile(const std::string& relative, const std::string& bytes) const;
    std::string PathOf(const std::string& relative) const { return m_root.path() + "/" + relative; }

private:
    bool Start();
    void Stop();

    TempDir m_root;
    TempDir m_work;
    pid_t m_pid = -1;
    int m_port = 0;
    std::string m_error;
};

} // namespace orvia::test
