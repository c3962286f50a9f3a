#include "platform/ftp/FtpConnection.h"

#include "platform/ftp/InternetSession.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia {

namespace {

// The mode of a downloaded file: what a file the user makes gets.
constexpr mode_t kDownloadedFileMode = 0644;
constexpr const char* kFtpTemporarySuffix = ".partXXXXXX";
constexpr const char* kFtpProtocols = "ftp";

// A path or name that would end the request line it is sent in.
bool FtpTextBreaksRequest(const std::string& text)
{
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

struct FtpCurlHandleDelete
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct FtpCurlListDelete
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct FtpListingSink
{
    std::string text;
    bool tooLong = false;
};

size_t FtpAppendListing(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<FtpListingSink*>(user);
    const size_t bytes = size * count;
    if (sink->text.size() + bytes > kFtpMaxListingBytes) {
        sink->tooLong = true;
        return 0;
    }
    sink->text.append(data, bytes);
    return bytes;
}

size_t FtpWriteToFile(char* data, size_t size, size_t count, void* user)
{
    return std::fwrite(data, size, count, static_cast<std::FILE*>(user)) * size;
}

size_t FtpReadFromFile(char* buffer, size_t size, size_t count, void* user)
{
    return std::fread(buffer, size, count, static_cast<std::FILE*>(user)) * size;
}

size_t FtpDiscardBody(char*, size_t size, size_t count, void*)
{
    return size * count;
}

} // namespace

struct CFtpConnection::Data
{
    CInternetSession& session;
    std::string server;
    std::string userName;
    std::string password;
    int port;
    bool passive;
    std::unique_ptr<CURL, FtpCurlHandleDelete> curl;
    char curlError[CURL_ERROR_SIZE] = {};
    std::string entryFolder = "/";
    std::string lastError;
    long lastReplyCode = 0;

    Data(CInternetSession& owner, std::string host, std::string user, std::string secret, int portNumber,
         bool passiveMode)
        : session(owner),
          server(std::move(host)),
          userName(std::move(user)),
          password(std::move(secret)),
          port(portNumber),
          passive(passiveMode)
    {
    }

    std::string BaseUrl() const
    {
        // An IPv6 address goes in brackets.
        const bool bracket = server.find(':') != std::string::npos && server.front() != '[';
        return "ftp://" + (bracket ? "[" + server + "]" : server) + ":" + std::to_string(port) + "/";
    }

    // The URL of a server path: "/a/b" from the server's root ("%2F", so
    // that libcurl changes to "/a/b" rather than "a/b"), each folder name
    // escaped; a folder's URL ends in "/", which makes libcurl list it.
    std::string UrlOf(const std::string& path, bool folder) const
    {
        std::string url = BaseUrl();
        std::size_t pos = 0;
        if (!path.empty() && path.front() == '/') {
            url += "%2F";
            pos = 1;
        }
        std::string names;
        while (pos < path.size()) {
            std::size_t slash = path.find('/', pos);
            if (slash == std::string::npos)
                slash = path.size();
            if (slash > pos) {
                char* escaped = curl_easy_escape(curl.get(), path.data() + pos, static_cast<int>(slash - pos));
                if (!names.empty())
                    names += '/';
                names += escaped ? escaped : "";
                curl_free(escaped);
            }
            pos = slash + 1;
        }
        url += names;
        if (folder && url.back() != '/')
            url += '/';
        return url;
    }

    bool Fail(const std::string& reason)
    {
        lastError = reason;
        return false;
    }

    // A fresh request on the handle (its open connection kept) with the
    // options every request shares.
    bool Prepare(const std::string& url)
    {
        if (!curl) {
            curl.reset(curl_easy_init());
            if (!curl)
                return Fail("The FTP library could not start a request.");
        } else {
            curl_easy_reset(curl.get());
        }
        CURL* h = curl.get();
        curlError[0] = '\0';
        lastError.clear();
        lastReplyCode = 0;
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, curlError);
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, kFtpProtocols);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_USERNAME, userName.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.c_str());
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, kFtpConnectTimeoutMs);
        curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, kFtpStallTimeoutSeconds);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, kFtpStallTimeoutSeconds);
        curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(h, CURLOPT_FTPPORT, passive ? nullptr : "-");
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, FtpDiscardBody);
        switch (session.AccessType()) {
        case InternetAccessType::PreConfigured:
            break;
        case InternetAccessType::Direct:
            curl_easy_setopt(h, CURLOPT_PROXY, "");
            break;
        case InternetAccessType::Proxy:
            curl_easy_setopt(h, CURLOPT_PROXY, session.ProxyName().c_str());
            curl_easy_setopt(h, CURLOPT_NOPROXY, session.ProxyBypass().c_str());
            break;
        }
        return true;
    }

    // Runs the prepared request, reporting its steps; the reason of a
    // failure is libcurl's, with the server's reply code.
    bool Perform(const std::string& what)
    {
        const std::uint32_t context = session.Context();
        session.ReportStatus(context, InternetStatus::SendingRequest, server + ": " + what);
        const CURLcode result = curl_easy_perform(curl.get());
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &lastReplyCode);
        session.ReportStatus(context, InternetStatus::ResponseReceived,
                             server + ": " + what + " (" + std::to_string(lastReplyCode) + ")");
        if (result != CURLE_OK) {
            std::string reason = what + " failed on " + server + ": " +
                                 (curlError[0] ? std::string(curlError) : curl_easy_strerror(result));
            if (lastReplyCode != 0)
                reason += " (reply " + std::to_string(lastReplyCode) + ")";
            session.ReportStatus(context, InternetStatus::RequestComplete, server + ": " + what + " failed");
            return Fail(reason);
        }
        session.ReportStatus(context, InternetStatus::RequestComplete, server + ": " + what);
        return true;
    }

    // Commands sent after the login, with no transfer.
    bool Commands(const std::vector<std::string>& commands, const std::string& what)
    {
        for (const std::string& command : commands) {
            if (FtpTextBreaksRequest(command))
                return Fail(what + " refused: the name holds a line break or NUL.");
        }
        if (!Prepare(BaseUrl()))
            return false;
        std::unique_ptr<curl_slist, FtpCurlListDelete> list;
        for (const std::string& command : commands) {
            curl_slist* longer = curl_slist_append(list.get(), command.c_str());
            if (!longer)
                return Fail(what + " failed: out of memory.");
            list.release();
            list.reset(longer);
        }
        curl_easy_setopt(curl.get(), CURLOPT_QUOTE, list.get());
        curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
        return Perform(what);
    }
};

CFtpConnection::CFtpConnection(CInternetSession& session, std::string server, std::string userName,
                               std::string password, int port, bool passive)
    : d(std::make_unique<Data>(session, std::move(server), std::move(userName), std::move(password), port, passive))
{
}

CFtpConnection::~CFtpConnection()
{
    Close();
}

bool CFtpConnection::Connect()
{
    if (d->server.empty() || d->server.find_first_of("/@ \t\r\n") != std::string::npos)
        return d->Fail("\"" + d->server + "\" is not a server name.");
    if (d->port <= 0 || d->port > 65535)
        return d->Fail("Port " + std::to_string(d->port) + " is not a port number.");
    if (FtpTextBreaksRequest(d->userName) || FtpTextBreaksRequest(d->password))
        return d->Fail("The user name or password holds a line break or NUL.");
    d->session.ReportStatus(d->session.Context(), InternetStatus::ConnectingToServer, d->server);
    if (!d->Prepare(d->BaseUrl()))
        return false;
    curl_easy_setopt(d->curl.get(), CURLOPT_NOBODY, 1L);
    if (!d->Perform("Login"))
        return false;
    char* entry = nullptr;
    if (curl_easy_getinfo(d->curl.get(), CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry && *entry)
        d->entryFolder = entry;
    return true;
}

bool CFtpConnection::ListFolder(const std::string& folder, std::vector<FtpEntry>* entries)
{
    entries->clear();
    if (FtpTextBreaksRequest(folder))
        return d->Fail("Listing refused: the folder name holds a line break or NUL.");
    if (!d->Prepare(d->UrlOf(folder, true)))
        return false;
    FtpListingSink sink;
    curl_easy_setopt(d->curl.get(), CURLOPT_WRITEFUNCTION, FtpAppendListing);
    curl_easy_setopt(d->curl.get(), CURLOPT_WRITEDATA, &sink);
    if (!d->Perform("LIST " + folder)) {
        if (sink.tooLong)
            d->lastError = "The listing of " + folder + " is longer than " + std::to_string(kFtpMaxListingBytes) +
                           " bytes.";
        return false;
    }
    *entries = ParseFtpListing(sink.text);
    return true;
}

bool CFtpConnection::GetFile(const std::string& remotePath, const std::string& localPath, bool failIfExists)
{
    if (FtpTextBreaksRequest(remotePath))
        return d->Fail("Download refused: the file name holds a line break or NUL.");
    if (localPath.empty())
        return d->Fail("Download refused: no local file name.");
    struct stat existing {};
    if (failIfExists && ::stat(localPath.c_str(), &existing) == 0)
        return d->Fail(localPath + " exists already.");
    std::string temporary = localPath + kFtpTemporarySuffix;
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return d->Fail("Cannot write beside " + localPath + ": " + std::strerror(errno));
    ::fchmod(fd, kDownloadedFileMode);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return d->Fail("Cannot write " + temporary + ": " + std::strerror(errno));
    }
    bool ok = d->Prepare(d->UrlOf(remotePath, false));
    if (ok) {
        curl_easy_setopt(d->curl.get(), CURLOPT_WRITEFUNCTION, FtpWriteToFile);
        curl_easy_setopt(d->curl.get(), CURLOPT_WRITEDATA, file);
        ok = d->Perform("RETR " + remotePath);
    }
    if (std::fclose(file) != 0 && ok)
        ok = d->Fail("Cannot write " + localPath + ": " + std::strerror(errno));
    if (ok && ::rename(temporary.c_str(), localPath.c_str()) != 0)
        ok = d->Fail("Cannot replace " + localPath + ": " + std::strerror(errno));
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

bool CFtpConnection::PutFile(const std::string& localPath, const std::string& remotePath)
{
    if (FtpTextBreaksRequest(remotePath))
        return d->Fail("Upload refused: the file name holds a line break or NUL.");
    std::FILE* file = std::fopen(localPath.c_str(), "rb");
    if (!file)
        return d->Fail("Cannot read " + localPath + ": " + std::strerror(errno));
    struct stat info {};
    if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return d->Fail(localPath + " is not a file.");
    }
    bool ok = d->Prepare(d->UrlOf(remotePath, false));
    if (ok) {
        curl_easy_setopt(d->curl.get(), CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(d->curl.get(), CURLOPT_READFUNCTION, FtpReadFromFile);
        curl_easy_setopt(d->curl.get(), CURLOPT_READDATA, file);
        curl_easy_setopt(d->curl.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(info.st_size));
        ok = d->Perform("STOR " + remotePath);
    }
    std::fclose(file);
    return ok;
}

bool CFtpConnection::CreateDirectory(const std::string& path)
{
    return d->Commands({"MKD " + path}, "MKD " + path);
}

bool CFtpConnection::RemoveDirectory(const std::string& path)
{
    return d->Commands({"RMD " + path}, "RMD " + path);
}

bool CFtpConnection::Remove(const std::string& path)
{
    return d->Commands({"DELE " + path}, "DELE " + path);
}

bool CFtpConnection::Rename(const std::string& fromPath, const std::string& toPath)
{
    return d->Commands({"RNFR " + fromPath, "RNTO " + toPath}, "Rename of " + fromPath + " to " + toPath);
}

void CFtpConnection::Close()
{
    if (!d->curl)
        return;
    d->curl.reset();
    d->session.ReportStatus(d->session.Context(), InternetStatus::ConnectionClosed, d->server);
}

const std::string& CFtpConnection::Server() const
{
    return d->server;
}

int CFtpConnection::Port() const
{
    return d->port;
}

const std::string& CFtpConnection::EntryFolder() const
{
    return d->entryFolder;
}

const std::string& CFtpConnection::LastError() const
{
    return d->lastError;
}

long CFtpConnection::LastReplyCode() const
{
    return d->lastReplyCode;
}

} // namespace orvia
